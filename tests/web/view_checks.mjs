// view_checks.mjs — what the player sees, seen as the player sees it: a screenshot of the
// picture on the page, scaled back to 320 x 200 and compared with the game's own frame; the
// picture as large as the window allows, inside it, nothing over it, and a page that never
// scrolls.
import { readPng } from './png_read.mjs';

// Game pixels whose colour on the page is off by more than this in a channel count as wrong.
// The browser shrinks the picture smoothly, so at a phone's 1.2 screen pixels a game pixel the
// centre of a pixel is mixed with its neighbours a little; a picture shown elsewhere, smaller or
// not at all differs in most pixels.
const Tolerance = 64;

// The picture on the page against the game's frame, read in one turn with the screenshot (a
// new frame in between starts over).
async function seenPicture(page) {
  for (let attempt = 0; attempt < 8; attempt++) {
    const before = await page.evaluate(() => Module.webPage.pictures);
    const png = await page.locator('#display').screenshot({ animations: 'disabled' });
    const game = await page.evaluate(() => ({ pictures: Module.webPage.pictures,
      rgba: bytesToBase64(Module.webPage.pictureContext.getImageData(0, 0, 320, 200).data) }));
    if (game.pictures !== before) continue;
    return { shot: readPng(png), game: Buffer.from(game.rgba, 'base64') };
  }
  return null;
}

function differing(shot, game) {
  let n = 0;
  for (let y = 0; y < 200; y++) {
    const sy = Math.min(shot.height - 1, Math.floor(((y + 0.5) * shot.height) / 200));
    for (let x = 0; x < 320; x++) {
      const sx = Math.min(shot.width - 1, Math.floor(((x + 0.5) * shot.width) / 320));
      const a = 4 * (sy * shot.width + sx), b = 4 * (y * 320 + x);
      for (let c = 0; c < 3; c++) {
        if (Math.abs(shot.rgba[a + c] - game[b + c]) > Tolerance) {
          n++;
          break;
        }
      }
    }
  }
  return n;
}

// Where things are on the page: the picture, the window, what else is shown, the scroll.
const geometry = (page) => page.evaluate(() => {
  const rect = (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  };
  const others = [...document.querySelectorAll('#bar, .thumbs, #letters')]
    .filter((e) => !e.hidden && getComputedStyle(e).display !== 'none').map(rect);
  const root = document.documentElement;
  return { picture: rect(document.getElementById('display')), w: root.clientWidth,
    h: root.clientHeight, others, scrollW: root.scrollWidth, scrollH: root.scrollHeight,
    dpr: devicePixelRatio };
});

const overlaps = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 &&
  a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;

// The checks at the window's size now; `least` is the share of the largest 4:3 box the window
// holds that the picture must fill (what the bar and the touch controls leave).
export async function checkView(check, page, name, least) {
  const g = await geometry(page);
  const p = g.picture;
  const largest = Math.min(g.w / 4, g.h / 3) * 4;
  const inside = p.x >= -0.5 && p.y >= -0.5 && p.x + p.w <= g.w + 0.5 && p.y + p.h <= g.h + 0.5;
  const covered = g.others.filter((o) => overlaps(o, p)).length;
  const seen = await seenPicture(page);
  const differ = seen ? differing(seen.shot, seen.game) : 64000;
  return check(`${name}: the picture on the page is the game's, as large as fits, and nothing scrolls`,
    inside && covered === 0 && Math.abs(p.w / p.h - 4 / 3) < 0.01 && p.w >= least * largest &&
    g.scrollW <= g.w && g.scrollH <= g.h && differ <= 640,
    `picture ${p.w.toFixed(1)} x ${p.h.toFixed(1)} at ${p.x.toFixed(1)},${p.y.toFixed(1)} in ` +
    `${g.w} x ${g.h} (the largest 4:3 is ${largest.toFixed(0)} wide), ${covered} parts over it, ` +
    `page ${g.scrollW} x ${g.scrollH}; ${seen ? `screenshot ${seen.shot.width} x ${seen.shot.height}, ` : ''}` +
    `${differ} of 64000 pixels differ from the game's frame`);
}

// Keys that scroll a page (Space, PageDown, End) scroll nothing: the page has nothing below. While
// the game runs it takes them (the browser is kept from acting on them); after its end it lets
// them be (`keys` then leaves Space out: it would press the focused "Play again").
export async function checkNoScroll(check, page, what, running, keys = ['PageDown', 'End', 'Space']) {
  await page.evaluate(() => {
    window.keysKept = [];
    if (!window.keysWatched) {
      window.keysWatched = true;
      window.addEventListener('keydown', (e) => window.keysKept.push(e.defaultPrevented));
    }
  });
  for (const key of keys) await page.keyboard.press(key);
  await page.waitForTimeout(200);
  const s = await page.evaluate(() => ({ y: window.scrollY, top: document.scrollingElement.scrollTop,
    app: document.getElementById('app').scrollTop, kept: window.keysKept }));
  return check(`${what}: ${keys.join(', ')} scroll nothing, and the game ${running ? 'takes' : 'leaves'} them`,
    s.y === 0 && s.top === 0 && s.app === 0 && s.kept.length === keys.length &&
    s.kept.every((k) => k === running), JSON.stringify(s));
}
