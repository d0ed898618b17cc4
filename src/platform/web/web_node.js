// Under node (the equivalence tests run the site's own wasm there): the
// files are the machine's, named as for the native program, and the site's
// folder is the current directory, where the data files are found as beside
// a native program.
var Module = typeof Module !== 'undefined' ? Module : {};
if (typeof process === 'object' && typeof require === 'function' && typeof document === 'undefined') {
  Module['locateFile'] = function(path) { return require('path').join(__dirname, path); };
  Module['preRun'] = [function() { process.chdir(__dirname); }];
}
