'use strict';
// layout.js — where the page's parts go in the window: the picture as large as a 4:3 box fits
// the window's width and height, the bar of buttons above it or beside it (whichever leaves the
// larger picture), and, on a touch screen, the controls under the picture in portrait or on its
// two sides in landscape, one column for each thumb. Nothing is ever below the window: the page
// does not scroll. index.html calls place() on every resize, rotation and change of controls.
(function() {
  var BarHigh = 40;   // the bar above the picture
  var BarWide = 150;  // the bar as a column beside it
  var ThumbWide = 150; // a side column of touch controls, landscape
  var ThumbHigh = 220; // the touch controls under the picture, portrait
  var SideBarHigh = 84; // the bar at the top of the left thumb column, landscape

  function box(x, y, w, h) { return {x: x, y: y, w: Math.max(0, w), h: Math.max(0, h)}; }

  // The largest 4:3 box inside w x h (whole CSS pixels).
  function fit(w, h) {
    var k = Math.min(w / 4, h / 3);
    return {w: Math.floor(4 * k), h: Math.floor(3 * k)};
  }

  // The boxes of the bar, the picture's area and the two thumb columns for a window of w x h.
  // touch: the touch controls are shown. Returns {bar, screen, left, right, barSide, portrait}.
  function plan(w, h, touch) {
    var portrait = h > w;
    if (touch && portrait) {
      var pic = fit(w, h - BarHigh - ThumbHigh);
      var below = BarHigh + pic.h;
      return {bar: box(0, 0, w, BarHigh), screen: box(0, BarHigh, w, pic.h),
              left: box(0, below, w / 2, h - below), right: box(w / 2, below, w - w / 2, h - below),
              barSide: false, portrait: true};
    }
    if (touch) {
      var side = Math.max(ThumbWide, Math.floor((w - fit(w, h).w) / 2));
      var picture = fit(w - 2 * side, h);
      side = Math.floor((w - picture.w) / 2);
      return {bar: box(0, 0, side, SideBarHigh), screen: box(side, 0, w - 2 * side, h),
              left: box(0, SideBarHigh, side, h - SideBarHigh), right: box(w - side, 0, side, h),
              barSide: true, portrait: false};
    }
    var above = fit(w, h - BarHigh), beside = fit(w - BarWide, h);
    if (beside.w > above.w) {
      return {bar: box(0, 0, BarWide, h), screen: box(BarWide, 0, w - BarWide, h), left: null,
              right: null, barSide: true, portrait: portrait};
    }
    return {bar: box(0, 0, w, BarHigh), screen: box(0, BarHigh, w, h - BarHigh), left: null,
            right: null, barSide: false, portrait: portrait};
  }

  function put(element, b) {
    if (!element) return;
    element.hidden = !b;
    if (!b) return;
    element.style.left = b.x + 'px';
    element.style.top = b.y + 'px';
    element.style.width = b.w + 'px';
    element.style.height = b.h + 'px';
  }

  // Lays the page out in the window as it is now; returns the plan.
  function place(touch) {
    var w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
    var p = plan(w, h, touch);
    var bar = document.getElementById('bar');
    bar.classList.toggle('side', p.barSide);
    put(bar, p.bar);
    put(document.getElementById('screen'), p.screen);
    put(document.getElementById('thumb-left'), p.left);
    put(document.getElementById('thumb-right'), p.right);
    document.body.classList.toggle('portrait', p.portrait);
    return p;
  }

  window.shiftfightLayout = {plan: plan, place: place, fit: fit};
})();
