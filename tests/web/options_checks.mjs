// options_checks.mjs — the options screen in the page, in a real browser, in a context of its
// own (its settings in a fresh localStorage, touch as a phone has it): F1 opens and Esc closes
// it over the held game; the page's gear button opens it; a key is rebound with the keyboard
// (strike left on J) and another by a touch on its cell (guard's second key, K), both kept in
// the settings; a fight then takes J as the strike the game reads (Left Shift, 2Ah in the
// journal) and J's own code never reaches it.
//
// The browser test runs it (checkOptions); alone: node options_checks.mjs --site DIR [--shots DIR]
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium, options, serve, waitFor } from './page_driver.mjs';
import { openTab } from './page_tabs.mjs';

const optionsOpen = (page) => page.evaluate(() => Module._web_portOptionsOpen());
const gameMillis = (page) => page.evaluate(() => Module._web_machineMillis());
const settingsText = (page) => page.evaluate(() => localStorage.getItem('shiftfight.ini') || '');
const journal = (page) => page.evaluate(() => Module.UTF8ToString(Module._web_journal()));

// A place of the port's 640 x 400 overlay as a point of the page: the canvas is the picture.
async function overlayPoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('display').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x + 0.5) * box.width / 640, y: box.top + (y + 0.5) * box.height / 400 };
}

// The screen's rows (options_rows.h): the settings, a header line, then one row an action.
const RowsTop = 40, RowHeight = 13, FirstBinding = 10, Actions = 11;
const rowMiddle = (row) => RowsTop + (row + (row >= FirstBinding ? 1 : 0)) * RowHeight + 6;
const CellX = [200, 290, 400, 490];

export async function checkOptions(check, browser, url, shots) {
  const context = await browser.newContext({ viewport: { width: 900, height: 760 },
    hasTouch: true });
  try {
    const tab = await openTab(context, url, 'options');
    const page = tab.page;
    let menu = false, fightFrames = 0;
    tab.player = { onLine: (line) => {
      if (/"event": "sequence", "number": 5\b/.test(line)) menu = true;
      else if (line.startsWith('{"frame"')) fightFrames++;
    } };
    await waitFor('the first picture', () => page.evaluate(() =>
      !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 20000);
    await page.keyboard.press('Space');
    await waitFor('the menu', async () => menu, 20000);
    await page.waitForTimeout(500);

    // F1 opens the options and holds the game's clock; Esc closes them.
    await page.keyboard.press('F1');
    await page.waitForTimeout(200);
    const before = await gameMillis(page);
    await page.waitForTimeout(1000);
    const held = (await gameMillis(page)) - before;
    const opened = await optionsOpen(page);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(200);
    check('F1 opens the options over the held game and Esc closes them',
      opened === 1 && held === 0 && (await optionsOpen(page)) === 0,
      `open ${opened}, the game's time moved ${held} ms in 1000 ms`);

    // The gear button; then strike left rebound with the keys: down to its row, Enter, J.
    await page.click('#options');
    await page.waitForTimeout(200);
    const byGear = await optionsOpen(page);
    await page.focus('#display');
    for (let i = 0; i < FirstBinding; i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.keyboard.press('KeyJ');
    await page.waitForTimeout(200);
    let text = await settingsText(page);
    check('the gear opens the options and a key is rebound there, kept in the settings',
      byGear === 1 && /^strike_left = KeyJ$/m.test(text), text.match(/^strike_left.*$/m));

    // A touch on guard's second key cell, then K.
    const cell = await overlayPoint(page, CellX[1] + 20, rowMiddle(FirstBinding + 1));
    await page.touchscreen.tap(cell.x, cell.y);
    await page.waitForTimeout(200);
    await page.keyboard.press('KeyK');
    await page.waitForTimeout(200);
    text = await settingsText(page);
    check('a touch on a binding\'s cell rebinds it', /^guard = Space KeyK$/m.test(text),
      text.match(/^guard = .*$/m));
    if (shots) await page.screenshot({ path: path.join(shots, 'options.png') });
    // A touch on CLOSE (the last row).
    const close = await overlayPoint(page, 60, rowMiddle(FirstBinding + Actions + 1));
    await page.touchscreen.tap(close.x, close.y);
    await page.waitForTimeout(200);
    const closedByTouch = (await optionsOpen(page)) === 0;

    // A fight with the rebound key: J strikes as Left Shift.
    await page.keyboard.press('Enter');
    await waitFor('the fight', async () => fightFrames > 20, 30000);
    const from = (await journal(page)).length;
    for (let i = 0; i < 4; i++) {
      await page.keyboard.down('KeyJ');
      await page.waitForTimeout(300);
      await page.keyboard.up('KeyJ');
      await page.waitForTimeout(300);
    }
    await page.waitForTimeout(300);
    const bytes = (await journal(page)).slice(from).split('\n').filter((l) => l)
      .map((l) => l.split(' ')[2]);
    const strikes = bytes.filter((b) => b === '2A').length;
    check('a touch closes the options and a fight takes J as the strike',
      closedByTouch && strikes >= 4 && !bytes.includes('24') && !bytes.includes('A4'),
      bytes.join(' '));
    await page.close();
  } finally {
    await context.close();
  }
}

// Alone, for trying the page's options without the whole browser test.
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const o = options('options_checks', ['site']);
  const browser = await launchChromium(o.chromium);
  if (!browser) process.exit(77);
  const server = await serve(o.site);
  let failed = 0;
  const check = (name, ok, detail = '') => {
    if (!ok) failed++;
    console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  };
  try {
    await checkOptions(check, browser, `http://127.0.0.1:${server.address().port}/index.html?trace`,
      o.shots);
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
}
