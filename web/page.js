// The page around the canvas: the wasm index.html began compiling, the data
// files, the help, the end with its "start again", the magazine's
// parameters from the address (?arg=/NS). Nothing here runs outside a
// browser.
(function() {
  if (typeof document === 'undefined') return;
  var $ = function(id) { return document.getElementById(id); };
  var problems = [];
  Module['arguments'] = new URLSearchParams(location.search).getAll('arg');
  // The module the page began compiling (index.html); without it, or if
  // that failed, the loader's own way.
  var compiled = window.glimmoxWasm;
  // Instantiated at once when it is compiled: the run starts in the same
  // task, before the page's load event and its first layout.
  if (compiled) Module['instantiateWasm'] = function(imports, receive) {
    if (compiled.module) {
      receive(new WebAssembly.Instance(compiled.module, imports));
      return {};
    }
    compiled.then(function(module) { return new WebAssembly.Instance(module, imports); }, function() {
      return fetch('glimmox.wasm').then(function(r) { return r.arrayBuffer(); })
        .then(function(bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function(result) { return result.instance; });
    }).then(function(instance) { receive(instance); }, function(e) { abort(e); });
    return {};
  };
  // The data files index.html names, requested once the first frame is out:
  // each is written where the magazine looks as it arrives; a lookup of one
  // still on its way waits for it (glimmox_web_await_file). One that does
  // not come stays missing, as on a disk without it.
  var arriving = Module['glimmoxArriving'] = {};
  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    var started = new Promise(function(resolve) { setTimeout(resolve); });
    (window.glimmoxDataFiles || []).forEach(function(name) {
      arriving[name] = started.then(function() { return fetch(name); })
        .then(function(r) { return r.ok ? readCounting(r) : null; })
        .catch(function() { return null; })
        .then(function(bytes) {
          if (bytes) Module['FS'].writeFile('/' + name, bytes);
          delete arriving[name];
          showLoading();
        });
    });
    showLoading();
  });
  // A small bar beside the controls while the data files come in.
  var loading = {expected: 0, got: 0};
  function showLoading() {
    var pending = Object.keys(arriving).length > 0;
    $('loading').hidden = !pending;
    $('loaded').value = loading.expected ? Math.min(1, loading.got / loading.expected) : 0;
  }
  function readCounting(response) {
    loading.expected += Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function(b) { return new Uint8Array(b); });
    var reader = response.body.getReader(), parts = [], size = 0;
    return reader.read().then(function step(chunk) {
      if (chunk.done) {
        var bytes = new Uint8Array(size), at = 0;
        parts.forEach(function(part) { bytes.set(part, at); at += part.length; });
        return bytes;
      }
      parts.push(chunk.value);
      size += chunk.value.length;
      loading.got += chunk.value.length;
      showLoading();
      return reader.read().then(step);
    });
  }
  Module['printErr'] = function(text) {
    problems.push(text);
    console.warn(text);
  };

  // The picture's size is the style sheet's (index.html): reading the
  // window's size here would lay the page out before the first frame.
  document.addEventListener('fullscreenchange', function() {
    var locked = navigator.keyboard && navigator.keyboard.lock;
    $('note').textContent = document.fullscreenElement && !locked ? 'Esc first leaves full screen' : 'F1: keys';
  });

  // The controls and the focus after the first frame: both bring the
  // page's style and layout up to date.
  Module['onOpen'] = function() {
    setTimeout(function() {
      $('controls').hidden = false;
      $('screen').focus();
    });
  };
  Module['onHelp'] = function(text) {
    $('help').hidden = text === null;
    if (text !== null) $('help').textContent = text;
  };
  Module['onNotice'] = function(text) {
    $('notice').hidden = text === null;
    if (text !== null) $('notice').textContent = text;
  };
  Module['onEnd'] = function(text) {
    $('again').hidden = false;
    $('ending').hidden = problems.length === 0;
    $('ending').textContent = problems.join('\n') + '\n\n' + text;
    $('again').focus();
  };
  $('full').onclick = function() { if (Module['glimmoxWeb']) Module['glimmoxWeb'].toggleFullscreen(); };
  $('again').onclick = function() { location.reload(); };
  window.glimmox = Module;
})();
