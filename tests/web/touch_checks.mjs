// touch_checks.mjs — the game played on a phone: a mobile context with a touch screen (390 x 844,
// then turned to 844 x 390 and back), fingers put down and lifted through the DevTools protocol
// (several at once), the picture on the page at both sizes and in fullscreen with the controls,
// the title and the menu by taps, a fight won with the buttons (guard held by one thumb while the
// other strikes), a name typed on the page's letters, "n", the end, and "play again": a fresh
// game with the table as saved, ended this time by Esc in the menu. The touch session's journal
// replays headless into the same fin.slf.
import fs from 'node:fs';
import path from 'node:path';

import { waitFor } from './page_driver.mjs';
import { makePlayer, openTab, servedFin } from './page_tabs.mjs';
import { checkNoScroll, checkView } from './view_checks.mjs';

export const Phone = { width: 390, height: 844 };

// Fingers on the page's touch screen; each key's button is found where the player sees it (the
// element a finger at its centre would meet).
async function touchHands(page) {
  const session = await page.context().newCDPSession(page);
  const fingers = new Map(); // id -> {x, y}
  const ids = new Map();     // code -> the finger holding it
  let nextId = 1;
  const points = () => [...fingers].map(([id, p]) => ({ x: p.x, y: p.y, id }));
  const put = async (id, x, y) => {
    fingers.set(id, { x, y });
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points() });
  };
  // The protocol lifts every finger at once (a touchMove without one leaves it down): the ones
  // that stay are put down again (the fighter never holds two at once).
  const lift = async (id) => {
    if (!fingers.delete(id)) return;
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    if (fingers.size) {
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points() });
    }
  };
  const liftAll = async () => {
    fingers.clear();
    ids.clear();
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const find = (selector, prefer) => page.evaluate(([selector, prefer]) => {
    const seen = [...document.querySelectorAll(selector)].filter((e) => {
      const r = e.getBoundingClientRect();
      if (!r.width) return false;
      const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
      return hit && (hit === e || e.contains(hit));
    }).map((e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2, preferred: !!(prefer && e.closest(prefer)) };
    });
    return seen.find((s) => s.preferred) || seen[0] || null;
  }, [selector, prefer]);
  const where = async (code) => {
    // Guard under the right thumb, so the left thumb strikes while it is held.
    const at = await find(`[data-code="${code}"]`, code === 'Space' ? '#thumb-right' : '#letters');
    if (!at) throw new Error(`no touch control for ${code} in view`);
    return at;
  };
  const hands = {
    liftAll,
    down: async (code) => {
      if (ids.has(code)) return;
      const at = await where(code);
      const id = nextId++;
      ids.set(code, id);
      await put(id, at.x, at.y);
    },
    up: async (code) => {
      const id = ids.get(code);
      ids.delete(code);
      if (id !== undefined) await lift(id);
    },
    tapAt: async (x, y) => {
      const id = nextId++;
      await put(id, x, y);
      await new Promise((r) => setTimeout(r, 60));
      await lift(id);
    },
    tap: async (selector) => {
      const at = await find(selector);
      if (!at) throw new Error(`nothing to tap at ${selector}`);
      await hands.tapAt(at.x, at.y);
    },
    press: async (code) => {
      await hands.down(code);
      await new Promise((r) => setTimeout(r, 60));
      await hands.up(code);
    },
    type: async (text) => {
      await hands.tap('.menu-set button:not([data-code])'); // "name": the letters
      for (const c of text.toUpperCase()) {
        await hands.press(`Key${c}`);
        await new Promise((r) => setTimeout(r, 40));
      }
    },
  };
  return hands;
}

const bodyState = (page) => page.evaluate(() => ({ cls: document.body.className,
  fight: !!document.querySelector('#thumb-left .fight-set') &&
    getComputedStyle(document.querySelector('#thumb-left .fight-set')).display !== 'none',
  menu: getComputedStyle(document.querySelector('#thumb-left .menu-set')).display !== 'none' &&
    getComputedStyle(document.getElementById('thumb-left')).display !== 'none' }));
const journalOf = (page) => page.evaluate(() => Module.UTF8ToString(Module._web_journal()));
const bytesOf = (journal) => journal.split('\n').filter((l) => / byte /.test(l)).map((l) => l.split(' ')[2]);

// The whole touch session; replay(journal) runs a journal headless and gives its fin.slf.
export async function checkTouch({ check, browser, url, replay, original, shots }) {
  const context = await browser.newContext({ viewport: Phone, hasTouch: true, isMobile: true,
    deviceScaleFactor: 2 });
  const tab = await openTab(context, url, 'tia', null, false);
  const page = tab.page;
  const hands = await touchHands(page);
  tab.player = makePlayer(page, hands);
  tab.player.name = 'tia';
  const shot = async (name) => {
    if (!shots) return;
    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, name) });
  };
  try {
    await page.goto(url);
    await waitFor('the title on the phone', async () => tab.player.scrollSkipped, 20000);
    await page.waitForTimeout(500);
    const atStart = await bodyState(page);
    check('a touch screen shows the touch controls, outside a fight the menu\'s',
      atStart.cls.includes('touch') && atStart.menu && !atStart.fight, JSON.stringify(atStart));

    // A tap on the picture is Enter: the scroll ends. The menu's picture holds still: the page's
    // picture against the game's, upright and turned.
    const screen = await page.evaluate(() => {
      const r = document.getElementById('display').getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await hands.tapAt(screen.x, screen.y);
    await waitFor('the menu on the phone', async () => tab.player.inMenu, 20000);
    await page.waitForTimeout(1000);
    await checkView(check, page, 'phone portrait 390 x 844', 0.99);
    await page.setViewportSize({ width: Phone.height, height: Phone.width });
    await page.waitForTimeout(300);
    await checkView(check, page, 'phone turned to landscape 844 x 390', 0.99);
    await shot('phone-landscape.png');
    await page.setViewportSize(Phone);
    await page.waitForTimeout(300);

    // The fullscreen button on a touch screen fills the screen with the whole page, the touch
    // controls with it (the picture alone would leave no buttons to play with); a second tap
    // leaves.
    await hands.tap('#fullscreen');
    await page.waitForTimeout(500);
    const full = await page.evaluate(() => {
      const inView = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.width > 0 && r.x >= 0 && r.y >= 0 && r.right <= innerWidth + 0.5 &&
          r.bottom <= innerHeight + 0.5;
      };
      return { element: document.fullscreenElement ? document.fullscreenElement.id : '',
               thumbs: inView('thumb-left') && inView('thumb-right') };
    });
    await checkView(check, page, 'phone in fullscreen', 0.99);
    if (full.element === 'app') await hands.tap('#fullscreen');
    else await page.evaluate(() => document.exitFullscreen().catch(() => {})); // no button to tap
    await page.waitForTimeout(500);
    const left = await page.evaluate(() => !document.fullscreenElement);
    check('on a touch screen the fullscreen button fills the screen with the page and its ' +
      'controls, and a second tap leaves', full.element === 'app' && full.thumbs && left,
      `${JSON.stringify(full)}, left: ${left}`);
    const sound = await page.evaluate(() => Module.webAudio ? Module.webAudio.context.state : 'none');
    check('a tap starts the sound', sound === 'running', sound);
    tab.player.hold = true;
    await hands.press('Enter');
    tab.player.menuDone = true;
    await waitFor('the fight on the phone', async () => tab.player.frames > 0, 30000);
    await waitFor('the fight\'s buttons', async () => (await bodyState(page)).fight, 5000);
    const inFight = await bodyState(page);

    // Guard held by the right thumb while the left thumb strikes; then the page loses the focus
    // with both down: both are let go and the game pauses with the overrun byte (a touch goes on
    // and reaches nobody).
    const from = (await journalOf(page)).length;
    await hands.down('Space');
    await page.waitForTimeout(150);
    await hands.down('ShiftLeft');
    await page.waitForTimeout(150);
    const bothHeld = await page.evaluate(() => document.querySelectorAll('.fight-set .held').length);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.waitForTimeout(100);
    const heldAfterBlur = await page.evaluate(() => document.querySelectorAll('.held').length);
    await hands.liftAll();
    await page.waitForTimeout(100);
    await hands.press('Space');
    await page.waitForTimeout(300);
    const held = bytesOf((await journalOf(page)).slice(from)).join(' ');
    check('in a fight the three buttons show, guard stays held while the other thumb strikes, ' +
      'and losing the focus lets both go',
      inFight.fight && !inFight.menu && bothHeld >= 3 && heldAfterBlur === 0 &&
      held.startsWith('39 2A ') && held.split(' ').slice(2).sort().join(' ') === 'AA B9 FF',
      `${JSON.stringify(inFight)}; ${bothHeld} buttons lit, ${heldAfterBlur} after the focus went; bytes ${held}`);
    tab.player.hold = false;
    await waitFor('40 fight frames on the phone', async () => tab.player.frames >= 40, 20000);
    await shot('phone-fight.png');

    const won = await waitFor('the win on the phone', async () => tab.player.wins > 0, 120000);
    const saved = won && await waitFor('the save on the phone', async () => tab.player.saved !== null, 30000);
    const ended = await waitFor('the end on the phone', () => page.evaluate(() =>
      Module.webPage.endedWith !== undefined), 30000);
    await tab.player.settled();
    await page.waitForTimeout(500);
    const end = await page.evaluate(() => ({
      shown: !document.getElementById('ended').hidden, status: document.getElementById('status').textContent,
      sound: Module.webAudio ? Module.webAudio.context.state : 'none',
      focus: document.activeElement ? document.activeElement.id : '',
      thumbs: getComputedStyle(document.getElementById('thumb-left')).display,
      journal: Module.UTF8ToString(Module._web_journal()),
      fin: bytesToBase64(Module.FS.readFile('/game/fin.slf')) }));
    await shot('phone-end.png');
    check('a fight won by touch, the name typed on the letters, and "n" ends the game',
      won && saved && tab.player.saved === true && ended, `won ${won}, saved ${tab.player.saved}`);
    check('the end says so, stops the sound, hides the controls and offers "play again"',
      end.shown && /has ended/.test(end.status) && end.sound === 'suspended' &&
      end.focus === 'again' && end.thumbs === 'none', JSON.stringify({ ...end, journal: undefined, fin: undefined }));
    const pageFin = Buffer.from(end.fin, 'base64');
    const run = replay(end.journal);
    check('the touch session replays headless into the same fin.slf, with the name',
      run.status === 0 && run.fin.equals(pageFin) && pageFin.indexOf(Buffer.from('TIA ', 'latin1')) >= 0 &&
      !pageFin.equals(original), `status ${run.status}; the runner's fin.slf ` +
      `${run.fin.equals(pageFin) ? 'is' : 'is not'} the page's; the page's ` +
      `${pageFin.indexOf(Buffer.from('TIA ', 'latin1')) >= 0 ? 'holds' : 'lacks'} TIA and ` +
      `${pageFin.equals(original) ? 'is' : 'is not'} the original`);

    await checkNoScroll(check, page, 'after the end', false, ['PageDown', 'End']);

    // A key on a keyboard hides the touch controls; a touch brings them back.
    await page.keyboard.press('Shift');
    const typed = await bodyState(page);
    await hands.tap('#ended-text');
    const touched = await bodyState(page);
    check('a keyboard hides the touch controls and a touch shows them again',
      !typed.cls.includes('touch') && touched.cls.includes('touch'), `${typed.cls} / ${touched.cls}`);

    // Play again: a new game in the same page, from the title, with the table as saved.
    const before = await page.evaluate(() => ({ ms: Module._web_machineMillis() }));
    tab.player = makePlayer(page, hands);
    await hands.tap('#again');
    const again = await waitFor('the game again', () => page.evaluate(() =>
      !!Module.webPage.firstPictureMillis && Module.webPage.endedWith === undefined), 20000);
    await waitFor('the title again', async () => tab.player.scrollSkipped, 20000);
    const fresh = await page.evaluate(() => ({ ms: Module._web_machineMillis(),
      journal: Module.UTF8ToString(Module._web_journal()), games: Module.webPage.games }));
    const loaded = await servedFin(page);
    check('"play again" starts a fresh game from the title, with the high scores as saved',
      again && fresh.games === 2 && fresh.ms < before.ms && bytesOf(fresh.journal).length === 0 &&
      loaded.equals(pageFin), `game ${fresh.games}; its clock at ${fresh.ms.toFixed(0)} ms ` +
      `(the last game's ${before.ms.toFixed(0)}); ${bytesOf(fresh.journal).length} key bytes; ` +
      `table ${loaded.equals(pageFin) ? 'as saved' : 'not as saved'}`);

    // Esc in the menu ends this one: the end again.
    await hands.tapAt(screen.x, screen.y);
    await waitFor('the menu again', async () => tab.player.inMenu, 20000);
    await page.waitForTimeout(500);
    await hands.press('Escape');
    const escEnded = await waitFor('the end by Esc', () => page.evaluate(() =>
      Module.webPage.endedWith !== undefined && !document.getElementById('ended').hidden), 10000);
    check('Esc in the menu ends the second game, and the page says so', escEnded);
    check('no errors on the phone', tab.errors.length === 0, tab.errors.join('; '));
  } finally {
    await context.close();
  }
}
