// offline_checks.mjs — the page installed and offline: its manifest (name, fullscreen, landscape,
// icons that are PNG files of the sizes it says), the service worker's cache named by the
// build's version and holding every file it lists, the game from a sub-path loaded again with
// the server stopped, and a new build's worker replacing the old cache.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { serve, waitFor } from './page_driver.mjs';
import { openTab } from './page_tabs.mjs';

function pngSize(bytes) {
  const png = bytes.length > 24 && bytes.toString('latin1', 1, 4) === 'PNG';
  return png ? `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}` : 'not a PNG';
}

// The worker's list and version, as the build wrote them into sw.js.
function workerOf(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const version = (text.match(/var Version = '([0-9a-f]+)'/) || [])[1];
  const files = JSON.parse(((text.match(/var Files = (\[.*\]);/) || [])[1] || '[]').replace(/'/g, '"'));
  return { version, files };
}

const cacheState = (page) => page.evaluate(async () => {
  const names = (await caches.keys()).filter((n) => n.startsWith('shiftfight-'));
  const held = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
  return { names, held, controlled: !!navigator.serviceWorker.controller };
});

export async function checkOffline({ check, browser, site }) {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const icons = manifest.icons.map((i) => `${i.sizes}:${pngSize(fs.readFileSync(path.join(site, i.src)))}`);
  check('the manifest names the game, fullscreen and landscape, with its icons',
    manifest.name === 'shiftfight' && manifest.display === 'fullscreen' &&
    manifest.orientation === 'landscape' && manifest.start_url.startsWith('./') &&
    icons.length >= 2 && icons.every((i) => i.split(':')[0] === i.split(':')[1]), icons.join(' '));

  // The site under a sub-path of its own, on a server that will be stopped.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'shiftfight-offline-'));
  const sub = path.join(root, 'games', 'shiftfight');
  fs.mkdirSync(sub, { recursive: true });
  for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(sub, f));
  const worker = workerOf(sub);
  const siteFiles = fs.readdirSync(site).filter((f) => f !== 'sw.js').sort();
  check('the worker lists every file of the site, under the build\'s version',
    !!worker.version && JSON.stringify(worker.files) === JSON.stringify(siteFiles),
    `version ${worker.version}; ${worker.files.join(' ')}`);
  let server = await serve(root);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/games/shiftfight/index.html`;
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  try {
    const tab = await openTab(context, url, 'off');
    const page = tab.page;
    await waitFor('the worker\'s cache', async () => {
      const c = await cacheState(page);
      return c.controlled && c.held === worker.files.length;
    }, 20000);
    const cached = await cacheState(page);
    check('the worker keeps the build\'s files in a cache named by its version',
      cached.names.length === 1 && cached.names[0] === `shiftfight-${worker.version}` &&
      cached.held === worker.files.length && cached.controlled, JSON.stringify(cached));

    server.closeAllConnections();
    await new Promise((r) => server.close(r));
    await page.reload();
    const offline = await waitFor('the game offline', () => page.evaluate(() =>
      !!(window.Module && Module.webPage && Module.webPage.firstPictureMillis)), 20000);
    check('with the server stopped the page loads again from a sub-path and the game starts',
      offline, `${url}`);

    // A new build on the same address: its worker's cache replaces the old one.
    const script = fs.readFileSync(path.join(sub, 'sw.js'), 'utf8');
    fs.writeFileSync(path.join(sub, 'sw.js'), script.replace(worker.version, `${worker.version}b`));
    server = await serve(root, port);
    await page.reload();
    await waitFor('the new build\'s cache', async () => {
      const c = await cacheState(page);
      return c.names.length === 1 && c.names[0] === `shiftfight-${worker.version}b`;
    }, 20000);
    const replaced = await cacheState(page);
    check('a new build\'s worker replaces the old cache', replaced.names.length === 1 &&
      replaced.names[0] === `shiftfight-${worker.version}b`, JSON.stringify(replaced.names));
    check('no errors on the offline tab', tab.errors.length === 0, tab.errors.join('; '));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
}
