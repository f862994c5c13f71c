// browser_test.mjs — the page played end to end in a real browser: Debian's chromium driven by
// playwright-core (never a browser of its own), against the built folder served on 127.0.0.1.
//
// It presses keys through the title and the menu into a fight, checks that the canvas shows what
// the headless runner shows at the same virtual time (replaying the page's own journal), wins the
// fight with a fighter that watches the page's trace and holds the keys a player would, types a
// name, checks that the page's whole session replays headless into the same fin.slf, reloads and
// finds the saved row. It prints the page's figures (sizes, time to the first picture, CPU use in
// the menu, audio latency) and ends with "N passed, N failed".
//
// usage: node browser_test.mjs --site DIR --headless PROGRAM --data DIR [--shots DIR]
//        [--chromium PATH]      (default: $CHROMIUM, else chromium on PATH)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { readPng } from './png_read.mjs';

const SkipStatus = 77; // ctest's "skipped"

function options() {
  const o = { shots: '' };
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const need of ['site', 'headless', 'data']) {
    if (!o[need]) {
      console.error(`browser_test: --${need} is needed`);
      process.exit(2);
    }
  }
  return o;
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  return '';
}

// ---- a static server for the folder, on loopback only --------------------------------------

const mimeTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': mimeTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- checks ---------------------------------------------------------------------------------

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
function figure(name, value) {
  console.log(`figure: ${name}: ${value}`);
}

async function waitFor(what, condition, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await condition()) return true;
    await new Promise((r) => setTimeout(r, 20));
  }
  console.log(`(timed out after ${timeoutMs} ms waiting for ${what})`);
  return false;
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
function replay(o, journal, micros, untilMs) {
  const dir = tempDataCopy(o.data);
  const keys = path.join(dir, 'journal.txt');
  fs.writeFileSync(keys, journal);
  const args = ['--data', dir, '--keys', keys];
  const snap = path.join(dir, 'snap.png');
  if (micros !== undefined) args.push('--snap', `${Math.ceil(micros / 1000)}:${snap}`);
  if (untilMs !== undefined) args.push('--until', String(untilMs));
  const run = spawnSync(o.headless, args, { encoding: 'latin1', timeout: 120000 });
  const result = { status: run.status, fin: fs.readFileSync(path.join(dir, 'fin.slf')) };
  if (micros !== undefined && fs.existsSync(snap)) result.picture = readPng(fs.readFileSync(snap));
  fs.rmSync(dir, { recursive: true, force: true });
  return result;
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

// ---- the player: keys through playwright, in order --------------------------------------------

function makePlayer(page) {
  let chain = Promise.resolve();
  const act = (fn) => (chain = chain.then(fn).catch((e) => console.log('key error: ' + e.message)));
  const s = {
    lines: [], frames: 0, wins: 0, saved: null, exited: false, scrollSkipped: false,
    menuDone: false, inFinale: false, nameTyped: false, left: false, space: false,
    fighting: false, name: 'bob', settled: () => chain,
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
      const over = number(line, 'playerEnergy') === 0 || number(line, 'opponentEnergy') === 0;
      // Strike from idle or guard and keep the key down until the strike lands; block the
      // opponent's attacks (the fight bot of the headless tests, with a player's reaction time).
      const wantLeft = !over && [9, 12, 0, 11].includes(sequence);
      const wantSpace = !over && [4, 5].includes(sequence);
      if (wantLeft !== s.left) {
        s.left = wantLeft;
        act(() => (wantLeft ? page.keyboard.down('ShiftLeft') : page.keyboard.up('ShiftLeft')));
      }
      if (wantSpace !== s.space) {
        s.space = wantSpace;
        act(() => (wantSpace ? page.keyboard.down('Space') : page.keyboard.up('Space')));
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
          await page.keyboard.type(s.name, { delay: 40 });
          if (s.beforeEnter) await s.beforeEnter();
          await page.keyboard.press('Enter');
        });
      }
    } else if (event === 'sequence') {
      const n = number(line, 'number');
      if (!s.menuDone && n === 5) s.inMenu = true;
      else if (s.inFinale && n >= 1 && n <= 3) {
        s.inFinale = false;
        act(() => page.keyboard.press('KeyN'));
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

// ---- the run --------------------------------------------------------------------------------

async function main() {
  const o = options();
  o.site = path.resolve(o.site);
  const chromiumPath = o.chromium || process.env.CHROMIUM ||
    findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch {
    console.log('playwright-core is not installed (npm install in tests/web): skipped');
    process.exit(SkipStatus);
  }
  if (!chromiumPath) {
    console.log('no chromium on PATH: skipped');
    process.exit(SkipStatus);
  }
  const started = Date.now();

  // The folder's sizes, as a static server sends them, plain and gzipped.
  for (const f of ['index.wasm', 'index.data', 'index.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(o.site, f));
    figure(`${f} size`, `${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzipped`);
  }

  const server = await serve(o.site);
  const url = `http://127.0.0.1:${server.address().port}/index.html?trace`;
  // playwright passes --no-sandbox itself; these keep chromium off the network.
  const browser = await chromium.launch({
    executablePath: chromiumPath, headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic',
      '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1000, height: 860 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    let player = makePlayer(page);
    await page.exposeBinding('shiftfightLine', (source, line, sequence) => player.onLine(line, sequence));
    await page.addInitScript(() => {
      window.bytesToBase64 = (bytes) => {
        let text = '';
        for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
        return btoa(text);
      };
      window.onShiftfightTrace = (line) => {
        const sequence = line.startsWith('{"frame"') ? Module._web_playerSequence() : -1;
        window.shiftfightLine(line, sequence);
      };
    });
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
    figure('page load to first picture', `${(await page.evaluate(() => Module.webPage.firstPictureMillis)).toFixed(0)} ms`);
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
    // The page's main thread, standing in the menu: share of the wall clock it was busy.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const b0 = await busy(), t0 = Date.now();
    await page.waitForTimeout(5000);
    const b1 = await busy(), t1 = Date.now();
    figure('main thread busy standing in the menu', `${(100 * (b1 - b0) / ((t1 - t0) / 1000)).toFixed(1)} %`);
    const audio = await page.evaluate(() => ({
      running: !!(Module.webAudio && Module.webAudio.context.state === 'running'),
      callbacks: Module.webAudio ? Module.webAudio.callbacks : 0,
      latency: Module._web_audioLatencyMillis(),
      base: Module.webAudio ? Module.webAudio.context.baseLatency : 0,
      output: Module.webAudio ? Module.webAudio.context.outputLatency : 0,
    }));
    check('the sound started with the first key', audio.running && audio.callbacks > 0,
      `${audio.callbacks} callbacks`);
    figure('audio latency (speaker write to output)', `${audio.latency.toFixed(1)} ms, of which ` +
      `${(1000 * audio.base).toFixed(1)} ms the browser's and ${(1000 * audio.output).toFixed(1)} ms the device's`);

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

    // Into the fight against the first opponent.
    await page.keyboard.press('Enter');
    player.menuDone = true;
    check('the fight starts', await waitFor('the fight', async () => player.frames > 0, 30000));
    await waitFor('40 fight frames', async () => player.frames >= 40, 20000);
    await comparePicture('the fight matches the runner\'s picture', page, o);
    await shot('fight.png');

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
      fin: bytesToBase64(FS.readFile('/game/fin.slf')),
    }));
    const pageFin = Buffer.from(session.fin, 'base64');
    const run = replay(o, session.journal);
    const original = fs.readFileSync(path.join(o.data, 'fin.slf'));
    const row = Buffer.from('BOB         ', 'latin1');
    check('the session replays headless into the same fin.slf',
      run.status === 0 && run.fin.equals(pageFin) && !pageFin.equals(original),
      `status ${run.status}`);

    // A reload finds the row in the table the game loads.
    player = makePlayer(page);
    await page.reload();
    await waitFor('the game after the reload', () => page.evaluate(() =>
      !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 20000);
    const reloaded = await page.evaluate(() => new Promise((resolve) => {
      const table = bytesToBase64(FS.readFile('/game/fin.slf'));
      const open = indexedDB.open('shiftfight', 1);
      open.onsuccess = () => {
        const get = open.result.transaction('tables').objectStore('tables').get('fin.slf');
        get.onsuccess = () => resolve({ table, generation: get.result ? get.result.generation : 0 });
      };
    }));
    const loaded = Buffer.from(reloaded.table, 'base64');
    check('after a reload the game loads the saved table, with the row',
      loaded.equals(pageFin) && loaded.indexOf(row) >= 0 && original.indexOf(row) < 0 &&
      reloaded.generation === 1, `generation ${reloaded.generation}`);

    // Keys as the keyboard controller sends them: a grey key's make with E0h, its auto-repeat,
    // its break; and FFh when the page loses the keyboard.
    const journalLength = await page.evaluate(() => Module.UTF8ToString(Module._web_journal()).length);
    await page.keyboard.down('ArrowDown');
    await page.keyboard.down('ArrowDown');
    await page.keyboard.up('ArrowDown');
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    let tail = '';
    await waitFor('the keys in the journal', async () => {
      const journal = await page.evaluate(() => Module.UTF8ToString(Module._web_journal()));
      tail = journal.slice(journalLength).split('\n').filter((l) => l).map((l) => l.split(' ')[2]).join(' ');
      return tail.split(' ').length >= 7;
    }, 5000);
    check('keys reach the game as make, repeat and break codes, and FFh on focus loss',
      tail === 'e0 50 e0 50 e0 d0 ff', tail);
    check('no errors on the page', errors.length === 0, errors.join('; '));
  } finally {
    await browser.close();
    server.close();
  }
  figure('browser test time', `${((Date.now() - started) / 1000).toFixed(1)} s`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL the browser test stopped: ${e.stack || e}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
