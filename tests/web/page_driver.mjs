// page_driver.mjs — what the browser test and the page's benchmark share: the built folder served
// on 127.0.0.1, and Debian's chromium (found on PATH) started headless through playwright-core,
// which never downloads a browser of its own.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const SkipStatus = 77; // ctest's "skipped"

// --name value pairs; the names in `needed` must be there.
export function options(tool, needed) {
  const o = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const need of needed) {
    if (!o[need]) {
      console.error(`${tool}: --${need} is needed`);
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

const mimeTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves the folder on a free loopback port; nothing outside it is sent. server.root may be
// changed to serve another folder on the same origin (a new build).
export function serve(root) {
  const server = http.createServer((request, response) => {
    const root = server.root;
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
  server.root = root;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// chromium from --chromium, $CHROMIUM or PATH, headless; null (after saying why) when
// playwright-core or chromium is missing.
export async function launchChromium(chromiumOption) {
  const executablePath = chromiumOption || process.env.CHROMIUM ||
    findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch {
    console.log('playwright-core is not installed (npm ci in tests/web)');
    return null;
  }
  if (!executablePath) {
    console.log('no chromium on PATH');
    return null;
  }
  // playwright passes --no-sandbox itself; these keep chromium off the network.
  return chromium.launch({
    executablePath, headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

export async function waitFor(what, condition, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await condition()) return true;
    await new Promise((r) => setTimeout(r, 20));
  }
  console.log(`(timed out after ${timeoutMs} ms waiting for ${what})`);
  return false;
}
