// web_library.js — the small pieces of the browser backend that only JavaScript can do: the wait
// that hands the page back to the browser (and ends early when a key comes), the canvas and
// the Web Audio node that plays the speaker: an AudioWorklet (web_audio_worklet.js) fed with
// blocks the speaker model renders here, or a ScriptProcessorNode where worklets are missing. The page's own script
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
    if (!audio || !audio.context) return;
    audio.paused = !!paused;
    if (paused) audio.context.suspend();
    else audio.context.resume();
  },

  // The one place the speaker's samples leave the game: count samples, heard aheadMicros from
  // now, copied out of the game's memory. (A volume would be applied here; the browser test
  // listens through audio.onSamples.)
  $webAudioTake: function(count, aheadMicros) {
    var audio = Module.webAudio;
    var at = _web_audioFill(count, aheadMicros) >> 2;
    var samples = HEAPF32.slice(at, at + count);
    audio.callbacks++;
    audio.frames += count;
    if (audio.onSamples) audio.onSamples(samples, _web_audioFirstMicros());
    return samples;
  },

  // The browser's buffer and the device's, in microseconds.
  $webAudioDeviceMicros: function(context) {
    return ((context.outputLatency || 0) + (context.baseLatency || 0)) * 1e6;
  },

  // The worklet's queue kept at queueFrames: a block of blockFrames whenever it holds less (the
  // worklet tells what it played every block's worth of frames).
  $webAudioFeed__deps: ['$webAudioTake', '$webAudioDeviceMicros'],
  $webAudioFeed: function(audio) {
    var BlockFrames = audio.blockFrames, QueueFrames = audio.queueFrames;
    var rate = audio.context.sampleRate;
    while (audio.sent - audio.played < QueueFrames) {
      var ahead = (audio.sent - audio.played) * 1e6 / rate + webAudioDeviceMicros(audio.context);
      var samples = webAudioTake(BlockFrames, ahead);
      // Copied, not transferred: for a kilobyte the copy costs less than detaching a buffer.
      audio.node.port.postMessage(samples);
      audio.sent += BlockFrames;
    }
  },

  // Where the browser has no AudioWorklet: a ScriptProcessorNode asks for the samples itself.
  $webAudioScriptNode__deps: ['$webAudioTake', '$webAudioDeviceMicros'],
  $webAudioScriptNode: function(audio) {
    var context = audio.context;
    // 256 frames (5.3 ms) a callback: the smallest block the node takes.
    var node = context.createScriptProcessor(256, 0, 1);
    node.onaudioprocess = function(event) {
      var out = event.outputBuffer.getChannelData(0);
      var ahead = ((event.playbackTime || context.currentTime) - context.currentTime) * 1e6 +
                  webAudioDeviceMicros(context);
      out.set(webAudioTake(out.length, ahead));
    };
    node.connect(context.destination);
    audio.node = node;
    audio.path = 'script processor';
  },

  $webAudioWorklet__deps: ['$webAudioFeed', '$webAudioScriptNode'],
  $webAudioWorklet: function(audio) {
    var source = Module.webAudioWorkletSource;
    if (!source || !audio.context.audioWorklet || typeof AudioWorkletNode !== 'function') {
      webAudioScriptNode(audio);
      return;
    }
    var url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    audio.context.audioWorklet.addModule(url).then(function() {
      var node = new AudioWorkletNode(audio.context, 'shiftfight-speaker', {
        numberOfInputs: 0, outputChannelCount: [1],
        processorOptions: {reportFrames: audio.blockFrames}});
      node.port.onmessage = function(event) {
        if (typeof event.data === 'number') {
          audio.played = event.data;
        } else {
          audio.played = event.data.played;
          audio.starved = event.data.starved;
        }
        webAudioFeed(audio);
      };
      node.connect(audio.context.destination);
      audio.node = node;
      audio.path = 'worklet';
      webAudioFeed(audio);
    }, function() {
      webAudioScriptNode(audio);
    }).finally(function() {
      URL.revokeObjectURL(url);
    });
  },

  $webAudioStart__deps: ['$webAudioWorklet'],
  $webAudioStart: function() {
    if (Module.webAudio) {
      var started = Module.webAudio;
      if (started.context && !started.paused && started.context.state === 'suspended') started.context.resume();
      return;
    }
    var page = Module.webPage;
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    var context = null;
    try {
      // latencyHint 0: the smallest buffer the device allows (about 10 ms in Chromium, against
      // some 40 ms for 'interactive').
      if (AudioContextClass) context = new AudioContextClass({latencyHint: 0, sampleRate: 48000});
    } catch (e) {
      context = null;
    }
    if (!context) {
      // The game plays on silently; the player is told once.
      Module.webAudio = {context: null, paused: false, silent: true};
      if (page && !page.notice) page.status('No sound: this browser has no Web Audio. The game plays silently.');
      return;
    }
    // 256-frame blocks (5.3 ms), three queued: 39 ms from a speaker write to the output in
    // Chromium. Fewer, larger blocks would wake the page and the audio thread less, but a block
    // made at once must lie wholly behind the clock, so the speaker's sample line moves back by
    // its length (speaker_timebase.h): 512-frame blocks cost 5 to 16 ms more (44 to 55 ms, past
    // the 50 ms the game's sound may lag), and starting them with silence instead of a burst
    // left too little time for writes still to come (hundreds late). Two queued give 28 ms but
    // hundreds of writes a second come after their samples were made.
    var audio = {context: context, node: null, path: '', callbacks: 0, frames: 0, sent: 0, played: 0,
                 starved: 0, onSamples: null, blockFrames: 256, queueFrames: 768};
    Module.webAudio = audio;
    webAudioWorklet(audio);
    context.resume().then(function() {
      if (Module.webPage) Module.webPage.soundStarted();
    });
  },
});
