// page_figures.mjs — the page's figures, measured in Debian's chromium (headless, software
// rendering): what the folder weighs as a server sends it (plain and gzipped), the time from
// navigation to the first picture that is not black, the share of the main thread the page keeps
// busy standing in the menu with the music playing, and the audio latency from a speaker write on
// the game's clock to its sound leaving the browser.
//
// usage: node bench/web/page_figures.mjs --site DIR [--loads N] [--seconds S] [--chromium PATH]
// (needs `npm ci` in tests/web once, for playwright-core)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchChromium, options, serve, waitFor } from '../../tests/web/page_driver.mjs';

const o = options('page_figures', ['site']);
o.site = path.resolve(o.site);
const loads = Number(o.loads || 5);
const seconds = Number(o.seconds || 10);

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

for (const f of ['index.wasm', 'index.data', 'index.js', 'index.html']) {
  const bytes = fs.readFileSync(path.join(o.site, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`size ${f}: ${bytes.length} bytes, ${gz} gzipped`);
}

const browser = await launchChromium(o.chromium);
if (!browser) process.exit(1);
const server = await serve(o.site);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
try {
  // A fresh profile each time: nothing cached, no saved table.
  const firsts = [];
  for (let i = 0; i < loads; i++) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 860 } });
    const page = await context.newPage();
    await page.goto(url);
    await waitFor('the first picture', () => page.evaluate(() =>
      !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 20000);
    firsts.push(await page.evaluate(() => Module.webPage.firstPictureMillis));
    await context.close();
  }
  console.log(`navigation to first picture: median ${median(firsts).toFixed(0)} ms ` +
    `(${loads} loads, ${Math.min(...firsts).toFixed(0)} to ${Math.max(...firsts).toFixed(0)} ms)`);

  const context = await browser.newContext({ viewport: { width: 1000, height: 860 } });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForTimeout(4000);
  await page.keyboard.press('Space'); // skips the scroll and starts the sound; the menu waits
  await page.waitForTimeout(4000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const counts = () => page.evaluate(() => ({
    yields: Module._web_yields(), callbacks: Module.webAudio ? Module.webAudio.callbacks : 0,
    pictures: Module.webPage.pictures,
  }));
  const latencies = [];
  const c0 = await counts(), b0 = await busy(), t0 = Date.now();
  for (let i = 0; i < seconds * 4; i++) {
    await page.waitForTimeout(250);
    latencies.push(await page.evaluate(() => Module._web_audioLatencyMillis()));
  }
  const c1 = await counts(), b1 = await busy(), wall = (Date.now() - t0) / 1000;
  console.log(`main thread busy standing in the menu: ${(100 * (b1 - b0) / wall).toFixed(1)} % ` +
    `(${seconds} s; ${((c1.yields - c0.yields) / wall).toFixed(0)} turns given to the browser, ` +
    `${((c1.callbacks - c0.callbacks) / wall).toFixed(0)} audio callbacks and ` +
    `${((c1.pictures - c0.pictures) / wall).toFixed(1)} pictures a second)`);
  const audio = await page.evaluate(() => ({
    base: Module.webAudio.context.baseLatency, output: Module.webAudio.context.outputLatency,
    late: Module._web_audioLateWrites(),
  }));
  console.log(`audio latency, speaker write to output: median ${median(latencies).toFixed(1)} ms ` +
    `(${Math.min(...latencies).toFixed(1)} to ${Math.max(...latencies).toFixed(1)}; of it ` +
    `${(1000 * audio.base).toFixed(1)} ms the browser's buffer and ${(1000 * audio.output).toFixed(1)} ms ` +
    `the device's; ${audio.late} late writes)`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
