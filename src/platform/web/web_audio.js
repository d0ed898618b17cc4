// The sound card of the page: an AudioContext at the mixer's rate, fed by
// an AudioWorklet that asks the page's thread for the next buffer of the mix
// whenever less than two are queued (a ScriptProcessor where there is no
// AudioWorklet). The worklet's code travels as a Blob: the site stays four
// files.
mergeInto(LibraryManager.library, {
  $WebAudio__deps: ['malloc', 'free'],
  $WebAudio: {
    context: null,
    node: null,
    format: null,  // {channels, eightBit, frames, bytes, ptr}
    played: 0,
    loud: 0,       // sample frames played that were not silence

    SINK: "class Sink extends AudioWorkletProcessor {" +
      "constructor(o) { super(); this.q = []; this.at = 0; this.queued = 0; this.low = o.processorOptions.low;" +
      " this.asked = false; this.played = 0; this.loud = 0; this.stopped = false;" +
      " this.port.onmessage = (e) => { if (e.data === 'stop') { this.stopped = true; return; }" +
      " this.q.push(e.data); this.queued += e.data.length / 2; this.asked = false; }; }" +
      "process(inputs, outputs) { const l = outputs[0][0], r = outputs[0][1] || l;" +
      " for (let i = 0; i < l.length; i++) { const b = this.q[0];" +
      "  if (!b) { l[i] = r[i] = 0; continue; }" +
      "  l[i] = b[this.at]; r[i] = b[this.at + 1]; if (l[i] || r[i]) this.loud++;" +
      "  this.at += 2; this.queued--; if (this.at >= b.length) { this.q.shift(); this.at = 0; } }" +
      " this.played += l.length;" +
      " if (this.queued < this.low && !this.asked) { this.asked = true;" +
      "  this.port.postMessage([this.played, this.loud]); }" +
      " return !this.stopped; } }" +
      "registerProcessor('glimmox-sink', Sink);",

    // The next buffer of the mix as interleaved stereo floats.
    mix: function() {
      var f = WebAudio.format;
      _glimmox_web_mix(f.ptr, f.bytes);
      // A test's tap: the card's bytes as the mixer made them.
      if (Module['audioTap']) Module['audioTap'](HEAPU8.subarray(f.ptr, f.ptr + f.bytes));
      var out = new Float32Array(f.frames * 2);
      var samples = f.frames * f.channels;
      for (var i = 0; i < samples; i++) {
        var v = f.eightBit ? (HEAPU8[f.ptr + i] - 128) / 128 : HEAP16[(f.ptr >> 1) + i] / 32768;
        if (f.channels === 2) out[i] = v; else out[2 * i] = out[2 * i + 1] = v;
      }
      return out;
    },

    startWorklet: function(context, frames) {
      var url = URL.createObjectURL(new Blob([WebAudio.SINK], {type: 'application/javascript'}));
      return context.audioWorklet.addModule(url).then(function() {
        URL.revokeObjectURL(url);
        if (WebAudio.context !== context) return;
        var node = new AudioWorkletNode(context, 'glimmox-sink',
          {numberOfInputs: 0, outputChannelCount: [2], processorOptions: {low: frames * 2}});
        node.port.onmessage = function(e) {
          WebAudio.played = e.data[0];
          WebAudio.loud = e.data[1];
          if (WebAudio.node !== node) return;
          var chunk = WebAudio.mix();
          node.port.postMessage(chunk, [chunk.buffer]);
        };
        node.connect(context.destination);
        WebAudio.node = node;
      });
    },

    startScriptProcessor: function(context, frames) {
      var size = 256;
      while (size < frames) size *= 2;
      var node = context.createScriptProcessor(size, 0, 2);
      var pending = null, at = 0;
      node.onaudioprocess = function(e) {
        var l = e.outputBuffer.getChannelData(0), r = e.outputBuffer.getChannelData(1);
        for (var i = 0; i < l.length; i++) {
          if (!pending || at >= pending.length) { pending = WebAudio.mix(); at = 0; }
          l[i] = pending[at++];
          r[i] = pending[at++];
          if (l[i] || r[i]) WebAudio.loud++;
        }
        WebAudio.played += l.length;
      };
      node.connect(context.destination);
      WebAudio.node = node;
    },

    open: function(rate, channels, eightBit, frames) {
      var Context = typeof AudioContext !== 'undefined' ? AudioContext :
        typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
      if (!Context) return 0;
      var context;
      try {
        context = new Context({sampleRate: rate, latencyHint: 'interactive'});
      } catch (e) {
        return 0;  // a rate the browser cannot take would change the pitch
      }
      var bytes = frames * channels * (eightBit ? 1 : 2);
      WebAudio.format = {channels: channels, eightBit: !!eightBit, frames: frames, bytes: bytes, ptr: _malloc(bytes)};
      WebAudio.context = context;
      WebAudio.played = WebAudio.loud = 0;
      if (context.audioWorklet && typeof AudioWorkletNode !== 'undefined')
        WebAudio.startWorklet(context, frames).catch(function() {
          if (WebAudio.context === context) WebAudio.startScriptProcessor(context, frames);
        });
      else
        WebAudio.startScriptProcessor(context, frames);
      // Before the reader's first tap or key (a link's keys typed ahead) the
      // sound waits for one: the module then starts from its beginning.
      var active = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      if (!active) context.suspend();
      else if (context.state === 'suspended') context.resume();
      Module['glimmoxAudio'] = function() {
        return {rate: context.sampleRate, state: context.state, played: WebAudio.played, loud: WebAudio.loud,
                channels: channels, eightBit: !!eightBit,
                worklet: typeof AudioWorkletNode !== 'undefined' && WebAudio.node instanceof AudioWorkletNode};
      };
      return 1;
    },

    // Once this returns the page never mixes again.
    close: function() {
      var node = WebAudio.node, context = WebAudio.context;
      WebAudio.node = WebAudio.context = null;
      if (node) {
        if (node.port) node.port.postMessage('stop');
        node.onaudioprocess = null;
        node.disconnect();
      }
      if (context) context.close();
      if (WebAudio.format) _free(WebAudio.format.ptr);
      WebAudio.format = null;
    },
  },
});
