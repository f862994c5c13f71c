// loader.js — brings the game into the page (put into index.html at build time, before the page's
// own script, which calls shiftfightLoader.start(module) for each game it starts): the game's code, its WebAssembly and the six scene files, each
// gzipped (src/platform/web/site_pack.py), fetched at once with one progress bar and unpacked
// with the browser's DecompressionStream, so a server that does not compress sends little. The
// scene files are written into the game's folder before it starts. The downloads are made once:
// "play again" starts a new game from the same bytes. Whatever stops the page on
// the way (no WebAssembly, a browser too old to unpack, a failed or broken download, the game
// aborting) is said in the status line, never left as "Loading".
(function() {
  'use strict';
  var files = {{{ FILES }}}; // each file's size in bytes, for the progress bar
  var build = '{{{ VERSION }}}';
  // The speaker's AudioWorklet (src/platform/web/web_audio_worklet.js), started with the sound.
  var workletSource = {{{ WORKLET }}};
  var Module = {}; // the game being started (start below)
  var page = {};
  var statusLine = document.getElementById('status');
  var failed = false;
  // What came in and when (performance.now(), for the page's figures), kept for every game.
  var load = {received: 0, total: 0, files: files, failed: '', at: {}};
  function mark(what) { load.at[what] = performance.now(); }

  function say(text) {
    if (page.status) page.status(text);
    else if (statusLine) statusLine.textContent = text;
  }

  // The bar and its words beside the status line (the page may have its own #progress).
  var bar = document.getElementById('progress');
  if (!bar) {
    bar = document.createElement('progress');
    bar.id = 'progress';
    if (statusLine && statusLine.parentNode) statusLine.parentNode.insertBefore(bar, statusLine);
    else document.body.appendChild(bar);
  }
  var total = 0;
  for (var name in files) total += files[name];
  load.total = total;
  bar.max = total;
  bar.value = 0;

  function kilobytes(n) { return (n / 1024).toFixed(0) + ' KB'; }

  function showProgress() {
    var got = Math.min(load.received, total);
    bar.value = got;
    if (!failed) say('Loading the game: ' + kilobytes(got) + ' of ' + kilobytes(total) + '…');
  }

  // The one way the page stops: the bar goes, the reason stays in view.
  function fail(text) {
    if (failed) return;
    failed = true;
    load.failed = text;
    bar.hidden = true;
    if (page.tell) page.tell(text);
    else say(text);
    writeOnPicture(text);
  }

  // The reason also where the player looks: on the black picture, in the game's own colours.
  function writeOnPicture(text) {
    var canvas = document.getElementById('display');
    var context = canvas && canvas.getContext && canvas.getContext('2d');
    if (!context) return;
    var scale = canvas.width / 320;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#ccc';
    context.font = Math.round(9 * scale) + 'px sans-serif';
    context.textAlign = 'center';
    var words = text.split(' '), lines = [], line = '';
    for (var i = 0; i < words.length; i++) {
      var next = line ? line + ' ' + words[i] : words[i];
      if (line && context.measureText(next).width > 280 * scale) {
        lines.push(line);
        line = words[i];
      } else {
        line = next;
      }
    }
    lines.push(line);
    for (var k = 0; k < lines.length; k++) {
      context.fillText(lines[k], canvas.width / 2, canvas.height / 2 + (k - lines.length / 2 + 0.8) * 12 * scale);
    }
  }
  // A file's bytes as a stream, counted into the bar as they arrive and unpacked. A server that
  // sent it with Content-Encoding has unpacked it already.
  function download(name) {
    return fetch(name).then(function(response) {
      if (!response.ok) throw new Error('could not download ' + name + ' (HTTP ' + response.status + ')');
      var counted = response.body.pipeThrough(new TransformStream({
        transform: function(chunk, out) {
          load.received += chunk.length;
          showProgress();
          out.enqueue(chunk);
        },
      }));
      if (/gzip/i.test(response.headers.get('Content-Encoding') || '')) return counted;
      return counted.pipeThrough(new DecompressionStream('gzip'));
    }, function() {
      throw new Error('could not download ' + name + ' (the connection failed)');
    });
  }

  function bytesOf(stream, name) {
    return new Response(stream).arrayBuffer().catch(function(e) {
      throw new Error(/download/.test(e.message) ? e.message : name + ' is damaged (' + e.message + ')');
    });
  }

  // The pack (site_pack.py): its files' names and sizes, then literal runs and copies. Every
  // count is checked before it is followed.
  function unpack(buffer) {
    var bytes = new Uint8Array(buffer);
    var view = new DataView(buffer);
    var at = 0;
    function need(n) { if (at + n > bytes.length) throw new Error('the scene pack is cut short'); }
    function u32() { need(4); at += 4; return view.getUint32(at - 4, true); }
    need(4);
    if (String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== 'SFPK') {
      throw new Error('the scene pack is not one');
    }
    at = 4;
    if (u32() !== 1) throw new Error('the scene pack is of another version');
    var count = u32();
    if (count > 16) throw new Error('the scene pack names too many files');
    var list = [], size = 0;
    for (var i = 0; i < count; i++) {
      need(1);
      var length = bytes[at++];
      need(length);
      var fileName = String.fromCharCode.apply(null, bytes.subarray(at, at + length));
      at += length;
      if (!/^[a-z0-9]+\.slf$/.test(fileName)) throw new Error('the scene pack names a strange file');
      var fileSize = u32();
      list.push({name: fileName, size: fileSize});
      size += fileSize;
    }
    if (size > 16 << 20) throw new Error('the scene pack is too large');
    var out = new Uint8Array(size);
    var made = 0;
    while (made < size) {
      var literals = u32();
      need(literals);
      if (literals > size - made) throw new Error('the scene pack runs over');
      out.set(bytes.subarray(at, at + literals), made);
      at += literals;
      made += literals;
      var distance = u32(), copy = u32();
      if (copy > size - made || (copy && (distance === 0 || distance > made))) {
        throw new Error('the scene pack copies from outside');
      }
      // A copy may overlap what it makes: in pieces no longer than its distance.
      while (copy > 0) {
        var piece = Math.min(copy, distance);
        out.copyWithin(made, made - distance, made - distance + piece);
        made += piece;
        copy -= piece;
      }
    }
    var result = [], from = 0;
    for (var k = 0; k < list.length; k++) {
      result.push({name: list[k].name, bytes: out.subarray(from, from + list[k].size)});
      from += list[k].size;
    }
    return result;
  }

  function failWith(e) {
    fail('The game could not load: ' + (e && e.message ? e.message : e) + '. Reload the page to try again.');
  }

  // The three downloads, made at the first start and kept for the games after it.
  var got = null;
  function fetchAll() {
    if (got) return got;
    var scenes = download('scenes.pack.gz').then(function(s) { return bytesOf(s, 'scenes.pack.gz'); })
      .then(function(buffer) {
        var list = unpack(buffer);
        mark('scenes');
        return list;
      });
    var wasm = download('index.wasm.gz');
    scenes.catch(failWith);
    wasm.catch(failWith);

    // The game's WebAssembly, compiled while it streams in, before the game's code is there.
    var compiled = wasm.then(function(stream) {
      var response = new Response(stream, {headers: {'Content-Type': 'application/wasm'}});
      if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then(function(b) { return WebAssembly.compile(b); });
    });
    compiled.then(function() { mark('wasm'); }, failWith);
    var code = download('index.js.gz').then(function(s) { return bytesOf(s, 'index.js.gz'); })
      .then(function(bytes) {
        mark('code');
        return new TextDecoder().decode(bytes);
      });
    code.catch(failWith);
    got = {scenes: scenes, compiled: compiled, code: code};
    return got;
  }

  // Starts a game with the module the page made for it: the game's code runs in a scope of its
  // own with that module, so nothing of an ended game is shared with the next.
  function start(M) {
    Module = M;
    page = M.webPage || {};
    Module.webBuild = build;
    Module.webAudioWorkletSource = workletSource;
    Module.webLoad = load;
    Module.webFail = fail;
    if (failed) {
      say(load.failed);
      return;
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail('The game cannot run here: this browser has no WebAssembly (or it is turned off).');
      return;
    }
    if (typeof DecompressionStream !== 'function' || typeof fetch !== 'function' ||
        typeof TransformStream !== 'function') {
      fail('The game cannot load here: this browser cannot unpack its files ' +
           '(no DecompressionStream; a browser from 2023 or later can).');
      return;
    }
    var d = fetchAll();
    var compiled = d.compiled, scenes = d.scenes;
    Module.instantiateWasm = function(imports, done) {
      compiled.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) {
          done(instance, module);
        });
      }).catch(failWith);
      return {}; // the exports come through done
    };

    // The scene files in the game's folder before main runs.
    Module.preRun = Module.preRun || [];
    Module.preRun.unshift(function() {
      Module.addRunDependency('scene files');
      scenes.then(function(list) {
        Module.FS.mkdirTree('/game');
        for (var i = 0; i < list.length; i++) Module.FS.writeFile('/game/' + list[i].name, list[i].bytes);
        Module.removeRunDependency('scene files');
      }, function() {});
    });

    // What the runtime says of itself: its stop is the player's to know.
    Module.setStatus = function(text) {
      if (text && !failed && !/^Running/.test(text)) say(text);
    };
    Module.onAbort = function(what) {
      failWith('the game stopped (' + what + ')');
    };
    var ready = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = function() {
      mark('started');
      bar.hidden = true;
      if (ready) ready();
      // Without Web Audio there is no key that starts the sound: say so instead.
      if (!window.AudioContext && !window.webkitAudioContext && !page.notice) {
        say('No sound: this browser has no Web Audio. The game plays silently.');
      }
    };
    d.code.then(function(text) {
      if (failed) return;
      try {
        new Function('Module', text + '\n//# sourceURL=index.js')(M);
      } catch (e) {
        failWith('the game\'s code would not run (' + e.message + ')');
      }
    }).catch(failWith);
    showProgress();
  }
  window.shiftfightLoader = {start: start};
})();
