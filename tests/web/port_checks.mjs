// port_checks.mjs — the port's features in the page, in a real browser: the pause (the Pause
// key, the page losing the keyboard, a hidden page) holds the game's clock, the dimmed picture
// shows, keys let go meanwhile arrive as breaks; F9 lays the training display over the canvas;
// F12 downloads a PNG of exactly the canvas's picture; a pad through the Gamepad API (injected
// as navigator.getGamepads) plays a fight.
import fs from 'node:fs';

import { launchHeadedChromium, waitFor } from './page_driver.mjs';
import { openTab } from './page_tabs.mjs';
import { readPng } from './png_read.mjs';

const HoldMillis = 3000; // the game's clock must not move in this much wall time

const clock = (page) => page.evaluate(() => ({ ms: Module._web_machineMillis(),
  paused: Module._web_paused(),
  sound: Module.webAudio ? Module.webAudio.context.state : '' }));

const journalTail = (page, from) => page.evaluate((n) =>
  Module.UTF8ToString(Module._web_journal()).slice(n).split('\n').filter((l) => l)
    .map((l) => l.split(' ')[2]).join(' '), from);
const journalLength = (page) => page.evaluate(() => Module.UTF8ToString(Module._web_journal()).length);

// The display canvas's pixels in a box, and the picture canvas's (what the game presented).
const displayBox = (page, x, y, w, h) => page.evaluate(([x, y, w, h]) => {
  const d = document.getElementById('display');
  const sx = d.width / 320, sy = d.height / 200;
  return Array.from(d.getContext('2d').getImageData(Math.floor(x * sx), Math.floor(y * sy),
    Math.max(1, Math.floor(w * sx)), Math.max(1, Math.floor(h * sy))).data);
}, [x, y, w, h]);
// The canvas's mean brightness over the top of the picture, against the game's picture there.
const brightness = (page) => page.evaluate(() => {
  const d = document.getElementById('display');
  const shown = d.getContext('2d').getImageData(0, 0, d.width, Math.floor(d.height / 4)).data;
  const game = Module.webPage.pictureContext.getImageData(0, 0, 320, 50).data;
  const mean = (p) => p.reduce((a, v, i) => (i % 4 === 3 ? a : a + v), 0) / (p.length / 4);
  return mean(shown) / Math.max(1, mean(game));
});

// While paused: the clock stands for HoldMillis; a key goes on (and reaches nobody).
async function holdsTheClock(check, page, what, pausedBy, goOn) {
  await pausedBy();
  await page.waitForTimeout(200);
  const before = await clock(page);
  await page.waitForTimeout(HoldMillis);
  const after = await clock(page);
  await goOn();
  await page.waitForTimeout(500);
  const resumed = await clock(page);
  return check(`${what} holds the clock and the sound`,
    before.paused === 1 && after.ms - before.ms === 0 && after.sound !== 'running' &&
    resumed.paused === 0 && resumed.ms > after.ms,
    `the game's time moved ${(after.ms - before.ms).toFixed(0)} ms in ${HoldMillis} ms ` +
    `(sound ${after.sound}), then ${(resumed.ms - after.ms).toFixed(0)} ms in 500 ms after`);
}

// On tab A, in the menu: keys, the lost keyboard and the Pause key.
export async function checkPause(check, page) {
  await page.mouse.click(5, 5); // the sound runs (a click starts it too)
  // Keys as the keyboard controller sends them: a grey key's make with E0h, its auto-repeat, its
  // break. Then the page loses the keyboard: the game pauses, and the FFh of the lost keys
  // arrives when a key goes on (that key reaches nobody).
  const from = await journalLength(page);
  await page.keyboard.down('ArrowDown');
  await page.keyboard.down('ArrowDown');
  await page.keyboard.up('ArrowDown');
  await holdsTheClock(check, page, 'the page losing the keyboard',
    () => page.evaluate(() => window.dispatchEvent(new Event('blur'))),
    () => page.keyboard.press('KeyQ'));
  let tail = '';
  await waitFor('the keys in the journal', async () => {
    tail = await journalTail(page, from);
    return tail.split(' ').length >= 7;
  }, 5000);
  check('keys reach the game as make, repeat and break codes, and FFh after a focus loss',
    tail === 'E0 50 E0 50 E0 D0 FF', tail);

  // The Pause key: the dimmed picture, the clock held; Space let go during the pause is broken
  // on going on, and the key that goes on (Enter) never reaches the game. The canvas against the
  // game's own picture at the top (the word PAUSED and its hint are in the middle): as bright
  // before, some 40 % while paused.
  const from2 = await journalLength(page);
  await page.keyboard.down('Space');
  const before = await brightness(page);
  let during = 0;
  await holdsTheClock(check, page, 'the Pause key', async () => {
    await page.keyboard.press('Pause');
    await page.waitForTimeout(200);
    during = await brightness(page);
    await page.keyboard.up('Space');
  }, () => page.keyboard.press('Enter'));
  check('the pause dims the picture', before > 0.9 && before < 1.1 && during > 0.3 && during < 0.5,
    `the canvas is ${(100 * before).toFixed(0)} % of the picture's brightness before, ` +
    `${(100 * during).toFixed(0)} % while paused`);
  await waitFor('the break', async () => (tail = await journalTail(page, from2)).includes('B9'), 3000);
  check('a key let go during the pause arrives as its break, the key that goes on as nothing',
    tail === '39 B9', tail);
}

// A fresh tab: F9 and F12 in the menu, then a fight played with a pad.
export async function checkPortTab(check, context, url) {
  const tab = await openTab(context, url, 'pad', async (page) => {
    // The Gamepad API as a pad would fill it: a standard-mapping pad the test presses.
    await page.addInitScript(() => {
      const button = () => ({ pressed: false, touched: false, value: 0 });
      window.testPad = { id: 'Test Pad (STANDARD GAMEPAD)', index: 0, connected: false,
        mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, button) };
      window.pressPad = (b, down) => {
        window.testPad.buttons[b] = { pressed: down, touched: down, value: down ? 1 : 0 };
        window.testPad.timestamp++;
      };
      navigator.getGamepads = () => [window.testPad.connected ? window.testPad : null];
    });
  });
  const page = tab.page;
  const lines = [];
  let frames = 0, menu = false, defeat = false, maxKeys = 0;
  tab.player = { onLine: (line) => { // the test plays, not the tab's fighter
    lines.push(line);
    const m = line.match(/"keys": (\d+)/);
    if (line.startsWith('{"frame"')) {
      frames++;
      if (m) maxKeys |= Number(m[1]);
    } else if (/"event": "sequence", "number": 5\b/.test(line)) menu = true;
    else if (/"event": "sequence", "number": 13\b/.test(line)) defeat = true;
  } };
  await waitFor('the first picture', () => page.evaluate(() =>
    !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 20000);
  await page.keyboard.press('Space');
  await waitFor('the menu', async () => menu, 20000);
  await page.waitForTimeout(1000);

  // F9: the training display over the top left of the picture, and gone again.
  const plain = await displayBox(page, 0, 0, 100, 12);
  await page.keyboard.press('F9');
  await page.waitForTimeout(300);
  const shown = await displayBox(page, 0, 0, 100, 12);
  await page.keyboard.press('F9');
  await page.waitForTimeout(300);
  const gone = await displayBox(page, 0, 0, 100, 12);
  const differ = (a, b) => a.filter((v, i) => v !== b[i]).length;
  check('F9 lays the training display over the picture, and takes it away',
    differ(plain, shown) > 100 && differ(plain, gone) === 0,
    `${differ(plain, shown)} bytes changed, ${differ(plain, gone)} left after`);

  // F8: the VGA monitor look, drawn at the box's own device pixels and kept in the settings;
  // F8 again brings the plain picture back at its own size.
  const lookNow = () => page.evaluate(() => {
    const d = document.getElementById('display');
    return { look: Module.webPage.look, width: d.width, height: d.height,
      kept: /vga_look = yes/.test(localStorage.getItem('shiftfight.ini') || '') };
  });
  const lookOff = await lookNow();
  await page.keyboard.press('F8');
  await page.waitForTimeout(300);
  const lookOn = await lookNow();
  await page.keyboard.press('F8');
  await page.waitForTimeout(300);
  const lookOffAgain = await lookNow();
  check('F8 turns the VGA monitor look on and off, and the settings keep it',
    !lookOff.look && lookOn.look && lookOn.kept && !lookOffAgain.look && !lookOffAgain.kept &&
    lookOn.width !== lookOff.width && lookOffAgain.width === lookOff.width &&
    lookOffAgain.height === lookOff.height,
    JSON.stringify({ lookOff, lookOn, lookOffAgain }));

  // F12: a download of a PNG whose pixels are the canvas's picture.
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 5000 }),
    page.keyboard.press('F12')]);
  const file = await download.path();
  const png = readPng(fs.readFileSync(file));
  const canvas = Buffer.from(await page.evaluate(() => bytesToBase64(
    Module.webPage.pictureContext.getImageData(0, 0, 320, 200).data)), 'base64');
  let wrong = 0;
  for (let i = 0; i < 320 * 200 * 4; i++) wrong += png.rgba[i] !== canvas[i] ? 1 : 0;
  check('F12 downloads a PNG equal to the canvas picture',
    png.width === 320 && png.height === 200 && wrong === 0 &&
    download.suggestedFilename().endsWith('.png'),
    `${download.suggestedFilename()}, ${png.width} x ${png.height}, ${wrong} bytes differ`);

  // The pad, plugged in now: A chooses the first opponent; in the fight the left shoulder
  // strikes and A guards; Back gives up.
  const from = await journalLength(page);
  const press = async (b, ms = 150) => {
    await page.evaluate((b) => window.pressPad(b, true), b);
    await page.waitForTimeout(ms);
    await page.evaluate((b) => window.pressPad(b, false), b);
    await page.waitForTimeout(150);
  };
  await page.evaluate(() => {
    window.testPad.connected = true;
    // As a browser does when a pad is plugged in (or first pressed): the page asks after it.
    const announced = new Event('gamepadconnected');
    announced.gamepad = window.testPad;
    window.dispatchEvent(announced);
  });
  await page.waitForTimeout(300);
  const plugged = await page.evaluate(() => document.getElementById('status').textContent);
  await press(0); // A: Enter in the menu
  await waitFor('the fight', async () => frames > 0, 30000);
  await waitFor('fight frames', async () => frames >= 20, 20000);
  await press(4, 400); // the left shoulder: Left Shift held
  await press(0, 400); // A: Space held
  await waitFor('fight frames', async () => frames >= 60, 20000);
  await press(8); // Back: Esc, the fight given up
  await waitFor('the defeat', async () => defeat, 20000);
  const bytes = await journalTail(page, from);
  check('a pad plays a fight through the Gamepad API', plugged.includes('Test Pad') &&
    frames > 0 && (maxKeys & 2) !== 0 && (maxKeys & 4) !== 0 && defeat &&
    bytes.includes('2A') && bytes.includes('39 ') && bytes.includes('01'),
    `"${plugged}"; ${frames} frames, keys seen ${maxKeys}, defeat ${defeat}; bytes ${bytes}`);
  check('no errors on the pad tab', tab.errors.length === 0, tab.errors.join('; '));
  await page.close();
}

// A hidden page, hidden as a player hides it: in chromium's own window (headed, on an Xvfb of
// its own) a second tab comes in front of the game's, then the game's tab is brought back.
// The game's tab says "hidden" before the clock is read, so the check cannot pass on a tab
// that stayed shown. Where no window can be had (no Xvfb) the check is skipped, saying why.
export async function checkHiddenPage(check, url, chromiumOption) {
  const headed = await launchHeadedChromium(chromiumOption);
  if (!headed) {
    console.log('SKIP a hidden page holds the clock and the sound: no headed chromium');
    return;
  }
  try {
    const tab = await openTab(headed.context, url, 'hid');
    const page = tab.page;
    const ready = await waitFor('the first picture in the headed tab', () => page.evaluate(() =>
      !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 20000);
    if (!check('the headed tab shows a picture', ready)) return;
    await page.mouse.click(5, 5); // the sound runs (a click starts it)
    await page.waitForTimeout(500);
    const soundBefore = (await clock(page)).sound;
    const browserSession = await headed.browser.newBrowserCDPSession();
    const gameTarget = (await (await headed.context.newCDPSession(page))
      .send('Target.getTargetInfo')).targetInfo.targetId;
    const visibility = () => page.evaluate(() => document.visibilityState);
    const shownBefore = await visibility();
    let hiddenState = '';
    let shownAgain = '';
    const held = await holdsTheClock(check, page, 'a tab hidden behind another', async () => {
      const { targetId } = await browserSession.send('Target.createTarget', { url: 'about:blank' });
      await browserSession.send('Target.activateTarget', { targetId });
      await waitFor('the game\'s tab hidden', async () => (await visibility()) === 'hidden', 5000);
      hiddenState = await visibility();
    }, async () => {
      await browserSession.send('Target.activateTarget', { targetId: gameTarget });
      await waitFor('the game\'s tab shown', async () => (await visibility()) === 'visible', 5000);
      shownAgain = await visibility();
      await page.waitForTimeout(300);
      await page.keyboard.press('KeyQ'); // shown again it stays paused until a key
    });
    check('the game\'s tab is hidden behind the other tab and shown again',
      shownBefore === 'visible' && soundBefore === 'running' && hiddenState === 'hidden' &&
      shownAgain === 'visible' && held,
      `visibilityState ${shownBefore} (sound ${soundBefore}), then ${hiddenState} behind the ` +
      `other tab, then ${shownAgain}`);
    check('no errors on the headed tab', tab.errors.length === 0, tab.errors.join('; '));
  } finally {
    await headed.close();
  }
}
