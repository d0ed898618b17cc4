// The page around the canvas: the wasm index.html began compiling, the data
// files, the touch keys, the words for a screen reader, the address that
// follows the reader, the help, the end with its "start again", the
// magazine's parameters from the address (?arg=/NS). Nothing here runs
// outside a browser.
(function() {
  if (typeof document === 'undefined') return;
  var $ = function(id) { return document.getElementById(id); };
  var problems = [];
  var count = window.glimmoxCount || function() {};
  count('glimmox.js', 0, true);
  Module['arguments'] = new URLSearchParams(location.search).getAll('arg');
  // An address with keys after its # (a link to a screen): they are typed
  // ahead on the virtual clock, then the reader goes on from there.
  var link = '';
  try {
    link = decodeURIComponent(location.hash.slice(1));
  } catch (e) { /* not an address this page wrote: no link */ }
  if (link) {
    Module['arguments'].push('--keys=' + link, '--clock=virtual');
    Module['glimmoxCatchUp'] = true;
  }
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
    count('glimmox.wasm', 0, true);
    var started = new Promise(function(resolve) { setTimeout(resolve); });
    var all = (window.glimmoxDataFiles || []).map(function(name) {
      return arriving[name] = started.then(function() { return fetch(name); })
        .then(function(r) { return r.ok ? read(name, r) : null; })
        .catch(function() { return null; })
        .then(function(bytes) {
          if (bytes) Module['FS'].writeFile('/' + name, bytes);
          delete arriving[name];
          count(name, 0, true);
        });
    });
    Promise.all(all).then(keepForOffline);
  });
  function read(name, response) {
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
      count(name, size, false);
      return reader.read().then(step);
    });
  }
  // Once everything is in, the service worker keeps the site for a visit
  // without the network (it fetches nothing the page still waits for).
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function() {});
  }
  Module['printErr'] = function(text) {
    problems.push(text);
    console.warn(text);
  };
  // A run that ended before it showed anything (an address whose keys are
  // no key list): what it said, and the way to start afresh.
  Module['postRun'] = [].concat(Module['postRun'] || [], function() {
    if (Module['glimmoxWeb'] || !problems.length) return;
    $('controls').hidden = false;
    Module['onEnd']('');
  });

  // The keys the magazine reads, for a touch screen: each types its key as
  // the keyboard would.
  var TOUCH_KEYS = [['y', 'KeyY', 'y'], ['n', 'KeyN', 'n'], ['Up', 'ArrowUp', 'ArrowUp'],
    ['Down', 'ArrowDown', 'ArrowDown'], ['PgUp', 'PageUp', 'PageUp'], ['PgDn', 'PageDown', 'PageDown'],
    ['Home', 'Home', 'Home'], ['End', 'End', 'End'], ['Enter', 'Enter', 'Enter'], ['Esc', 'Escape', 'Escape']];
  function makeTouchKeys() {
    if (document.documentElement.className.indexOf('touch') < 0) return;
    TOUCH_KEYS.forEach(function(k) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = k[0];
      button.onclick = function() { if (Module['glimmoxWeb']) Module['glimmoxWeb'].press(k[1], k[2]); };
      $('keys').appendChild(button);
    });
    $('keys').hidden = false;
  }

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
      makeTouchKeys();
      $('screen').focus();
    });
  };
  // Each announcement is a line added to the live region (a quick run of
  // scrolls is read in full); the oldest go.
  Module['onWords'] = function(label, said) {
    $('screen').setAttribute('aria-label', label || 'glimmox');
    if (!said) return;
    var line = document.createElement('p');
    line.textContent = said;
    $('said').appendChild(line);
    while ($('said').childNodes.length > 4) $('said').removeChild($('said').firstChild);
  };
  // The address names the keys typed so far; no history entry per key.
  Module['onLink'] = function(keys) {
    var here = location.pathname + location.search;
    var encoded = encodeURIComponent(keys).replace(/%2C/g, ',').replace(/%2B/g, '+');
    history.replaceState(history.state, '', keys ? here + '#' + encoded : here);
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
    $('help').hidden = true;
    $('again').hidden = false;
    $('ending').hidden = problems.length === 0;
    $('ending').textContent = problems.join('\n') + '\n\n' + text;
    $('screen').setAttribute('aria-label', 'the end of the magazine');
    $('again').focus();
  };
  $('full').onclick = function() { if (Module['glimmoxWeb']) Module['glimmoxWeb'].toggleFullscreen(); };
  $('again').onclick = function() {
    history.replaceState(history.state, '', location.pathname + location.search);
    location.reload();
  };
  window.glimmox = Module;
})();
