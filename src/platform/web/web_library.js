// The page's side of the web platform: the canvas, the keyboard and wheel,
// the waits and the audio output. The magazine runs on the page's own
// thread; its waits unwind to the browser (Asyncify) and come back through
// a message or a timer, never through the clamped nested-timer path.
mergeInto(LibraryManager.library, {
  $Web__deps: ['$WebAudio'],
  $Web: {
    events: [],        // [code, key, modifiers] or ['wheel', up]
    sleeping: null,    // {wake, untilKey, wantFrame} while the magazine waits
    timer: 0,
    channel: null,
    hop: null,         // what the next message runs
    frame: null,       // {ptr, width, height, blinkOn, y0, y1}
    drawPending: false,
    frames: 0,         // frames drawn on the canvas
    cursor: null,      // {ptr, x, y, width, height, origin, half}: the cell the page blinks
    cursorOn: true,    // the cursor's phase in the frame and on the canvas
    blinkTimer: 0,
    blinks: 0,         // cursor blinks drawn
    canvas: null,
    context: null,
    shots: 0,
    helpShown: false,
    awaiting: null,    // the data file the magazine waits for

    // Runs fn in a task of its own: a message, which no timer clamp delays.
    post: function(fn) {
      if (!Web.channel) {
        Web.channel = new MessageChannel();
        Web.channel.port1.onmessage = function() { var f = Web.hop; Web.hop = null; if (f) f(); };
      }
      Web.hop = fn;
      Web.channel.port2.postMessage(0);
    },

    wakeIf: function(reason) {
      var s = Web.sleeping;
      if (!s || !(reason === 'key' ? s.untilKey : s.wantFrame)) return;
      clearTimeout(Web.timer);
      Web.sleeping = null;
      Web.post(s.wake);
    },

    draw: function() {
      Web.drawPending = false;
      var f = Web.frame;
      if (!f) return;
      var bytes = f.width * f.height * 4;
      if (Web.canvas.width !== f.width) Web.canvas.width = f.width;
      if (Web.canvas.height !== f.height) Web.canvas.height = f.height;
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, f.ptr, bytes);
      // Only the rows that changed are copied: a cursor blink is 16 lines.
      Web.context.putImageData(new ImageData(pixels, f.width, f.height), 0, 0, 0, f.y0, f.width, f.y1 - f.y0);
      f.y0 = f.height;
      f.y1 = 0;
      if (!Web.frames++) Web.firstFrameMs = performance.now();  // since the navigation
      Web.wakeIf('frame');
    },

    // At each phase turn of the cursor, its cell alone: into the frame in
    // memory (what the magazine's side and a test read) and onto the canvas.
    blink: function() {
      clearTimeout(Web.blinkTimer);
      var c = Web.cursor, f = Web.frame;
      if (!c || !f) return;
      var since = performance.now() - c.origin, turn = Math.floor(since / c.half);
      var on = turn % 2 === 0;
      if (on !== Web.cursorOn) {
        var rowBytes = c.width * 4, cell = new Uint8ClampedArray(HEAPU8.buffer, c.ptr + (on ? 0 : rowBytes * c.height),
          rowBytes * c.height);
        for (var line = 0; line < c.height; line++)
          HEAPU8.set(cell.subarray(line * rowBytes, (line + 1) * rowBytes), f.ptr + ((c.y + line) * f.width + c.x) * 4);
        Web.context.putImageData(new ImageData(cell, c.width, c.height), c.x, c.y);
        Web.cursorOn = on;
        Web.blinks++;
      }
      // Timers may fire a little early: a turn missed runs again at once.
      Web.blinkTimer = setTimeout(Web.blink, Math.max(1, Math.ceil((turn + 1) * c.half - since)));
    },

    modifiers: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
        (e.getModifierState && e.getModifierState('AltGraph') ? 8 : 0);
    },

    // Keys the browser would act on itself but the magazine or its host uses.
    ownsKey: function(e) {
      if (e.metaKey) return false;
      if (/^(Arrow|Page|Home|End|Escape|Enter|NumpadEnter|Backspace|Space|Insert|Delete|Pause)/.test(e.code))
        return true;
      if (/^F(1|9|11|12)$/.test(e.code)) return true;
      if (e.ctrlKey) return /^Key[CQ]$/.test(e.code) || e.code === 'Insert';
      return e.key.length === 1;
    },

    // Tab moves the focus between the picture and the page's controls, and
    // a focused control takes Enter and Space itself: a web page's keys.
    pageKey: function(e) {
      if (e.code === 'Tab') return true;
      var target = e.target;
      var control = target && target !== Web.canvas && target !== document.body &&
        target !== document.documentElement && /^(BUTTON|A|INPUT|SELECT|TEXTAREA)$/.test(target.tagName);
      return control && (e.key === 'Enter' || e.key === ' ');
    },

    // Sound may start only after the reader's first tap or key.
    resumeSound: function() {
      if (WebAudio.context && WebAudio.context.state === 'suspended') WebAudio.context.resume();
    },

    // A key as the page's own controls type it (a touch key): the same
    // path as a key press.
    press: function(code, key) {
      Web.resumeSound();
      Web.events.push([code, key, 0]);
      Web.wakeIf('key');
    },

    onKey: function(e) {
      Web.resumeSound();
      if (e.isComposing || Web.pageKey(e)) return;
      if (Web.ownsKey(e)) e.preventDefault();
      if (e.repeat && Web.events.length >= 15) return;  // the BIOS buffer's room
      Web.events.push([e.code, e.key, Web.modifiers(e)]);
      Web.wakeIf('key');
    },

    wheelRest: 0,
    onWheel: function(e) {
      e.preventDefault();
      // Pixels from a touchpad add up to notches; lines and pages are notches.
      Web.wheelRest += e.deltaMode === 0 ? e.deltaY / 100 : Math.sign(e.deltaY);
      while (Math.abs(Web.wheelRest) >= 1) {
        var up = Web.wheelRest < 0;
        Web.wheelRest += up ? 1 : -1;
        Web.events.push(['wheel', up]);
      }
      if (Web.events.length) Web.wakeIf('key');
    },

    // A finger on the picture moves the text with it: one line per 1/25 of
    // the picture's height, Down as it moves up. A tap only starts the sound.
    touchY: null,
    touchRest: 0,
    onTouch: function(e) {
      e.preventDefault();
      Web.resumeSound();
      var t = e.touches[0];
      if (e.type === 'touchstart' || !t || Web.touchY === null) {
        Web.touchY = t && e.touches.length === 1 ? t.clientY : null;
        Web.touchRest = 0;
        return;
      }
      var line = Web.canvas.getBoundingClientRect().height / 25;
      Web.touchRest += t.clientY - Web.touchY;
      Web.touchY = t.clientY;
      while (Math.abs(Web.touchRest) >= line) {
        var down = Web.touchRest < 0;
        Web.touchRest += down ? line : -line;
        Web.events.push(down ? ['ArrowDown', 'ArrowDown', 0] : ['ArrowUp', 'ArrowUp', 0]);
      }
      if (Web.events.length) Web.wakeIf('key');
    },

    toggleFullscreen: function() {
      var page = document.getElementById('stage') || Web.canvas;
      if (document.fullscreenElement) {
        document.exitFullscreen();
        return;
      }
      page.requestFullscreen().then(function() {
        if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']);
      }, function() {});
    },

    // The frame in the CRT's 4:3 shape at twice its width, as a download.
    screenshot: function() {
      var w = Web.canvas.width * 2, h = w * 3 / 4;
      var shot = document.createElement('canvas');
      shot.width = w;
      shot.height = h;
      var c = shot.getContext('2d');
      c.imageSmoothingEnabled = false;
      c.drawImage(Web.canvas, 0, 0, w, h);
      var name = 'glimmox-' + String(++Web.shots).padStart(3, '0') + '.png';
      shot.toBlob(function(blob) {
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        link.click();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
      }, 'image/png');
    },
  },

  glimmox_web_available__deps: ['$Web'],
  glimmox_web_available: function() {
    return typeof document !== 'undefined' && !!document.getElementById('screen');
  },

  glimmox_web_open__deps: ['$Web'],
  glimmox_web_open: function() {
    Web.canvas = document.getElementById('screen');
    // The context index.html made while the code loaded. Desynchronized: its
    // updates skip the compositor's commit, which halves what a cursor blink
    // costs the page's thread.
    Web.context = Web.canvas.getContext('2d', {alpha: false, desynchronized: true});
    document.addEventListener('keydown', Web.onKey);
    Web.canvas.addEventListener('wheel', Web.onWheel, {passive: false});
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
      Web.canvas.addEventListener(type, Web.onTouch, {passive: false});
    });
    Module['glimmoxWeb'] = Web;
    // What a test reads: the frame as the presenter drew it, at its own size.
    Module['glimmoxFrame'] = function() {
      var f = Web.frame;
      if (!f) return null;
      return {width: f.width, height: f.height, cursorOn: Web.cursorOn, blinkOn: f.blinkOn,
              rgba: HEAPU8.slice(f.ptr, f.ptr + f.width * f.height * 4)};
    };
    if (Module['onOpen']) Module['onOpen']();
  },

  // The next input event: -1 for none, 1 or 2 for a wheel notch up or down,
  // else 16 + the modifier bits with the code and key copied out.
  glimmox_web_next_event__deps: ['$Web'],
  glimmox_web_next_event: function(code, codeBytes, key, keyBytes) {
    var e = Web.events.shift();
    if (!e) return -1;
    if (e[0] === 'wheel') return e[1] ? 1 : 2;
    stringToUTF8(e[0], code, codeBytes);
    stringToUTF8(e[1], key, keyBytes);
    return 16 + e[2];
  },

  glimmox_web_frame_free__deps: ['$Web'],
  glimmox_web_frame_free: function() {
    return !Web.drawPending;
  },

  // A new frame in memory: drawn at the display's next refresh, at most
  // once per refresh; now, for the last screen.
  glimmox_web_present__deps: ['$Web'],
  glimmox_web_present: function(ptr, width, height, y0, y1, blinkOn, now) {
    var f = Web.frame;
    var whole = !f || f.width !== width || !Web.drawn;
    Web.frame = {ptr: ptr, width: width, height: height, blinkOn: !!blinkOn,
                 y0: whole ? 0 : Math.min(y0, f.y0), y1: whole ? height : Math.max(y1, f.y1)};
    Web.drawn = true;
    if (now) {
      Web.draw();
      return;
    }
    if (Web.drawPending) return;
    Web.drawPending = true;
    requestAnimationFrame(Web.draw);
  },

  glimmox_web_cursor__deps: ['$Web'],
  glimmox_web_cursor: function(ptr, x, y, width, height, origin, half) {
    Web.cursor = ptr ? {ptr: ptr, x: x, y: y, width: width, height: height, origin: origin, half: half} : null;
    if (ptr) {
      Web.blink();
    } else {
      clearTimeout(Web.blinkTimer);
      Web.cursorOn = true;
    }
  },

  glimmox_web_cursor_on__deps: ['$Web'],
  glimmox_web_cursor_on: function() {
    return Web.cursorOn;
  },

  // Sleeps ms (fractions kept) or until a key when untilKey, or until the
  // pending frame is drawn when wantFrame.
  glimmox_web_wait__deps: ['$Web'],
  glimmox_web_wait: function(ms, untilKey, wantFrame) {
    return Asyncify.handleSleep(function(wakeUp) {
      var deadline = performance.now() + ms;
      // A timer to the next whole millisecond past the deadline: a wait ends
      // at most about a millisecond late, which the host's clock takes off
      // the next wait, and no task spins through the rest of one. A wait
      // starts in a message, so no timer is a nested one (those are clamped
      // to 4 ms), and even a wait of 0 gives the page its turn; the timer
      // then wakes the magazine itself, without a second hop.
      var step = function() {
        if (Web.sleeping !== sleep) return;
        var left = deadline - performance.now();
        if (left <= 0 || (untilKey && Web.events.length) || (wantFrame && !Web.drawPending)) {
          Web.sleeping = null;
          wakeUp();
        } else {
          Web.timer = setTimeout(step, Math.ceil(left));
        }
      };
      var sleep = {wake: function() { Web.sleeping = null; wakeUp(); }, untilKey: !!untilKey, wantFrame: !!wantFrame};
      Web.sleeping = sleep;
      Web.post(step);
    });
  },

  // The page starts the magazine before its data files are in (page.js).
  // Whether to sleep is decided on the way out: on the way back in
  // (rewinding) the file has arrived, and the sleep must still end.
  glimmox_web_await_file__deps: ['$Web'],
  glimmox_web_await_file: function(name) {
    var arriving = Module['glimmoxArriving'] || {}, file = UTF8ToString(name);
    if (!arriving[file] && Asyncify.state === Asyncify.State.Normal) return;
    return Asyncify.handleSleep(function(wakeUp) {
      Web.awaiting = file;
      arriving[file].then(function() {
        Web.awaiting = null;
        wakeUp();
      });
    });
  },

  glimmox_web_words: function(label, said) {
    if (Module['onWords']) Module['onWords'](UTF8ToString(label), UTF8ToString(said));
  },

  glimmox_web_catching_up: function() {
    return Module['glimmoxCatchUp'] ? 1 : 0;
  },

  glimmox_web_halt: function() {
    return Asyncify.handleSleep(function() {});
  },

  glimmox_web_action__deps: ['$Web'],
  glimmox_web_action: function(action, text) {
    var s = UTF8ToString(text);
    if (action === 1) Web.toggleFullscreen();
    if (action === 2) Web.screenshot();
    if (action === 3 && navigator.clipboard) navigator.clipboard.writeText(s).catch(function() {});
    if (action === 4 || action === 5) {
      Web.helpShown = action === 4;
      if (Module['onHelp']) Module['onHelp'](Web.helpShown ? s : null);
    }
    if (action === 6 && Module['onEnd']) Module['onEnd'](s);
    if (action === 7 && Module['onLink']) Module['onLink'](s);
    if (action === 8 && Module['onNotice']) Module['onNotice'](s || null);
  },

  // The environment the magazine reads: in a browser none; under node the
  // sound kit's MIDAS, as natively.
  $webEnvironment: function() {
    var m = typeof process === 'object' && process.env ? process.env.MIDAS : undefined;
    return m === undefined ? [] : ['MIDAS=' + m];
  },
  environ_sizes_get__deps: ['$webEnvironment'],
  environ_sizes_get: function(pcount, psize) {
    var strings = webEnvironment();
    HEAP32[pcount >> 2] = strings.length;
    HEAP32[psize >> 2] = strings.reduce(function(n, s) { return n + lengthBytesUTF8(s) + 1; }, 0);
    return 0;
  },
  environ_get__deps: ['$webEnvironment'],
  environ_get: function(penviron, pbuf) {
    webEnvironment().forEach(function(s, i) {
      HEAP32[(penviron >> 2) + i] = pbuf;
      stringToUTF8(s, pbuf, lengthBytesUTF8(s) + 1);
      pbuf += lengthBytesUTF8(s) + 1;
    });
    return 0;
  },

  glimmox_web_audio_open__deps: ['$WebAudio'],
  glimmox_web_audio_open: function(rate, channels, eightBit, frames) {
    return WebAudio.open(rate, channels, eightBit, frames);
  },

  glimmox_web_audio_close__deps: ['$WebAudio'],
  glimmox_web_audio_close: function() {
    WebAudio.close();
  },
});
