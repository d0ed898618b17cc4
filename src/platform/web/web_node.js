// Under node (the equivalence tests run the site's own wasm there): the
// machine's files are under /host, so --dump=/host/tmp/x.json writes
// /tmp/x.json, and the site's folder is the current directory, where the
// data files are found as beside a native program.
var Module = typeof Module !== 'undefined' ? Module : {};
if (typeof process === 'object' && typeof require === 'function' && typeof document === 'undefined') {
  Module['locateFile'] = function(path) { return require('path').join(__dirname, path); };
  Module['preRun'] = [function() {
    FS.mkdir('/host');
    FS.mount(NODEFS, {root: '/'}, '/host');
    FS.chdir('/host' + __dirname);
  }];
}
