// browser_test.mjs — the page played end to end in a real browser: Debian's chromium driven by
// playwright-core (never a browser of its own), against the built folder served on 127.0.0.1.
//
// It presses keys through the title and the menu into a fight, checks that the canvas shows what
// the headless runner shows at the same virtual time (replaying the page's own journal), wins the
// fight with a fighter that watches the page's trace and holds the keys a player would, types a
// name, checks that the page's whole session replays headless into the same fin.slf, reloads and
// finds the saved row. On the way it looks at the picture as the page shows it at several window
// sizes (view_checks.mjs). Then the high-score store in more tabs (store_checks.mjs), the port's
// keys and pads (port_checks.mjs), a phone playing by touch through a fight to the end and
// "play again" (touch_checks.mjs) and the page offline (offline_checks.mjs). Errors on a page,
// and in its console, fail it. It ends with "N passed, N failed". (The page's figures come
// from bench/web/page_figures.mjs.)
//
// usage: node browser_test.mjs --site DIR --headless PROGRAM --data DIR [--shots DIR]
//        [--chromium PATH]      (default: $CHROMIUM, else chromium on PATH)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { SkipStatus, launchChromium, options, serve, waitFor } from './page_driver.mjs';
import { TableBytes, makePlayer, openTab, readStore, reloadTab, servedFin } from './page_tabs.mjs';
import { checkOptions } from './options_checks.mjs';
import { checkOffline } from './offline_checks.mjs';
import { checkLoading } from './load_checks.mjs';
import { checkHiddenPage, checkPause, checkPortTab } from './port_checks.mjs';
import { readPng } from './png_read.mjs';
import { checkStore } from './store_checks.mjs';
import { checkTouch } from './touch_checks.mjs';
import { checkNoScroll, checkView } from './view_checks.mjs';

// ---- checks ---------------------------------------------------------------------------------

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

// ---- the headless runner as the reference ----------------------------------------------------

function tempDataCopy(dataDir) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'shiftfight-web-'));
  for (const f of ['start1.slf', 'start2.slf', 'drn.slf', 'rck.slf', 'brg.slf', 'fin.slf']) {
    fs.copyFileSync(path.join(dataDir, f), path.join(dir, f));
  }
  return dir;
}

// Runs the page's journal headless; returns the picture shown at `micros` (a refresh time) and the
// fin.slf the run left.
function replay(o, journal, micros, untilMs, wantSound = false) {
  const dir = tempDataCopy(o.data);
  const keys = path.join(dir, 'journal.txt');
  // With a time to stop at, a last byte after it keeps the runner going until then even where the
  // game waits for a key (the runner closes the window when its script is used up); it never
  // enters.
  fs.writeFileSync(keys, untilMs === undefined ? journal : journal + `${untilMs + 1000} byte ff\n`);
  const args = ['--data', dir, '--keys', keys];
  const snap = path.join(dir, 'snap.png');
  if (micros !== undefined) args.push('--snap', `${Math.ceil(micros / 1000)}:${snap}`);
  if (untilMs !== undefined) args.push('--until', String(untilMs));
  const wav = path.join(dir, 'sound.wav');
  if (wantSound) args.push('--wav', wav);
  const run = spawnSync(o.headless, args, { encoding: 'latin1', timeout: 120000 });
  const result = { status: run.status, fin: fs.readFileSync(path.join(dir, 'fin.slf')) };
  if (micros !== undefined && fs.existsSync(snap)) result.picture = readPng(fs.readFileSync(snap));
  if (wantSound && fs.existsSync(wav)) result.sound = wavSamples(fs.readFileSync(wav));
  fs.rmSync(dir, { recursive: true, force: true });
  return result;
}

// The samples of a 16-bit mono WAV file, as numbers from -1 to 1.
function wavSamples(bytes) {
  let at = 12;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('latin1', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'data') {
      const out = new Float64Array(Math.floor(Math.min(size, bytes.length - at - 8) / 2));
      for (let i = 0; i < out.length; i++) out[i] = bytes.readInt16LE(at + 8 + 2 * i) / 32768;
      return out;
    }
    at += 8 + size + (size & 1);
  }
  return new Float64Array(0);
}

// What the page handed its audio node for about two seconds, block by block with where each
// block's first sample sits on the game's clock, and the journal to replay it.
async function recordSound(page) {
  await page.evaluate(() => {
    window.recorded = [];
    window.recordedSamples = 0;
    Module.webAudio.onSamples = (samples, at) => {
      if (window.recordedSamples >= 96000) return;
      window.recorded.push({ at, samples: Array.from(samples) });
      window.recordedSamples += samples.length;
    };
  });
  await waitFor('two seconds of sound', () => page.evaluate(() => window.recordedSamples >= 96000), 10000);
  return page.evaluate(() => ({ blocks: window.recorded,
    journal: Module.UTF8ToString(Module._web_journal()) }));
}

function rms(values) {
  let sum = 0;
  for (const v of values) sum += v * v;
  return Math.sqrt(sum / Math.max(1, values.length));
}

function risingCrossings(values) {
  let n = 0;
  for (let i = 1; i < values.length; i++) if (values[i - 1] < 0 && values[i] >= 0) n++;
  return n;
}

// The page's sound against the runner's at the same moments on the clock. Each block is placed
// by its own first sample's moment: the audio node's sample line follows the device's clock,
// which drifts from the page's by a few microseconds a block.
function compareSound(o, recording) {
  const rate = 48000;
  const blocks = recording.blocks;
  const last = blocks[blocks.length - 1];
  const endMs = Math.ceil((last.at + (last.samples.length / rate) * 1e6) / 1000) + 100;
  const run = replay(o, recording.journal, undefined, endMs, true);
  if (!run.sound) return { error: `the runner wrote no sound (status ${run.status})` };
  const page = [], runner = [];
  for (const b of blocks) {
    const first = Math.round((b.at * rate) / 1e6);
    if (first < 0 || first + b.samples.length > run.sound.length) {
      return { error: 'the runner\'s sound does not cover the page\'s' };
    }
    page.push(...b.samples);
    runner.push(...run.sound.subarray(first, first + b.samples.length));
  }
  return { page: rms(page), runner: rms(runner), difference: rms(page.map((v, i) => v - runner[i])),
    pageCrossings: risingCrossings(page), runnerCrossings: risingCrossings(runner) };
}

// The page's picture canvas, the virtual time it was presented at and the journal so far, all
// read in one turn of the page, so they belong together.
function pageSnapshot(page) {
  return page.evaluate(() => {
    const p = Module.webPage;
    const pixels = p.pictureContext.getImageData(0, 0, 320, 200).data;
    return { pixels: bytesToBase64(pixels), micros: p.presentedMicros,
             journal: Module.UTF8ToString(Module._web_journal()) };
  });
}

function differingPixels(a, picture) {
  let n = 0;
  for (let i = 0; i < 320 * 200; i++) {
    if (a[4 * i] !== picture.rgba[4 * i] || a[4 * i + 1] !== picture.rgba[4 * i + 1] ||
        a[4 * i + 2] !== picture.rgba[4 * i + 2]) n++;
  }
  return n;
}

async function comparePicture(name, page, o) {
  const shot = await pageSnapshot(page);
  const pixels = Buffer.from(shot.pixels, 'base64');
  const run = replay(o, shot.journal, shot.micros, Math.ceil(shot.micros / 1000) + 100);
  if (!run.picture) return check(name, false, `the runner wrote no picture (status ${run.status})`);
  const differ = differingPixels(pixels, run.picture);
  return check(name, differ === 0,
    `${differ} of 64000 pixels differ from the runner's picture at ${shot.micros / 1000} ms`);
}

// ---- the run --------------------------------------------------------------------------------

async function main() {
  const o = options('browser_test', ['site', 'headless', 'data']);
  o.site = path.resolve(o.site);
  const browser = await launchChromium(o.chromium);
  if (!browser) {
    console.log('the browser test is skipped');
    process.exit(SkipStatus);
  }
  const server = await serve(o.site);
  const tempDirs = [];
  const url = `http://127.0.0.1:${server.address().port}/index.html?trace`;
  try {
    const context = await browser.newContext({ viewport: { width: 1000, height: 860 } });
    const tabA = await openTab(context, url, 'bob', null, false);
    const page = tabA.page;
    const errors = tabA.errors;
    let player = tabA.player;
    const shot = async (name) => {
      if (!o.shots) return;
      fs.mkdirSync(o.shots, { recursive: true });
      await page.locator('#screen').screenshot({ path: path.join(o.shots, name) });
    };

    player.beforeEnter = async () => {
      await page.waitForTimeout(300);
      await shot('results.png');
    };
    await page.goto(url);
    const gotPicture = await waitFor('the first picture',
      () => page.evaluate(() => !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 20000);
    check('the page shows a picture', gotPicture);
    const layout = await page.evaluate(() => {
      const r = document.getElementById('display').getBoundingClientRect();
      return { w: r.width, h: r.height, title: document.title,
               keys: document.body.textContent.includes('Left Shift'),
               button: !!document.getElementById('fullscreen') };
    });
    check('the page has its title, the keys and a fullscreen button',
      layout.title === 'shiftfight' && layout.keys && layout.button);
    check('the picture is 4:3', Math.abs(layout.w / layout.h - 4 / 3) < 0.01, `${layout.w} x ${layout.h}`);

    // The title, before any key: the runner's picture with no keys at the same virtual time.
    await waitFor('the title', async () => player.scrollSkipped, 20000);
    await page.waitForTimeout(500);
    await comparePicture('the title matches the runner\'s picture', page, o);
    await shot('title.png');

    // Space skips the scroll; the menu waits.
    await page.keyboard.press('Space');
    check('the menu comes', await waitFor('the menu', async () => player.inMenu, 20000));
    await page.waitForTimeout(1500);
    await shot('menu.png');
    // The menu's picture holds still: the page's picture, as shown, at the sizes of a laptop, a
    // desktop and a 4K screen, the window resized while the game runs, and back.
    await checkView(check, page, 'the page at 1000 x 860', 0.99);
    for (const [w, h] of [[1366, 657], [1920, 1080], [3840, 2160]]) {
      await page.setViewportSize({ width: w, height: h });
      await page.waitForTimeout(300);
      await checkView(check, page, `the page at ${w} x ${h}`, 0.99);
    }
    await page.setViewportSize({ width: 1000, height: 860 });
    await page.waitForTimeout(300);
    await checkNoScroll(check, page, 'in the menu', true);
    const audio = await page.evaluate(() => ({
      running: !!(Module.webAudio && Module.webAudio.context.state === 'running'),
      callbacks: Module.webAudio ? Module.webAudio.callbacks : 0,
    }));
    check('the sound started with the first key', audio.running && audio.callbacks > 0,
      `${audio.callbacks} callbacks`);
    // The tune in the menu, as the page played it, is the runner's sound at the same moments:
    // the same level and pitch, and the same wave but for where each edge falls within a sample
    // (about a third of the level; a wave a few milliseconds off, or another tune, differs by as
    // much as the level itself or more).
    const sound = compareSound(o, await recordSound(page));
    check('the page plays the runner\'s sound', !sound.error && sound.runner > 0.02 &&
      Math.abs(sound.page - sound.runner) < 0.1 * sound.runner &&
      Math.abs(sound.pageCrossings - sound.runnerCrossings) <= 0.05 * sound.runnerCrossings &&
      sound.difference < 0.5 * sound.runner, sound.error || `level ${sound.page.toFixed(3)}, ` +
      `the runner's ${sound.runner.toFixed(3)}, difference ${sound.difference.toFixed(3)}, ` +
      `${sound.pageCrossings} rising crossings, the runner's ${sound.runnerCrossings}`);

    // F10 cycles the picture modes and comes back to sharp 4:3.
    const modes = [];
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press('F10');
      modes.push(await page.evaluate(() => {
        const d = document.getElementById('display');
        const r = d.getBoundingClientRect();
        return `${Module.webPage.mode}:${(r.width / r.height).toFixed(2)}:${d.classList.contains('pixelated')}`;
      }));
    }
    check('F10 cycles integer 4:3, square pixels and sharp 4:3',
      modes.join(' ') === '1:1.33:true 2:1.60:false 0:1.33:false', modes.join(' '));

    // The fullscreen button fills the screen with the picture at 4:3; F11 leaves.
    await page.click('#fullscreen');
    await page.waitForTimeout(300);
    const full = await page.evaluate(() => {
      const r = document.getElementById('display').getBoundingClientRect();
      return { id: document.fullscreenElement ? document.fullscreenElement.id : '',
               w: r.width, h: r.height, sw: window.innerWidth, sh: window.innerHeight };
    });
    await page.keyboard.press('F11');
    await page.waitForTimeout(300);
    const left = await page.evaluate(() => !document.fullscreenElement);
    check('the fullscreen button fills the screen at 4:3, and F11 leaves',
      full.id === 'screen' && Math.abs(full.w / full.h - 4 / 3) < 0.01 &&
      (Math.abs(full.w - full.sw) < 1 || Math.abs(full.h - full.sh) < 1) && left,
      `${full.w} x ${full.h} on ${full.sw} x ${full.sh}`);

    // Into the fight against the first opponent.
    await page.keyboard.press('Enter');
    player.menuDone = true;
    check('the fight starts', await waitFor('the fight', async () => player.frames > 0, 30000));
    // The second tab loads now, before this one saves: it starts with the default table.
    const tabB = await openTab(context, url, 'eve');
    await page.bringToFront();
    await waitFor('40 fight frames', async () => player.frames >= 40, 20000);
    await comparePicture('the fight matches the runner\'s picture', page, o);
    await shot('fight.png');
    // A fight on a 768-pixel laptop with the browser's bars: the whole picture in the window.
    await page.setViewportSize({ width: 1366, height: 657 });
    await page.waitForTimeout(300);
    if (o.shots) await page.screenshot({ path: path.join(o.shots, 'fight-1366x657.png') });
    const laptop = await page.evaluate(() => {
      const r = document.getElementById('display').getBoundingClientRect();
      return { bottom: r.bottom, right: r.right, h: innerHeight, w: innerWidth, width: r.width };
    });
    check('a fight at 1366 x 657 shows the whole picture in the window',
      laptop.bottom <= laptop.h && laptop.right <= laptop.w && laptop.width >= 870,
      JSON.stringify(laptop));
    await page.setViewportSize({ width: 1000, height: 860 });

    check('the fight is won', await waitFor('the win', async () => player.wins > 0, 120000));
    check('the name is typed and the table saved',
      await waitFor('the save', async () => player.saved !== null &&
        (await page.evaluate(() => Module.webPage.saves)) > 0, 30000) && player.saved === true);
    await waitFor('the menu again', async () => !player.inFinale, 30000);
    await player.settled();
    await page.waitForTimeout(1000);

    // The page's whole session, replayed headless, leaves the same fin.slf.
    const session = await page.evaluate(() => ({
      journal: Module.UTF8ToString(Module._web_journal()),
      fin: bytesToBase64(Module.FS.readFile('/game/fin.slf')),
    }));
    const pageFin = Buffer.from(session.fin, 'base64');
    const run = replay(o, session.journal);
    const original = fs.readFileSync(path.join(o.data, 'fin.slf'));
    const row = Buffer.from('BOB         ', 'latin1');
    check('the session replays headless into the same fin.slf',
      run.status === 0 && run.fin.equals(pageFin) && !pageFin.equals(original),
      `status ${run.status}`);

    // A reload finds the row in the table the game loads, and the store holds the table alone.
    player = tabA.player = makePlayer(page);
    await reloadTab(tabA);
    const loaded = await servedFin(page);
    const storedAfterA = await readStore(page);
    const tableAt = original.indexOf(Buffer.from('TAMSIN\0', 'latin1'));
    const tableOfA = pageFin.subarray(tableAt, tableAt + TableBytes);
    check('after a reload the game loads the saved table, with the row',
      loaded.equals(pageFin) && loaded.indexOf(row) >= 0 && original.indexOf(row) < 0 &&
      storedAfterA.table !== null && storedAfterA.table.equals(tableOfA) && !storedAfterA.old,
      `stored ${JSON.stringify(storedAfterA)}`);

    // The pause in the menu: the lost keyboard, the Pause key, a hidden page (port_checks.mjs).
    await checkPause(check, page);
    await checkHiddenPage(check, url, o.chromium);

    // The high-score store: two tabs, a new build, stored records that cannot be used, a
    // quota, a save the game could not write.
    await checkStore({ check, browser, server, url, site: o.site, tabA, tabB, pageFin, tableAt,
      tempDirs });

    // The port's keys and pads in a tab of their own.
    await checkPortTab(check, context, url);
    // The options screen in a context of its own (options_checks.mjs).
    await checkOptions(check, browser, url, o.shots);

    // A phone: touch play through a fight, the end and "play again" (touch_checks.mjs), on the
    // folder as built (the store's checks served a new build of it).
    server.root = o.site;
    await checkTouch({ check, browser, url, original: fs.readFileSync(path.join(o.data, 'fin.slf')),
      replay: (journal) => replay(o, journal), shots: o.shots });

    // Installed and offline (offline_checks.mjs).
    await checkOffline({ check, browser, site: o.site });

    // The load: its size, the progress bar, what the page says when it cannot start.
    await checkLoading({ check, browser, site: o.site, data: o.data, shots: o.shots, chromium: o.chromium });

    check('no errors on the page', errors.length === 0, errors.join('; '));
  } finally {
    await browser.close();
    server.close();
    for (const dir of tempDirs) fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL the browser test stopped: ${e.stack || e}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
