// web_library.js — the small pieces of the browser backend that only JavaScript can do: the wait
// that hands the page back to the browser (and ends early when a key comes), the canvas and
// the Web Audio node that plays the speaker. The page's own script
// (web/index.html) lays the canvas out; these functions only draw and report.
mergeInto(LibraryManager.library, {
  // Sleeps for at most ms milliseconds under ASYNCIFY; web_wake ends the sleep early. The wake is
  // deferred to a microtask: it must not rewind the game from inside the key handler's own call.
  web_wait: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var timer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        Module.webWake = null;
        wakeUp();
      };
      Module.webWake = function() { queueMicrotask(finish); };
      timer = setTimeout(finish, ms);
    });
  },

  web_wake: function() {
    if (Module.webWake) Module.webWake();
  },

  // Shows a 320 x 200 RGBA picture: into the picture canvas, then the page scales it.
  web_present: function(rgba, virtualMillis, blank) {
    var page = Module.webPage;
    if (!page) return;
    page.image.data.set(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
    page.pictureContext.putImageData(page.image, 0, 0);
    page.presentedMicros = Math.round(virtualMillis * 1000);
    page.pictures++;
    if (!page.firstPictureMillis && !blank) page.firstPictureMillis = performance.now();
    page.draw();
  },

  // Browsers let sound start only after the player pressed a key or clicked: called from the key
  // handler, and by the page on a click.
  web_audioStart__deps: ['$webAudioStart'],
  web_audioStart: function() {
    webAudioStart();
  },

  web_audioPause: function(paused) {
    var audio = Module.webAudio;
    if (!audio) return;
    audio.paused = !!paused;
    if (paused) audio.context.suspend();
    else audio.context.resume();
  },

  $webAudioStart: function() {
    if (Module.webAudio) {
      var started = Module.webAudio;
      if (!started.paused && started.context.state === 'suspended') started.context.resume();
      return;
    }
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    var context;
    try {
      // latencyHint 0: the smallest buffer the device allows (about 10 ms in Chromium, against
      // some 40 ms for 'interactive'); the speaker's samples are made while the game sleeps,
      // so the page is free when the node calls.
      context = new AudioContextClass({latencyHint: 0, sampleRate: 48000});
    } catch (e) {
      return; // no sound on this page; the game plays on silently
    }
    // 256 frames (5.3 ms) a callback: the smallest block the node takes.
    var node = context.createScriptProcessor(256, 0, 1);
    var audio = {context: context, node: node, callbacks: 0};
    node.onaudioprocess = function(event) {
      var out = event.outputBuffer.getChannelData(0);
      // How far ahead of now these samples will be heard, for the latency figure.
      var aheadMicros = ((event.playbackTime || context.currentTime) - context.currentTime) * 1e6 +
                        ((context.outputLatency || 0) + (context.baseLatency || 0)) * 1e6;
      var samples = _web_audioFill(out.length, aheadMicros);
      out.set(HEAPF32.subarray(samples >> 2, (samples >> 2) + out.length));
      audio.callbacks++;
    };
    node.connect(context.destination);
    Module.webAudio = audio;
    context.resume().then(function() {
      if (Module.webPage) Module.webPage.soundStarted();
    });
  },
});
