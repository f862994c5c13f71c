// load_checks.mjs — how the page comes in, and what it says when it cannot: the bytes a server
// that does not compress sends, the scene files unpacked byte for byte, the progress bar on a
// slow line, and a clear word (never "Loading" for ever) without WebAssembly, with a download
// that fails or arrives broken, without Web Audio, without storage and without JavaScript; the
// sound through the AudioWorklet, and through the ScriptProcessorNode where worklets are missing.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchChromium, options, serve, waitFor } from './page_driver.mjs';

const MostWireBytes = 350 * 1024;
const SceneFiles = ['start1.slf', 'start2.slf', 'drn.slf', 'rck.slf', 'brg.slf', 'fin.slf'];
const viewport = { width: 1000, height: 860 };

const started = (page) => page.evaluate(() =>
  !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis));
const status = (page) => page.evaluate(() => document.getElementById('status').textContent);

// A fresh tab; before(page) runs ahead of the load (init scripts, routes).
async function openPage(browser, url, before, contextOptions = {}) {
  const context = await browser.newContext({ viewport, ...contextOptions });
  const page = await context.newPage();
  const errors = [], console = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => console.push(`${m.type()}: ${m.text()}`));
  if (before) await before(page, context);
  await page.goto(url);
  return { context, page, errors, console };
}

async function shoot(page, shots, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

// The load from the test's server (which never compresses), counted by the browser.
async function checkWireAndFiles(check, browser, url, data) {
  const { context, page, errors } = await openPage(browser, url, async (p, c) => {
    const cdp = await c.newCDPSession(p);
    await cdp.send('Network.enable');
    p.wire = { bytes: 0, names: [] };
    cdp.on('Network.loadingFinished', (e) => { p.wire.bytes += e.encodedDataLength; });
    cdp.on('Network.responseReceived', (e) => p.wire.names.push(path.basename(new URL(e.response.url).pathname)));
  });
  await waitFor('the first picture', () => started(page), 20000);
  await page.waitForTimeout(300);
  check('the page comes in at most 350 KB from a server that does not compress',
    page.wire.bytes > 0 && page.wire.bytes <= MostWireBytes,
    `${page.wire.bytes} bytes (${page.wire.names.join(', ')})`);
  const hashes = await page.evaluate((names) => Promise.all(names.map(async (n) => {
    const bytes = Module.FS.readFile('/game/' + n);
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  })), SceneFiles);
  const differ = SceneFiles.filter((n, i) =>
    crypto.createHash('sha256').update(fs.readFileSync(path.join(data, n))).digest('hex') !== hashes[i]);
  check('the six scene files unpacked in the page are the build\'s, byte for byte', differ.length === 0,
    differ.length ? `differ: ${differ.join(', ')}` : '');
  check('no errors on the load', errors.length === 0, errors.join('; '));
  await context.close();
}

// A 1.6 Mbit/s line: the bar moves and says how much has come.
async function checkSlowLine(check, browser, url, shots) {
  const { context, page } = await openPage(browser, url, async (p, c) => {
    const cdp = await c.newCDPSession(p);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 200000, uploadThroughput: 100000 });
  });
  const seen = [];
  let shot = false;
  const end = Date.now() + 30000;
  while (Date.now() < end && !(await started(page))) {
    const s = await page.evaluate(() => {
      const bar = document.getElementById('progress');
      return bar ? { value: bar.value, max: bar.max, shown: !bar.hidden && bar.offsetWidth > 0,
                     text: document.getElementById('status').textContent } : null;
    });
    if (s && s.shown && s.value > 0 && s.value < s.max) {
      seen.push(s);
      if (!shot && s.value > 0.3 * s.max) {
        shot = true;
        await shoot(page, shots, 'progress.png');
      }
    }
    await page.waitForTimeout(100);
  }
  const texts = [...new Set(seen.map((s) => s.text))];
  const counted = texts.every((t) => /^Loading the game: \d+ KB of \d+ KB/.test(t));
  const rising = seen.every((s, i) => i === 0 || s.value >= seen[i - 1].value);
  const ended = await started(page);
  check('on a slow line the bar shows the bytes coming in, then the game starts',
    seen.length >= 5 && texts.length >= 3 && counted && rising && ended,
    `${seen.length} samples in between, ${texts.length} texts (${texts.slice(0, 2).join(' / ')} …)` +
    `${ended ? '' : ', the game did not start'}`);
  await context.close();
}

const gzipOf = (bytes) => gzipSync(Buffer.from(bytes));
const u32 = (n) => {
  const b = Buffer.alloc(4);
  b.writeUInt32LE(n);
  return b;
};

// Each way the page cannot start, and the word it must show instead of "Loading".
const stops = [
  { name: 'without WebAssembly', shot: 'no-wasm.png', expect: /no WebAssembly/,
    before: (p) => p.addInitScript(() => { delete window.WebAssembly; }) },
  { name: 'without DecompressionStream', expect: /cannot unpack its files/,
    before: (p) => p.addInitScript(() => { delete window.DecompressionStream; }) },
  { name: 'when the scene files are missing (404)', expect: /could not download scenes\.pack\.gz \(HTTP 404\)/,
    before: (p) => p.route('**/scenes.pack.gz', (r) => r.fulfill({ status: 404, body: '' })) },
  { name: 'when the connection fails', expect: /could not download index\.wasm\.gz \(the connection failed\)/,
    before: (p) => p.route('**/index.wasm.gz', (r) => r.abort('connectionreset')) },
  { name: 'when the code is not gzip', expect: /index\.js\.gz is damaged/,
    before: (p) => p.route('**/index.js.gz', (r) => r.fulfill({ status: 200, body: 'not gzip at all' })) },
  { name: 'when the WebAssembly is broken', expect: /The game could not load/,
    before: (p) => p.route('**/index.wasm.gz', (r) => r.fulfill({ status: 200, body: gzipOf('\0asm broken') })) },
  { name: 'when the scene pack is cut short', expect: /scene pack is cut short/,
    before: (p) => p.route('**/scenes.pack.gz', (r) =>
      r.fulfill({ status: 200, body: gzipOf(Buffer.from('SFPK\x01\0\0\0\x06\0\0\0', 'latin1')) })) },
  { name: 'when the scene pack copies from outside', expect: /scene pack copies from outside/,
    before: (p) => p.route('**/scenes.pack.gz', (r) => r.fulfill({ status: 200, body: gzipOf(Buffer.concat([
      Buffer.from('SFPK', 'latin1'), u32(1), u32(1), Buffer.from('\x07fin.slf', 'latin1'), u32(16),
      u32(0), u32(9), u32(16)])) })) },
];

async function checkStops(check, browser, url, shots) {
  for (const c of stops) {
    const { context, page, errors } = await openPage(browser, url, c.before);
    await waitFor(c.name, async () => c.expect.test(await status(page)), 10000);
    await page.waitForTimeout(300);
    const text = await status(page);
    const barGone = await page.evaluate(() => {
      const bar = document.getElementById('progress');
      return !bar || bar.hidden;
    });
    if (c.shot) await shoot(page, shots, c.shot);
    check(`the page says why it cannot start ${c.name}`,
      c.expect.test(text) && barGone && !(await started(page)) && errors.length === 0,
      `"${text}"${barGone ? '' : ', the bar still shown'}${errors.length ? ', errors: ' + errors.join('; ') : ''}`);
    await context.close();
  }
}

// The game plays on where the browser lacks a piece, and says what is missing.
async function checkMissingPieces(check, browser, url, chromiumPath) {
  {
    const { context, page, errors } = await openPage(browser, url, (p) => p.addInitScript(() => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    }));
    await waitFor('the first picture', () => started(page), 20000);
    await page.waitForTimeout(4000);
    const before = await status(page);
    await page.keyboard.press('Space');
    await page.waitForTimeout(1500);
    const after = await status(page);
    const pictures = await page.evaluate(() => Module.webPage.pictures);
    check('without Web Audio the page says there is no sound, before and after a key, and plays on',
      /No sound/.test(before) && /No sound/.test(after) && !/Press a key/.test(before + after) &&
      pictures > 1 && errors.length === 0, `"${before}", then "${after}"; ${pictures} pictures` +
      (errors.length ? `; errors: ${errors.join('; ')}` : ''));
    await context.close();
  }
  {
    const { context, page, errors } = await openPage(browser, url, (p) => p.addInitScript(() => {
      const refuse = () => { throw new DOMException('The page may not keep anything', 'SecurityError'); };
      Object.defineProperty(window, 'localStorage', { get: refuse });
      indexedDB.open = refuse;
    }));
    await waitFor('the first picture', () => started(page), 20000);
    await page.waitForTimeout(500);
    const text = await status(page);
    check('with its storage refused the page says high scores and settings cannot be kept, and plays',
      /refuses the page its storage: high scores and settings cannot be kept/.test(text) &&
      errors.length === 0, `"${text}"${errors.length ? '; errors: ' + errors.join('; ') : ''}`);
    await context.close();
  }
  {
    // Scripts off as the player turns them off (a setting of the browser, not DevTools' switch,
    // under which <noscript> stays hidden): a browser of its own.
    const { chromium } = await import('playwright-core');
    const noScripts = await chromium.launch({ executablePath: chromiumPath, headless: true,
      args: ['--blink-settings=scriptEnabled=false', '--no-first-run', '--disable-background-networking'] });
    try {
      const page = await (await noScripts.newContext({ viewport })).newPage();
      await page.goto(url);
      const line = page.locator('#noscript');
      const shown = await line.isVisible();
      check('without JavaScript the page says it needs it', shown,
        shown ? `"${await line.textContent()}"` : 'no line shown');
    } finally {
      await noScripts.close();
    }
  }
}

// The sound through the worklet; through a ScriptProcessorNode where worklets are missing.
async function checkSoundPaths(check, browser, url) {
  for (const c of [
    { name: 'through an AudioWorklet', path: 'worklet', before: null },
    { name: 'through a ScriptProcessorNode where worklets are missing', path: 'script processor',
      before: (p) => p.addInitScript(() => { delete window.AudioWorkletNode; }) },
  ]) {
    const { context, page, errors, console } = await openPage(browser, url, c.before);
    await waitFor('the first picture', () => started(page), 20000);
    await page.waitForTimeout(3000);
    await page.keyboard.press('Space');
    await waitFor('the sound', () => page.evaluate(() =>
      !!(Module.webAudio && Module.webAudio.path && Module.webAudio.callbacks > 0)), 5000);
    const a0 = await page.evaluate(() => ({ path: Module.webAudio.path, frames: Module.webAudio.frames,
      at: performance.now() }));
    await page.waitForTimeout(1000);
    const a1 = await page.evaluate(() => ({ frames: Module.webAudio.frames, at: performance.now(),
      state: Module.webAudio.context.state, starved: Module.webAudio.starved || 0 }));
    const perSecond = Math.round((a1.frames - a0.frames) * 1000 / (a1.at - a0.at));
    // The deprecated node warns in the console; through the worklet nothing may.
    const warned = console.filter((t) => /ScriptProcessor/i.test(t));
    // 48,000 samples a second, whatever the blocks.
    check(`the sound plays ${c.name}`, a0.path === c.path && a1.state === 'running' &&
      perSecond > 40000 && perSecond < 56000 && errors.length === 0 &&
      (c.path !== 'worklet' || warned.length === 0),
      `${a0.path}, ${perSecond} samples in a second, ${a1.starved} frames starved, ` +
      `${warned.length ? 'warned: ' + warned[0] : 'no warning'}` +
      (errors.length ? `; errors: ${errors.join('; ')}` : ''));
    await context.close();
  }
}

// The built folder on a server of its own (the store's checks serve other builds on theirs);
// chromium: the browser's program (for a browser of its own without scripts).
export async function checkLoading({ check, browser, site, data, shots, chromium }) {
  const server = await serve(path.resolve(site));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  try {
    await checkWireAndFiles(check, browser, url, data);
    await checkSlowLine(check, browser, url, shots);
    await checkStops(check, browser, url, shots);
    await checkMissingPieces(check, browser, url, chromium || process.env.CHROMIUM || '/usr/bin/chromium');
    await checkSoundPaths(check, browser, url);
  } finally {
    server.close();
  }
}

// Alone: node load_checks.mjs --site DIR --data DIR [--shots DIR] [--chromium PATH]
if (import.meta.url === `file://${process.argv[1]}`) {
  const o = options('load_checks', ['site', 'data']);
  const browser = await launchChromium(o.chromium);
  if (!browser) process.exit(77);
  let passed = 0, failed = 0;
  const check = (name, ok, detail = '') => {
    if (ok) passed++;
    else failed++;
    console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  };
  try {
    await checkLoading({ check, browser, site: o.site, data: o.data, shots: o.shots, chromium: o.chromium });
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
