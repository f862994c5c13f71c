'use strict';
// touch.js — the game on a touch screen. In a fight: a strike button for each thumb (both at
// once: the special) and guard under each, held like the keys; a thumb on guard while the other
// strikes works, each finger followed by its own pointer. Outside fights: up, down, Enter, Esc,
// Y and N, a tap on the picture for Enter and a swipe up or down for the arrows, and a keyboard
// of letters for a name. Every control hands the game the key it stands for, by its place and
// the character it types (web_touchKey, the port's way in, as the keyboard's), so a touch
// session's journal is a keyboard session's. The controls show on a touch screen and hide while
// a keyboard or a pad is used; a touch brings them back.
(function() {
  var Swipe = 24; // CSS pixels a finger moves before a tap is a swipe

  // Each column: a small button at the top, out of the thumb's way, then the large ones.
  var fightSet = {
    left: [{code: 'Escape', label: 'give up', small: true},
           {code: 'ShiftLeft', label: 'strike', big: true}, {code: 'Space', label: 'guard'}],
    right: [{code: 'AltLeft', label: 'effects', small: true},
            {code: 'ShiftRight', label: 'strike', big: true}, {code: 'Space', label: 'guard'}],
  };
  var menuSet = {
    left: [{code: 'Escape', label: 'Esc', small: true},
           {code: 'ArrowUp', label: '\u25b2', big: true}, {code: 'ArrowDown', label: '\u25bc', big: true}],
    right: [{keyboard: true, label: 'name \u2328', small: true},
            {code: 'Enter', label: 'Enter', big: true},
            [{code: 'KeyY', text: 'y', label: 'Y'}, {code: 'KeyN', text: 'n', label: 'N'}]],
  };
  var letterRows = ['QWERTYUIOP', 'ASDFGHJKL', 'ZXCVBNM'];

  var touch = {shown: false, fight: false, keyboard: false, onChange: null, presses: 0};
  var holds = new Map(); // pointerId -> {code, element}
  var counts = {};       // code -> fingers holding it

  // The code and the text (ASCII), each ended by a zero, in the game's buffer for them.
  function send(code, text, down) {
    var M = window.Module;
    if (!M || !M._web_touchKey || !M._web_touchBuffer || !M.HEAPU8) return;
    var names = code + '\0' + (text || '') + '\0';
    var at = M._web_touchBuffer();
    for (var i = 0; i < names.length && i < 64; i++) M.HEAPU8[at + i] = names.charCodeAt(i) & 0x7f;
    touch.presses += down ? 1 : 0;
    M._web_touchKey(down ? 1 : 0);
  }

  function startSound() {
    if (window.Module && Module.webAudioStart) Module.webAudioStart();
  }

  function markHeld(code, on) {
    document.querySelectorAll('[data-code="' + code + '"]').forEach(function(b) {
      b.classList.toggle('held', on);
    });
  }

  // Two fingers on two buttons of one key (guard is on both sides) hold it once.
  function hold(code, text) {
    counts[code] = (counts[code] || 0) + 1;
    if (counts[code] === 1) {
      send(code, text, true);
      markHeld(code, true);
    }
  }

  function letGo(code) {
    if (!counts[code]) return;
    counts[code]--;
    if (counts[code] === 0) {
      send(code, '', false);
      markHeld(code, false);
    }
  }

  // Every finger lets go: the window lost the focus, the game ended, the controls hid.
  function releaseAll() {
    holds.forEach(function(h) { letGo(h.code); });
    holds.clear();
  }

  function bindKey(element, code, text, closes) {
    element.dataset.code = code;
    element.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      if (holds.has(e.pointerId)) return;
      try { element.setPointerCapture(e.pointerId); } catch (err) {}
      holds.set(e.pointerId, {code: code});
      hold(code, text);
    });
    var end = function(e) {
      var h = holds.get(e.pointerId);
      if (!h) return;
      holds.delete(e.pointerId);
      letGo(h.code);
      startSound(); // a finger lifted is what lets a page start its sound
      if (closes) showKeyboard(false);
    };
    element.addEventListener('pointerup', end);
    element.addEventListener('pointercancel', end);
    element.addEventListener('lostpointercapture', end);
    element.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  }

  function button(spec) {
    var b = document.createElement('button');
    b.type = 'button';
    b.className = 'pad' + (spec.big ? ' big' : '') + (spec.small ? ' small' : '');
    b.textContent = spec.label;
    if (spec.keyboard) {
      b.addEventListener('click', function() { showKeyboard(!touch.keyboard); });
    } else {
      bindKey(b, spec.code, spec.text, spec.closes);
    }
    return b;
  }

  function fill(column, specs) {
    specs.forEach(function(spec) {
      if (Array.isArray(spec)) {
        var row = document.createElement('div');
        row.className = 'row';
        spec.forEach(function(s) { row.appendChild(button(s)); });
        column.appendChild(row);
      } else {
        column.appendChild(button(spec));
      }
    });
  }

  function buildColumns() {
    [['thumb-left', 'left'], ['thumb-right', 'right']].forEach(function(pair) {
      var column = document.getElementById(pair[0]);
      [['fight-set', fightSet], ['menu-set', menuSet]].forEach(function(set) {
        var part = document.createElement('div');
        part.className = 'set ' + set[0];
        fill(part, set[1][pair[1]]);
        column.appendChild(part);
      });
    });
  }

  function buildKeyboard() {
    var panel = document.getElementById('letters');
    letterRows.forEach(function(letters, i) {
      var row = document.createElement('div');
      row.className = 'row';
      letters.split('').forEach(function(c) {
        row.appendChild(button({code: 'Key' + c, text: c.toLowerCase(), label: c}));
      });
      if (i === 2) row.appendChild(button({code: 'Backspace', label: '\u232b'}));
      panel.appendChild(row);
    });
    var last = document.createElement('div');
    last.className = 'row';
    last.appendChild(button({code: 'Space', text: ' ', label: 'space'}));
    last.appendChild(button({code: 'Enter', label: 'Enter', closes: true})); // the name is done
    last.appendChild(button({keyboard: true, label: 'close'}));
    panel.appendChild(last);
  }

  function showKeyboard(on) {
    touch.keyboard = on && touch.shown && !touch.fight;
    document.getElementById('letters').hidden = !touch.keyboard;
  }

  // Outside fights a tap on the picture is Enter and a swipe up or down an arrow.
  function bindPicture() {
    var screen = document.getElementById('screen');
    var starts = new Map();
    screen.addEventListener('pointerdown', function(e) {
      if (e.pointerType !== 'touch' || !touch.shown || touch.fight) return;
      // A press the port took (the options screen, the pause picture) is no Enter as well.
      if (e.defaultPrevented || e.target.closest('#ended')) return;
      e.preventDefault();
      starts.set(e.pointerId, {x: e.clientX, y: e.clientY});
    });
    screen.addEventListener('pointerup', function(e) {
      var s = starts.get(e.pointerId);
      if (!s) return;
      starts.delete(e.pointerId);
      var dx = e.clientX - s.x, dy = e.clientY - s.y;
      var code = Math.max(Math.abs(dx), Math.abs(dy)) < Swipe ? 'Enter'
               : Math.abs(dy) > Math.abs(dx) ? (dy < 0 ? 'ArrowUp' : 'ArrowDown') : '';
      startSound();
      if (!code) return;
      send(code, '', true);
      send(code, '', false);
    });
    screen.addEventListener('pointercancel', function(e) { starts.delete(e.pointerId); });
  }

  function setShown(on) {
    if (on === touch.shown) return;
    if (!on) releaseAll();
    touch.shown = on;
    document.body.classList.toggle('touch', on);
    showKeyboard(false);
    if (touch.onChange) touch.onChange();
  }

  touch.fightChanged = function(on) {
    touch.fight = on;
    releaseAll(); // the keys of the other set are let go before the set changes
    document.body.classList.toggle('fight', on);
    if (on) showKeyboard(false);
  };
  touch.releaseAll = releaseAll;
  touch.setShown = setShown;

  touch.init = function(onChange) {
    touch.onChange = onChange;
    buildColumns();
    buildKeyboard();
    bindPicture();
    // A touch brings the controls; a key on a keyboard or a pad plugged in hides them.
    // The press that brings them is taken where it fell (the options screen's cells): the page
    // changes its layout only once that finger is lifted.
    window.addEventListener('pointerdown', function(e) {
      if (e.pointerType !== 'touch' || touch.shown) return;
      var id = e.pointerId;
      function lifted(u) {
        if (u.pointerId !== id) return;
        window.removeEventListener('pointerup', lifted, true);
        window.removeEventListener('pointercancel', lifted, true);
        setTimeout(function() { setShown(true); }, 0);
      }
      window.addEventListener('pointerup', lifted, true);
      window.addEventListener('pointercancel', lifted, true);
    }, true);
    window.addEventListener('keydown', function(e) { if (e.isTrusted) setShown(false); }, true);
    window.addEventListener('gamepadconnected', function() { setShown(false); });
    window.addEventListener('blur', releaseAll);
    setShown(!!(window.matchMedia && matchMedia('(pointer: coarse)').matches));
  };

  window.shiftfightTouch = touch;
})();
