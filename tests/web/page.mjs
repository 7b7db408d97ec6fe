// What the browser tests and the page's benchmarks share: the server, the browser's options,
// a page with the game's test hooks, a small PNG reader and the walk through the menu.
import { spawn } from 'node:child_process';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SEED = 1;

// ---- a tiny PNG reader (8-bit RGB/RGBA, no interlace: what the game writes)
export function readPng(buf) {
  let off = 8, w = 0, h = 0, type = 0;
  const idat = [];
  while (off < buf.length) {
    const len = buf.readUInt32BE(off);
    const kind = buf.toString('ascii', off + 4, off + 8);
    const data = buf.subarray(off + 8, off + 8 + len);
    if (kind === 'IHDR') { w = data.readUInt32BE(0); h = data.readUInt32BE(4); type = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    off += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(w * h * 4);
  const stride = w * bpp;
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p = 0;
      if (f === 1) p = a; else if (f === 2) p = b; else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) { const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c); p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < w; x++) {
      for (let k = 0; k < 3; k++) out[(y * w + x) * 4 + k] = line[x * bpp + k];
      out[(y * w + x) * 4 + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
    }
    prev = line;
  }
  return { w, h, rgba: out };
}
export const pixel = (img, x, yUp) => { const y = img.h - 1 - Math.round(yUp), i = (y * img.w + Math.round(x)) * 4; return [...img.rgba.subarray(i, i + 3)]; };
// the share of pixels where some channel differs by more than `channelTolerance`
export function differentShare(a, b, channelTolerance) {
  if (a.w !== b.w || a.h !== b.h) return 1;
  let n = 0;
  for (let i = 0; i < a.rgba.length; i += 4)
    for (let k = 0; k < 3; k++) if (Math.abs(a.rgba[i + k] - b.rgba[i + k]) > channelTolerance) { n++; break; }
  return n / (a.w * a.h);
}

// ---- the server and the browser
export async function serve(webDir) {
  const server = spawn('python3', [path.join(here, '../../host/web/serve.py'), webDir, '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => { text += d; const m = /(http:\/\/\S+\/)/.exec(text); if (m) resolve(m[1]); });
    server.on('exit', (code) => reject(new Error('the server ended: ' + code)));
  });
  return { server, url };
}

export const browserArgs = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
  '--disable-sync', '--no-first-run', '--disable-features=Translate,MediaRouter,OptimizationHints',
  '--metrics-recording-only', '--mute-audio'];

// sw: with the page's service worker (the tests' other pages go without, so every file comes
// from the server)
// (and fullscreen: the first touch asks for full screen, as for a child)
export async function openPage(context, url, { hold = true, query = '', sw = false, fullscreen = false } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${url}?seed=${SEED}${sw ? '' : '&nosw'}${fullscreen ? '' : '&nofullscreen'}${hold ? '&hold' : ''}${query}`);
  await page.waitForFunction(() => window.tiara && window.tiara.ready, null, { timeout: 120000 });
  page.errors = errors;
  page.run = (text) => page.evaluate((t) => window.tiara.run(t), text);
  page.dump = async () => JSON.parse(await page.evaluate(() => window.tiara.dump()));
  page.shot = async () => readPng(Buffer.from(await page.evaluate(() => Array.from(window.tiara.shot()))));
  page.outFile = async (name) => Buffer.from(await page.evaluate((n) => Array.from(window.Module.FS.readFile('/out/' + n)), name));
  return page;
}

export function findTag(node, tag) {
  if (node.tag === tag) return node;
  for (const c of node.children || []) { const f = findTag(c, tag); if (f) return f; }
  return null;
}
export function findType(node, type, out = []) {
  if (node.type === type) out.push(node);
  for (const c of node.children || []) findType(c, type, out);
  return out;
}
export const inside = (box, x, y) => x >= box[0] && x <= box[0] + box[2] && y >= box[1] && y <= box[1] + box[3];

// taps menu entry n by the centre of its dumped box, scrolling the list to the end that shows it;
// its files are fetched first (a script runs at once, with no time for the page to fetch them
// the way choosing the entry does)
export async function openEntry(page, n, run) {
  await page.evaluate((k) => window.tiara.fetchEntry(k), n);
  for (const scroll of ['', 'drag 384 300 384 900 0.4\nwait 1.0\n', 'drag 384 900 384 300 0.4\nwait 1.0\n']) {
    if (scroll) await run(scroll);
    const dump = await page.dump();
    const entry = findTag(dump.tree, 100 + n);
    const list = findType(dump.tree, 'ScrollView')[0];
    if (!entry || !list) continue;
    const x = entry.box[0] + entry.box[2] / 2, y = entry.box[1] + entry.box[3] / 2;
    if (!entry.inView || !inside(list.box, x, y)) continue;
    await run(`tap ${x.toFixed(1)} ${y.toFixed(1)}\nwait 1.2\nshot entry${n}\n`);
    return;
  }
  throw new Error(`entry ${n} not found in the menu`);
}

// the script every run below starts with, and the commands it then sends, kept to replay on the desktop
export const START = 'wait 1.5\n';
export const PLAY = 'tap 302 343\nwait 1.5\n';
// the page's viewport is wider than the 3:4 frame: bars of 100 px on either side
export const VIEW = { width: 800, height: 800 };
export const toPage = (x, y) => [100 + x * 600 / 768, (1024 - y) * 800 / 1024];
// the same in any viewport: the 3:4 frame as large as it fits, centred
export const toPageIn = ({ width, height }, x, y) => {
  const scale = Math.min(width / 768, height / 1024);
  return [(width - 768 * scale) / 2 + x * scale, (height - 1024 * scale) / 2 + (1024 - y) * scale];
};
// waits until the game's own clock has gone `seconds` on (the page may run slower than real time)
export const waitGame = async (page, seconds) => {
  const start = (await page.dump()).time;
  await waitFor(page, (d) => d.time >= start + seconds, `${seconds} s of game time`, 60000 + seconds * 10000);
};
export const waitFor = async (page, fn, what, ms = 15000) => {
  const until = Date.now() + ms;
  for (;;) {
    const dump = await page.dump();
    if (fn(dump)) return dump;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what + ' (scene ' + dump.scene + ')');
    await page.waitForTimeout(100);
  }
};

