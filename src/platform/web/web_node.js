// Under node (the equivalence tests run the site's own wasm there): the
// data file is found beside glimmox.js, and the machine's files are under
// /host, so --dump=/host/tmp/x.json writes /tmp/x.json. Runs before the
// data file's loader, which reads Module.locateFile at once.
var Module = typeof Module !== 'undefined' ? Module : {};
if (typeof process === 'object' && typeof require === 'function' && typeof document === 'undefined') {
  Module['locateFile'] = function(path) { return require('path').join(__dirname, path); };
  Module['preRun'] = [function() {
    FS.mkdir('/host');
    FS.mount(NODEFS, {root: '/'}, '/host');
  }];
}
