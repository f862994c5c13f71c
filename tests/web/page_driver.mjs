// page_driver.mjs — what the browser test and the page's benchmark share: the built folder served
// on 127.0.0.1, and Debian's chromium (found on PATH) started headless through playwright-core,
// which never downloads a browser of its own; or started headed on an Xvfb of its own, for what
// only a window shows (a tab hidden behind another).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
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
  '.data': 'application/octet-stream', '.png': 'image/png', '.css': 'text/css',
  '.webmanifest': 'application/manifest+json',
};

// Serves the folder on a free loopback port (or the one given); nothing outside it is sent.
// server.root may be changed to serve another folder on the same origin (a new build).
export function serve(root, port = 0) {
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
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// chromium from --chromium, $CHROMIUM or PATH, headless; null (after saying why) when
// playwright-core or chromium is missing.
const chromiumPath = (chromiumOption) => chromiumOption || process.env.CHROMIUM ||
  findOnPath(['chromium', 'chromium-browser', 'google-chrome']);

// playwright-core's chromium driver, or null after saying it is not installed.
async function playwrightChromium() {
  try {
    return (await import('playwright-core')).chromium;
  } catch {
    console.log('playwright-core is not installed (npm ci in tests/web)');
    return null;
  }
}

export async function launchChromium(chromiumOption) {
  const executablePath = chromiumPath(chromiumOption);
  const chromium = await playwrightChromium();
  if (!chromium) return null;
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

// Resolves with the first match of `pattern` in what the stream sends, or null after timeoutMs.
function readUntil(stream, pattern, timeoutMs) {
  return new Promise((resolve) => {
    let text = '';
    const timer = setTimeout(() => resolve(null), timeoutMs);
    stream.on('data', (data) => {
      text += data;
      const m = text.match(pattern);
      if (m) {
        clearTimeout(timer);
        resolve(m);
      }
    });
  });
}

// chromium in a window, as a player runs it: an Xvfb of its own (on a display number Xvfb finds
// free, or the one SHIFTFIGHT_XVFB_DISPLAY names, such as :66), a fresh profile, and playwright attached over the DevTools protocol. noDefaults keeps
// playwright from emulating focus in the browser's own context: with it every tab counts as
// shown, even one behind another. Returns { browser, context, close } or, after saying why, null.
export async function launchHeadedChromium(chromiumOption) {
  const executablePath = chromiumPath(chromiumOption);
  const xvfbPath = findOnPath(['Xvfb']);
  const chromium = await playwrightChromium();
  if (!chromium) return null;
  if (!executablePath || !xvfbPath) {
    console.log(executablePath ? 'no Xvfb on PATH (apt-get install xvfb)' : 'no chromium on PATH');
    return null;
  }
  const spawned = [];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'shiftfight-headed-'));
  const close = async () => {
    for (const child of spawned.reverse()) {
      if (child.exitCode === null && child.signalCode === null) {
        const gone = new Promise((r) => child.once('exit', r));
        const waited = (ms) => new Promise((r) => setTimeout(() => r('late'), ms));
        child.kill();
        // A chromium slow to go (a busy machine) still writes its profile: it is made to.
        if ((await Promise.race([gone, waited(5000)])) === 'late') {
          child.kill('SIGKILL');
          await Promise.race([gone, waited(5000)]);
        }
      }
    }
    // Its helper processes may still be writing there for a moment after it went: the profile
    // is removed again after a while, and one left in the temporary folder fails nothing.
    for (let attempt = 0; ; attempt++) {
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        break;
      } catch (e) {
        if (attempt === 4) {
          console.log(`left the headed chromium's profile ${profile}: ${e.message}`);
          break;
        }
        await new Promise((r) => setTimeout(r, 1000));
      }
    }
  };
  // A display number of the caller's keeps clear of other Xvfb servers started at the same time.
  const wanted = (process.env.SHIFTFIGHT_XVFB_DISPLAY || '').replace(/^:/, '');
  const xvfb = spawn(xvfbPath, [...(wanted ? [`:${wanted}`] : ['-displayfd', '3']), '-screen', '0',
    '1280x1024x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  spawned.push(xvfb);
  const display = wanted ? [wanted, wanted] : await readUntil(xvfb.stdio[3], /(\d+)\n/, 10000);
  // A display asked for by number is ready when its socket is there.
  for (let i = 0; wanted && i < 100 && !fs.existsSync(`/tmp/.X11-unix/X${wanted}`); i++) {
    await new Promise((r) => setTimeout(r, 100));
  }
  if (!display) {
    console.log('Xvfb did not start');
    await close();
    return null;
  }
  const args = ['--remote-debugging-port=0', `--user-data-dir=${profile}`, '--no-first-run',
    '--no-default-browser-check', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
    '--window-size=1000,900', 'about:blank'];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox'); // chromium refuses root otherwise
  const browserProcess = spawn(executablePath, args,
    { env: { ...process.env, DISPLAY: `:${display[1]}` }, stdio: ['ignore', 'ignore', 'pipe'] });
  spawned.push(browserProcess);
  const endpoint = await readUntil(browserProcess.stderr, /DevTools listening on (ws:\/\/\S+)/, 20000);
  browserProcess.stderr.resume();
  if (!endpoint) {
    console.log(`chromium did not start in a window on Xvfb :${display[1]}`);
    await close();
    return null;
  }
  let browser;
  try {
    browser = await chromium.connectOverCDP(endpoint[1], { noDefaults: true });
  } catch (e) {
    console.log(`playwright could not attach to the headed chromium: ${e.message}`);
    await close();
    return null;
  }
  return {
    browser, context: browser.contexts()[0],
    close: async () => {
      await browser.close().catch(() => {});
      await close();
    },
  };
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
