// vga_look.js — the VGA monitor look on the page's canvas, put into index.js ahead of the game
// (--pre-js). The port turns it on or off (F8, the settings' vga_look) through page.setLook;
// the page (web/index.html) then lays its canvas out at the box's size in device pixels and
// asks Module.vgaLook.draw to draw the picture with it.
//
// The same look as the window's (src/platform/port/vga_look.h): the picture drawn soft across
// and sharp down, times the shade of the scan lines and the mask (made by the game's own code,
// Module._web_vgaShade), and the glow of its bright parts added over it, worked out here at
// half the picture's size as the window works it out. A canvas can only darken by multiplying,
// so the shade goes on in two passes: 'multiply' by the factor where it is under 1, and
// 'color-dodge' (which divides by one less the source) by what is left of it above 1.
(function() {
  'use strict';
  var page = Module.webPage;
  if (!page) return;
  var MaxSize = 4096; // port::VgaMaxSize: a larger box is shown without the look
  var GlowWidth = 160, GlowHeight = 100, GlowRadius = 3, GlowAmount = 100;
  var blown = document.createElement('canvas');
  var blownContext = blown.getContext('2d');
  var shade = document.createElement('canvas'); // the factor up to 1
  var shadeContext = shade.getContext('2d');
  var boost = document.createElement('canvas'); // the rest of it, as 1 - 1 / factor
  var boostContext = boost.getContext('2d');
  var shadeSize = '';
  var glow = document.createElement('canvas');
  glow.width = GlowWidth;
  glow.height = GlowHeight;
  var glowContext = glow.getContext('2d');
  var glowImage = new ImageData(GlowWidth, GlowHeight);
  var lanes = GlowWidth * GlowHeight * 4;
  var sums = [new Uint32Array(lanes), new Uint32Array(lanes)];
  var squares = new Uint32Array(256);
  for (var i = 0; i < 256; i++) squares[i] = Math.floor(i * i / 255);

  page.look = false;
  page.setLook = function(on) {
    page.look = !!on;
    page.layout();
  };

  // The shade for a box of w x h, from the game's plan of it.
  function makeShade(w, h) {
    var size = w + 'x' + h;
    if (shadeSize === size) return true;
    if (!Module._web_vgaShade) return false;
    var at = Module._web_vgaShade(w, h);
    if (!at) return false;
    shade.width = boost.width = w;
    shade.height = boost.height = h;
    // The game's shade holds half the factor.
    var half = HEAPU8.slice(at, at + w * h * 4);
    var under = new ImageData(w, h), over = new ImageData(w, h);
    for (var i = 0; i < half.length; i++) {
      var factor = i % 4 === 3 ? 1 : half[i] * 2 / 255;
      under.data[i] = i % 4 === 3 ? 255 : Math.round(Math.min(factor, 1) * 255);
      over.data[i] = i % 4 === 3 ? 255 : Math.round((1 - 1 / Math.max(factor, 1)) * 255);
    }
    shadeContext.putImageData(under, 0, 0);
    boostContext.putImageData(over, 0, 0);
    shadeSize = size;
    return true;
  }

  // Box passes of the glow, 2 * GlowRadius + 1 wide, the edge pixel standing for those past it.
  function blurAcross(from, to) {
    for (var y = 0; y < GlowHeight; y++) {
      var row = y * GlowWidth * 4;
      for (var c = 0; c < 4; c++) {
        var at = function(x) {
          return from[row + 4 * (x < 0 ? 0 : x >= GlowWidth ? GlowWidth - 1 : x) + c];
        };
        var sum = 0;
        for (var k = -GlowRadius; k <= GlowRadius; k++) sum += at(k);
        for (var x = 0; x < GlowWidth; x++) {
          to[row + 4 * x + c] = sum;
          sum += at(x + GlowRadius + 1) - at(x - GlowRadius);
        }
      }
    }
  }
  function blurDown(from, to) {
    var width = GlowWidth * 4;
    for (var i = 0; i < width; i++) {
      var at = function(y) {
        return from[(y < 0 ? 0 : y >= GlowHeight ? GlowHeight - 1 : y) * width + i];
      };
      var sum = 0;
      for (var k = -GlowRadius; k <= GlowRadius; k++) sum += at(k);
      for (var y = 0; y < GlowHeight; y++) {
        to[y * width + i] = sum;
        sum += at(y + GlowRadius + 1) - at(y - GlowRadius);
      }
    }
  }

  // The picture's bright parts (each channel squared), blurred, at half its size.
  function makeGlow(image) {
    var p = image.data, a = sums[0], b = sums[1], out = glowImage.data;
    for (var y = 0; y < GlowHeight; y++) {
      for (var x = 0; x < GlowWidth; x++) {
        var top = (2 * y * 320 + 2 * x) * 4, bottom = top + 320 * 4, to = (y * GlowWidth + x) * 4;
        for (var c = 0; c < 4; c++) {
          a[to + c] = squares[p[top + c]] + squares[p[top + 4 + c]] + squares[p[bottom + c]] +
                      squares[p[bottom + 4 + c]];
        }
      }
    }
    var taps = 2 * GlowRadius + 1;
    blurAcross(a, b);
    blurAcross(b, a);
    for (var i = 0; i < lanes; i++) a[i] = Math.floor(a[i] / (taps * taps));
    blurDown(a, b);
    blurDown(b, a);
    for (var j = 0; j < lanes; j += 4) {
      for (var k = 0; k < 3; k++)
        out[j + k] = Math.min(255, Math.floor(a[j + k] * GlowAmount / (4 * taps * taps * 256)));
      out[j + 3] = 255;
    }
    glowContext.putImageData(glowImage, 0, 0);
  }

  Module.vgaLook = {
    // Draws the picture with the look into the whole of display; false where it cannot (the
    // game's code not there yet, or the box too large), and the page draws it plainly.
    draw: function(display, context, picture, image) {
      var w = display.width, h = display.height;
      if (w > MaxSize || h > MaxSize || !makeShade(w, h)) return false;
      var blownHeight = 200 * Math.max(1, Math.ceil(h / 200));
      if (blown.width !== 640) blown.width = 640;
      if (blown.height !== blownHeight) blown.height = blownHeight;
      blownContext.imageSmoothingEnabled = false;
      blownContext.drawImage(picture, 0, 0, 640, blownHeight);
      makeGlow(image);
      context.save();
      context.imageSmoothingEnabled = true;
      context.globalCompositeOperation = 'copy';
      context.drawImage(blown, 0, 0, w, h);
      context.globalCompositeOperation = 'multiply';
      context.drawImage(shade, 0, 0);
      context.globalCompositeOperation = 'color-dodge';
      context.drawImage(boost, 0, 0);
      context.globalCompositeOperation = 'lighter';
      context.drawImage(glow, 0, 0, w, h);
      context.restore();
      return true;
    },
  };
})();
