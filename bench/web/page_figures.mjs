// page_figures.mjs — the page's figures, each beside an empty page measured in the same run, in
// Debian's chromium (headless, software rendering), the built folder served by a plain static
// server that does not compress (python3 -m http.server):
// - bytes on the wire: every response body and header the page's load brings, as the browser
//   counted them (DevTools' encodedDataLength);
// - navigation to the first composited frame that shows the picture: a fresh browser each load,
//   the frames taken from the compositor (a DevTools screencast, each frame with the moment it
//   was drawn), the first whose picture area is not black; the empty page's first frame;
// - CPU of all the browser's processes (utime + stime of its whole process tree from /proc over
//   the same seconds), standing in the menu with the music playing and during a fight, beside
//   the empty page and the empty page playing a tone as the game's sound does (a median of
//   rounds, each in a fresh browser);
// - audio latency from a speaker write on the game's clock to its sound leaving the browser,
//   with the worklet's queue and the browser's and the device's buffers.
//
// usage: node bench/web/page_figures.mjs --site DIR [--loads N] [--seconds S] [--rounds R]
//        [--chromium PATH]
// (needs `npm ci` in tests/web once, for playwright-core, and python3)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { options, waitFor } from '../../tests/web/page_driver.mjs';
import { readPng } from '../../tests/web/png_read.mjs';

const o = options('page_figures', ['site']);
o.site = path.resolve(o.site);
const loads = Number(o.loads || 5);
const seconds = Number(o.seconds || 20);
const cpuRounds = Number(o.rounds || 3);
const chromiumPath = o.chromium || process.env.CHROMIUM || '/usr/bin/chromium';
const viewport = { width: 1000, height: 860 };
const launchArgs = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-quic',
  '--autoplay-policy=no-user-gesture-required'];

let chromium;
try {
  // From tests/web's node_modules, where `npm ci` put it.
  ({ chromium } = createRequire(new URL('../../tests/web/package.json', import.meta.url))('playwright-core'));
} catch {
  console.log('playwright-core is not installed (npm ci in tests/web)');
  process.exit(1);
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const range = (v) => `${Math.min(...v).toFixed(0)} to ${Math.max(...v).toFixed(0)}`;

// python3 -m http.server on a free port, serving dir; resolves with its base URL.
async function staticServer(dir) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/port (\d+)/);
      if (m) resolve(Number(m[1]));
    });
    child.once('exit', () => reject(new Error('python3 -m http.server did not start')));
  });
  child.stdout.resume();
  child.stderr.resume();
  return { url: `http://127.0.0.1:${port}/`, close: () => child.kill() };
}

// The empty page: a blank document of its own, served the same way.
const emptyDir = fs.mkdtempSync(path.join(os.tmpdir(), 'shiftfight-empty-'));
fs.writeFileSync(path.join(emptyDir, 'index.html'),
  '<!doctype html><html><head><meta charset="utf-8"><title>empty</title></head>' +
  '<body style="background:#246"></body></html>');
// The floor under the game's sound and pads: the empty page playing a square wave through an
// AudioWorklet with the game's context (latencyHint 0, 48 kHz: the smallest buffer, which the
// latency goal needs) and listening for pads as the game does. What a browser costs for that alone
// is the part of the game's figure the page cannot take away.
// With ?pictures=N it also shows a changing 320 x 200 picture N times a second, drawn at three
// times its size and shown at 960 x 720 as the game's page does at this viewport.
fs.writeFileSync(path.join(emptyDir, 'tone.html'), `<!doctype html>
<html><head><meta charset="utf-8"><title>tone</title></head>
<body style="background:#246"><script>
var source = 'class Tone extends AudioWorkletProcessor {' +
  '  constructor() { super(); this.n = 0; }' +
  '  process(inputs, outputs) {' +
  '    var out = outputs[0][0];' +
  '    for (var i = 0; i < out.length; i++) out[i] = ((this.n++ >> 6) & 1) ? 0.1 : -0.1;' +
  '    return true;' +
  '  }' +
  '}' +
  'registerProcessor("tone", Tone);';
window.addEventListener('gamepadconnected', function() {});
window.toneStarted = (async function() {
  var context = new AudioContext({latencyHint: 0, sampleRate: 48000});
  var url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  await context.audioWorklet.addModule(url);
  new AudioWorkletNode(context, 'tone', {numberOfInputs: 0, outputChannelCount: [1]})
    .connect(context.destination);
  await context.resume();
  return context.baseLatency;
})();
var perSecond = Number(new URLSearchParams(location.search).get('pictures') || 0);
if (perSecond) {
  var shown = document.createElement('canvas');
  shown.width = 960;
  shown.height = 600;
  shown.style.width = '960px';
  shown.style.height = '720px';
  document.body.appendChild(shown);
  var shownContext = shown.getContext('2d');
  var picture = document.createElement('canvas');
  picture.width = 320;
  picture.height = 200;
  var pictureContext = picture.getContext('2d');
  var image = new ImageData(320, 200), frame = 0;
  setInterval(function() {
    frame++;
    for (var i = 0; i < image.data.length; i += 4) {
      image.data[i] = (i + frame * 64) & 255;
      image.data[i + 1] = frame & 255;
      image.data[i + 3] = 255;
    }
    pictureContext.putImageData(image, 0, 0);
    shownContext.imageSmoothingEnabled = false;
    shownContext.drawImage(picture, 0, 0, 960, 600);
  }, 1000 / perSecond);
}
</script></body></html>
`);
const site = await staticServer(o.site);
const empty = await staticServer(emptyDir);

// ---- bytes on the wire ---------------------------------------------------------------------

async function wireBytes(browser, url, ready) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const bytes = new Map();
  cdp.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
  const names = new Map();
  cdp.on('Network.responseReceived', (e) => names.set(e.requestId, path.basename(new URL(e.response.url).pathname) || '/'));
  await page.goto(url);
  await ready(page);
  await page.waitForTimeout(500);
  await context.close();
  let total = 0;
  const each = [];
  for (const [id, n] of bytes) {
    total += n;
    each.push(`${names.get(id) || id} ${n}`);
  }
  return { total, each };
}

// ---- the first composited frame that shows the picture, in a fresh browser ------------------

// Whether a frame shows the game's picture in box: some of it lit and some of it black (a blank
// page before it is all white, the loading page's picture all black); with no box, whether it
// shows the empty page's colour.
function shows(frame, box) {
  const png = readPng(Buffer.from(frame, 'base64'));
  if (box === null) {
    const i = 4 * (Math.floor(png.height / 2) * png.width + Math.floor(png.width / 2));
    return Math.abs(png.rgba[i] - 0x22) < 8 && Math.abs(png.rgba[i + 1] - 0x44) < 8 &&
      Math.abs(png.rgba[i + 2] - 0x66) < 8;
  }
  let lit = 0, dark = 0, all = 0;
  for (let y = Math.floor(box.y); y < Math.min(png.height, box.y + box.h); y++) {
    for (let x = Math.floor(box.x); x < Math.min(png.width, box.x + box.w); x++) {
      const i = 4 * (y * png.width + x);
      const most = Math.max(png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]);
      all++;
      if (most > 40) lit++;
      else if (most < 16) dark++;
    }
  }
  return all > 0 && lit > 0.01 * all && dark > 0.01 * all;
}

// Milliseconds from navigation to the first screencast frame that shows the picture (or, with no
// box, the empty page), and when the game drew its first picture.
async function firstFrame(url, box, timeoutMs) {
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: launchArgs });
  try {
    const context = await browser.newContext({ viewport });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const frames = [];
    cdp.on('Page.screencastFrame', (e) => {
      frames.push({ at: e.metadata.timestamp * 1000, data: e.data });
      cdp.send('Page.screencastFrameAck', { sessionId: e.sessionId }).catch(() => {});
    });
    await cdp.send('Page.startScreencast', { format: 'png', everyNthFrame: 1 });
    await page.goto(url);
    const origin = await page.evaluate(() => performance.timeOrigin);
    let found = null;
    const end = Date.now() + timeoutMs;
    while (found === null && Date.now() < end) {
      await page.waitForTimeout(50);
      for (const f of frames.splice(0)) {
        if (f.at >= origin && (box === null || shows(f.data, box))) {
          found = f.at - origin;
          break;
        }
      }
    }
    const drawn = await page.evaluate(() => (window.Module && Module.webPage ? Module.webPage.firstPictureMillis : 0));
    return { frame: found, drawn };
  } finally {
    await browser.close();
  }
}

// ---- CPU of the browser's whole process tree ------------------------------------------------

function processTree(root) {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {}
  }
  let ticks = 0, count = 0;
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)?.ppid ?? 0) if (p === root) return true;
    return false;
  };
  for (const [pid, p] of parents) {
    if (inTree(pid)) {
      ticks += p.ticks;
      count++;
    }
  }
  return { ticks, count };
}

const TicksPerSecond = 100; // USER_HZ on Linux

async function cpuOver(rootPid, page, secondsOf) {
  const counts = () => page.evaluate(() => (window.Module && Module._web_yields ? {
    yields: Module._web_yields(), blocks: Module.webAudio ? Module.webAudio.callbacks || 0 : 0,
    pictures: Module.webPage.pictures,
  } : { yields: 0, blocks: 0, pictures: 0 }));
  const c0 = await counts(), p0 = processTree(rootPid), t0 = Date.now();
  await page.waitForTimeout(secondsOf * 1000);
  const c1 = await counts(), p1 = processTree(rootPid), wall = (Date.now() - t0) / 1000;
  return {
    percent: (100 * (p1.ticks - p0.ticks)) / TicksPerSecond / wall, processes: p1.count,
    yields: (c1.yields - c0.yields) / wall, blocks: (c1.blocks - c0.blocks) / wall,
    pictures: (c1.pictures - c0.pictures) / wall,
  };
}

const perSecond = (c) => `${c.processes} processes, ` +
  `${c.yields.toFixed(0)} turns given to the browser, ${c.blocks.toFixed(0)} audio blocks and ` +
  `${c.pictures.toFixed(1)} pictures a second`;

async function cpuRound() {
  const server = await chromium.launchServer({ executablePath: chromiumPath, headless: true, args: launchArgs });
  const root = server.process().pid;
  const browser = await chromium.connect(server.wsEndpoint());
  try {
    const context = await browser.newContext({ viewport });
    let page = await context.newPage();
    await page.goto(empty.url);
    await page.waitForTimeout(2000);
    const idle = await cpuOver(root, page, seconds);
    await page.close();
    page = await context.newPage();
    await page.goto(`${empty.url}tone.html`);
    const toneBuffer = await page.evaluate(() => window.toneStarted);
    await page.waitForTimeout(2000);
    const tone = await cpuOver(root, page, seconds);
    await page.close();
    page = await context.newPage();
    await page.goto(`${empty.url}tone.html?pictures=13`);
    await page.evaluate(() => window.toneStarted);
    await page.waitForTimeout(2000);
    const tonePictures = await cpuOver(root, page, seconds);
    await page.close();

    // The game without its trace (which costs the page more than the game does): into the menu
    // and the fight by the clock; the pictures a second show where it stands.
    page = await context.newPage();
    await page.goto(`${site.url}index.html`);
    await waitFor('the first picture', () => page.evaluate(() =>
      !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 30000);
    await page.waitForTimeout(4000);
    await page.keyboard.press('Space'); // skips the scroll and starts the sound; the menu waits
    await page.waitForTimeout(4000);
    const menu = await cpuOver(root, page, seconds);
    const latencies = [], behind = [];
    for (let i = 0; i < 20; i++) {
      await page.waitForTimeout(100);
      latencies.push(await page.evaluate(() => Module._web_audioLatencyMillis()));
      behind.push(await page.evaluate(() => Module._web_audioBehindMillis()));
    }
    const audio = await page.evaluate(() => {
      const a = Module.webAudio;
      return { path: a.path, base: a.context.baseLatency, output: a.context.outputLatency,
               starved: a.starved || 0,
               late: Module._web_audioLateWrites() };
    });

    await page.keyboard.press('Enter'); // the first opponent: the tip, then the fight
    await page.waitForTimeout(10000);
    await page.keyboard.down('Space'); // the hero guards: the fight goes on
    await page.waitForTimeout(1000);
    const fight = await cpuOver(root, page, seconds);
    return { idle, toneBuffer, tone, tonePictures, menu, latencies, behind, audio, fight };
  } finally {
    await browser.close();
    await server.close();
  }
}

// ---- the run ---------------------------------------------------------------------------------

try {
  for (const f of fs.readdirSync(o.site).sort()) {
    console.log(`file ${f}: ${fs.statSync(path.join(o.site, f)).size} bytes`);
  }
  const gameUrl = `${site.url}index.html?trace`;
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: launchArgs });
  const gameReady = (page) => waitFor('the first picture', () => page.evaluate(() =>
    !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 30000);
  const wire = await wireBytes(browser, gameUrl, gameReady);
  const wireEmpty = await wireBytes(browser, empty.url, async () => {});
  await browser.close();
  console.log(`bytes on the wire from python3 -m http.server: ${wire.total} (${(wire.total / 1024).toFixed(0)} KB; ` +
    `${wire.each.join(', ')}); the empty page ${wireEmpty.total}; goal at most 350 KB`);

  // Where the picture sits, for the frames.
  const probe = await chromium.launch({ executablePath: chromiumPath, headless: true, args: launchArgs });
  const probePage = await (await probe.newContext({ viewport })).newPage();
  await probePage.goto(gameUrl);
  await gameReady(probePage);
  const box = await probePage.evaluate(() => {
    const r = document.getElementById('display').getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  await probe.close();
  const game = [], drawn = [], blank = [];
  for (let i = 0; i < loads; i++) {
    const g = await firstFrame(gameUrl, box, 30000);
    if (g.frame !== null) game.push(g.frame);
    drawn.push(g.drawn);
    const e = await firstFrame(empty.url, null, 10000);
    if (e.frame !== null) blank.push(e.frame);
  }
  console.log(`navigation to the first composited frame showing the picture, fresh browser: median ` +
    `${median(game).toFixed(0)} ms (${game.length} of ${loads} loads, ${range(game)}; the game drew it at ` +
    `${median(drawn).toFixed(0)} ms); the empty page's first frame: median ${median(blank).toFixed(0)} ms ` +
    `(${range(blank)})`);

  // CPU: a fresh browser each round, one tab at a time; the machine's own noise (a shared host
  // moves these figures by a fifth from one minute to the next) is why each is a median.
  const rounds = [];
  for (let r = 0; r < cpuRounds; r++) rounds.push(await cpuRound());
  const line = (pick) => {
    const v = rounds.map(pick);
    return `median ${median(v).toFixed(2)} % of a core (${v.map((x) => x.toFixed(2)).join(', ')})`;
  };
  const last = rounds[rounds.length - 1];
  console.log(`CPU, all the browser's processes, ${cpuRounds} rounds of ${seconds} s, fresh browsers:`);
  console.log(`  the empty page: ${line((r) => r.idle.percent)}; ${perSecond(last.idle)}`);
  console.log(`  the empty page playing a tone through an AudioWorklet with the game's buffer ` +
    `(${(1000 * last.toneBuffer).toFixed(1)} ms) and listening for pads: ${line((r) => r.tone.percent)}`);
  console.log(`  standing in the menu: ${line((r) => r.menu.percent)}; ${perSecond(last.menu)}; above the tone ` +
    `page ${line((r) => r.menu.percent - r.tone.percent)}; goal under 3 %`);
  console.log(`  the tone page also showing a changing picture 13 times a second as the page does: ` +
    `${line((r) => r.tonePictures.percent)}`);
  console.log(`  during a fight: ${line((r) => r.fight.percent)}; ${perSecond(last.fight)}; above the tone ` +
    `page with pictures ${line((r) => r.fight.percent - r.tonePictures.percent)}; goal under 15 %`);
  const latencies = rounds.flatMap((r) => r.latencies);
  const audio = last.audio;
  console.log(`audio latency, speaker write to output: median ${median(latencies).toFixed(1)} ms ` +
    `(${Math.min(...latencies).toFixed(1)} to ${Math.max(...latencies).toFixed(1)}; through the ${audio.path}; ` +
    `of it ${median(rounds.flatMap((r) => r.behind)).toFixed(1)} ms the speaker's sample line behind the clock, ` +
    `the rest the worklet's queue when a block is made and the browser's and the device's buffers ` +
    `(${(1000 * audio.base).toFixed(1)} and ${(1000 * audio.output).toFixed(1)} ms); ` +
    `${audio.starved} frames starved, ${audio.late} late ` +
    `writes, in the last round's menu); goal under 50 ms; the empty page plays none`);
} finally {
  site.close();
  empty.close();
  fs.rmSync(emptyDir, { recursive: true, force: true });
}
