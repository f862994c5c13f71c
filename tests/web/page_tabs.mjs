// page_tabs.mjs — the browser test's player and tabs: a fighter that watches a tab's trace and
// holds the keys a player would, tabs of the page opened and reloaded, the page's high-score store
// read and written as the page keeps it, a new build made from the served folder, and a whole
// fight from the title to the saved table.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { waitFor } from './page_driver.mjs';
import { readPack, writePack } from './scene_pack.mjs';

// ---- the player: keys through playwright, in order --------------------------------------------

// How the player presses keys: playwright's keyboard, or the touch controls (touch_checks.mjs)
// with the same names (KeyboardEvent.code).
export const keyboardHands = (page) => ({
  down: (code) => page.keyboard.down(code),
  up: (code) => page.keyboard.up(code),
  press: (code) => page.keyboard.press(code),
  type: (text) => page.keyboard.type(text, { delay: 40 }),
});

export function makePlayer(page, hands = keyboardHands(page)) {
  let chain = Promise.resolve();
  const act = (fn) => (chain = chain.then(fn).catch((e) => console.log('key error: ' + e.message)));
  const s = {
    lines: [], frames: 0, wins: 0, saved: null, exited: false, scrollSkipped: false,
    menuDone: false, inFinale: false, nameTyped: false, left: false, space: false,
    fighting: false, name: 'bob', settled: () => chain, hold: false,
  };
  const number = (line, field) => {
    const m = line.match(new RegExp(`"${field}": (-?\\d+)`));
    return m ? Number(m[1]) : undefined;
  };
  s.onLine = (line, sequence) => {
    s.lines.push(line);
    if (line.startsWith('{"frame"')) {
      s.frames++;
      s.fighting = true;
      if (s.hold) return; // the test has the keys for now
      const over = number(line, 'playerEnergy') === 0 || number(line, 'opponentEnergy') === 0;
      // Strike from idle or guard and keep the key down until the strike lands; block the
      // opponent's attacks (the fight bot of the headless tests, with a player's reaction time).
      const wantLeft = !over && [9, 12, 0, 11].includes(sequence);
      const wantSpace = !over && [4, 5].includes(sequence);
      if (wantLeft !== s.left) {
        s.left = wantLeft;
        act(() => (wantLeft ? hands.down('ShiftLeft') : hands.up('ShiftLeft')));
      }
      if (wantSpace !== s.space) {
        s.space = wantSpace;
        act(() => (wantSpace ? hands.down('Space') : hands.up('Space')));
      }
      return;
    }
    const event = (line.match(/"event": "(\w+)"/) || [])[1];
    if (event === 'music' && line.includes('true')) {
      if (!s.scrollSkipped) {
        s.scrollSkipped = true;
        s.atTitle = true;
      } else if (s.inFinale && !s.nameTyped) {
        s.nameTyped = true;
        act(async () => {
          await new Promise((r) => setTimeout(r, 300));
          await hands.type(s.name);
          if (s.beforeEnter) await s.beforeEnter();
          await hands.press('Enter');
        });
      }
    } else if (event === 'sequence') {
      const n = number(line, 'number');
      if (!s.menuDone && n === 5) s.inMenu = true;
      else if (s.inFinale && n >= 1 && n <= 3) {
        s.inFinale = false;
        act(() => hands.press('KeyN'));
      }
    } else if (event === 'scene' && line.includes('fin.slf')) {
      s.wins++;
      s.inFinale = true;
      s.fighting = false;
    } else if (event === 'scoreSaved') {
      s.saved = line.includes('true');
    } else if (event === 'exit') {
      s.exited = true;
    }
  };
  return s;
}

// ---- tabs and the store ----------------------------------------------------------------------

export const TableBytes = 51;
export const RowBytes = 17;

// A tab of the page on its trace, with a player that watches it; before() runs ahead of the
// first load (for a DevTools override). With go false the caller loads the page.
export async function openTab(context, url, name, before, go = true) {
  const page = await context.newPage();
  const tab = { page, errors: [], player: makePlayer(page) };
  tab.player.name = name;
  page.on('pageerror', (e) => tab.errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') tab.errors.push(`console: ${m.text()}`);
  });
  await page.exposeBinding('shiftfightLine', (source, line, sequence) => tab.player.onLine(line, sequence));
  await page.addInitScript(() => {
    window.bytesToBase64 = (bytes) => {
      let text = '';
      for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
      return btoa(text);
    };
    window.base64ToBytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    // Every text the status line shows, in order.
    window.statusHistory = [];
    document.addEventListener('DOMContentLoaded', () => {
      const line = document.getElementById('status');
      new MutationObserver(() => window.statusHistory.push(line.textContent))
        .observe(line, { childList: true, characterData: true, subtree: true });
    });
    window.onShiftfightTrace = (line) => {
      const sequence = line.startsWith('{"frame"') ? Module._web_playerSequence() : -1;
      window.shiftfightLine(line, sequence);
    };
  });
  if (before) await before(page);
  if (go) await page.goto(url);
  return tab;
}

export async function reloadTab(tab) {
  await tab.page.reload();
  return waitFor('the game after the reload', () => tab.page.evaluate(() =>
    !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 20000);
}

export const statusLine = (page) => page.evaluate(() => document.getElementById('status').textContent);
export const statusHistory = (page) => page.evaluate(() => window.statusHistory.join(' | '));
export const servedFin = async (page) =>
  Buffer.from(await page.evaluate(() => bytesToBase64(Module.FS.readFile('/game/fin.slf'))), 'base64');
// Bytes for the page: a field 'b64:...' becomes a Uint8Array there.
export const b64 = (bytes) => 'b64:' + Buffer.from(bytes).toString('base64');

// The store's records: the table alone, and whether an earlier page's whole fin.slf is there.
export async function readStore(page) {
  const r = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('shiftfight', 1);
    open.onsuccess = () => {
      const tables = open.result.transaction('tables').objectStore('tables');
      const table = tables.get('table');
      const old = tables.get('fin.slf');
      old.onsuccess = () => {
        open.result.close();
        const t = table.result && table.result.table instanceof Uint8Array ? table.result.table : null;
        resolve({ table: t ? bytesToBase64(t) : null, old: old.result !== undefined });
      };
    };
  }));
  return { table: r.table === null ? null : Buffer.from(r.table, 'base64'), old: r.old };
}

// Puts the records (null: deletes the key).
export function writeStore(page, records) {
  return page.evaluate((records) => new Promise((resolve, reject) => {
    const open = indexedDB.open('shiftfight', 1);
    open.onsuccess = () => {
      const transaction = open.result.transaction('tables', 'readwrite');
      const tables = transaction.objectStore('tables');
      for (const [key, value] of Object.entries(records)) {
        if (value === null) {
          tables.delete(key);
          continue;
        }
        const record = {};
        for (const [field, v] of Object.entries(value)) {
          record[field] = typeof v === 'string' && v.startsWith('b64:') ? base64ToBytes(v.slice(4)) : v;
        }
        tables.put(record, key);
      }
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
      transaction.onabort = () => reject(transaction.error);
    };
  }), records);
}

// The served folder copied to a new temporary folder with another fin.slf in its scene pack: one
// palette byte changed and another name in the default table's last row, as a new build would bring.
export function newBuild(site, tableAt) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'shiftfight-site-'));
  for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(dir, f));
  const files = readPack(fs.readFileSync(path.join(dir, 'scenes.pack.gz')));
  const fin = files.find((f) => f.name === 'fin.slf').bytes;
  fin[32 + 3 * 200 + 1] ^= 1; // a colour of the palette
  fin.write('N', tableAt + 2 * RowBytes + 4, 'latin1'); // OLD ODO -> OLD NDO
  fs.writeFileSync(path.join(dir, 'scenes.pack.gz'), writePack(files));
  return { dir, fin: Buffer.from(fin) };
}

// From the title through the menu (down: how many opponents down) into a fight, won, the name
// typed and the table saved, back to the menu. Returns whether the fight was won and saved.
export async function playFight(tab, down) {
  const { page, player } = tab;
  if (!(await waitFor('the title', async () => player.scrollSkipped, 20000))) return false;
  await page.waitForTimeout(300);
  await page.keyboard.press('Space');
  if (!(await waitFor('the menu', async () => player.inMenu, 20000))) return false;
  await page.waitForTimeout(800);
  for (let i = 0; i < down; i++) {
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(200);
  }
  await page.keyboard.press('Enter');
  player.menuDone = true;
  const won = await waitFor('the win', async () => player.wins > 0, 150000);
  const saved = won && await waitFor('the save', async () => player.saved !== null, 30000);
  await waitFor('the menu again', async () => !player.inFinale, 30000);
  await player.settled();
  await page.waitForTimeout(1000);
  return saved && player.saved === true;
}
