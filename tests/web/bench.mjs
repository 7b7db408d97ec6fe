// The page's figures in Debian's headless chromium (make web-bench): what it transfers, from
// navigation to its first drawn frame on localhost, a step and a drawn frame of the busiest
// activity, and the page's memory.
//   node tests/web/bench.mjs WEB_DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { browserArgs, serve, openPage, openEntry, START, PLAY } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

// ---- transfer: every file the page loads, as served and as gzip -9 would send it
let total = 0, totalGz = 0;
const first = ['index.html', 'shell.js', 'assets-frame.js', 'tiara.js', 'tiara.worker.js', 'tiara.wasm', 'assets-frame.data'];
for (const f of [...first, 'assets-rest.js', 'assets-rest.data']) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`transfer ${f.padEnd(18)} ${mb(bytes.length).padStart(10)}  gzip ${mb(gz).padStart(10)}`);
  if (first.includes(f)) { total += bytes.length; totalGz += gz; }
  if (f === 'assets-frame.data') console.log(`transfer before the title    ${mb(total).padStart(10)}  gzip ${mb(totalGz).padStart(10)}`);
}

const { server, url } = await serve(webDir);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: browserArgs, headless: true });
try {
  // ---- navigation to the first drawn frame (median of 5, a fresh context each: nothing cached)
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext({ viewport: { width: 600, height: 800 } });
    const page = await context.newPage();
    await page.goto(`${url}?seed=1&nosw&nofullscreen`);
    await page.waitForFunction(() => window.tiara && window.tiara.firstFrameMs, null, { timeout: 120000 });
    firsts.push(await page.evaluate(() => window.tiara.firstFrameMs));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame: ${firsts[2].toFixed(0)} ms from navigation (median of 5: ${firsts.map((v) => v.toFixed(0)).join(', ')})`);

  // ---- tap to sound: from the play button's pointer event to the moment its tap sound leaves
  // the page (the first audible samples' buffer, plus the audio system's own latency)
  {
    const context = await browser.newContext({ viewport: { width: 600, height: 800 } });
    const page = await context.newPage();
    await page.goto(`${url}?seed=1&nosw&nofullscreen`);
    await page.waitForFunction(() => window.tiara && window.tiara.ready, null, { timeout: 120000 });
    const click = async (x, y) => page.mouse.click(x * 600 / 768, (1024 - y) * 800 / 1024);
    await page.waitForTimeout(2500);
    await click(166.36, 523.98);  // the music off: silence but for the effects
    await page.waitForTimeout(2000);
    await page.evaluate(() => {
      const sdl = window.Module.SDL2, ctx = sdl.audioContext, node = sdl.audio.scriptProcessorNode;
      const pass = node.onaudioprocess;
      window.tapLatency = { armed: false, down: 0, heard: 0 };
      addEventListener('pointerdown', (e) => { window.tapLatency.down = e.timeStamp; window.tapLatency.armed = true; }, { capture: true });
      node.onaudioprocess = (e) => {
        pass(e);
        const t = window.tapLatency;
        if (!t.armed) return;
        const data = e.outputBuffer.getChannelData(0);
        for (let i = 0; i < data.length; i++) {
          if (Math.abs(data[i]) > 1e-3) {
            t.parts = { callbackMs: performance.now() - t.down, aheadMs: (e.playbackTime - ctx.currentTime) * 1000, baseMs: ctx.baseLatency * 1000, outputMs: (ctx.outputLatency || 0) * 1000, buffer: data.length, at: i };
            t.heard = performance.now() + ((e.playbackTime - ctx.currentTime) + ctx.baseLatency + (ctx.outputLatency || 0)) * 1000 + (i / ctx.sampleRate) * 1000;
            t.armed = false;
            return;
          }
        }
      };
    });
    await click(302, 343);
    await page.waitForTimeout(1000);
    const t = await page.evaluate(() => window.tapLatency);
    if (process.env.TIARA_BENCH_VERBOSE) console.log(JSON.stringify(t.parts));
    console.log(t.heard ? `tap to sound: ${(t.heard - t.down).toFixed(1)} ms (pointer event to the first audible sample leaving the page)` : 'tap to sound: no sound heard');
    await context.close();
  }

  // ---- a step and a drawn frame of every activity; the busiest one's figures
  const context = await browser.newContext({ viewport: { width: 600, height: 800 } });
  const page = await openPage(context, url);
  await page.run(START + PLAY);
  let busiest = { n: 0, frameMs: 0 };
  const figures = [];
  for (let n = 1; n <= 28; n++) {
    await openEntry(page, n, (t) => page.run(t));
    // steps alone: the scripted steps draw nothing
    const t0 = await page.evaluate(() => performance.now());
    await page.run('wait 5\n');
    const stepMs = ((await page.evaluate(() => performance.now())) - t0) / 300;
    // drawn frames in the real loop: the main thread's time per turn that drew
    const frameMs = await page.evaluate(() => window.tiara.measureTurns(1500));
    figures.push({ n, stepMs, frameMs });
    if (frameMs.drawnMs > busiest.frameMs) busiest = { n, frameMs: frameMs.drawnMs, stepMs, frames: frameMs };
    await page.evaluate(() => window.tiara.hold(true));
    await page.run('key back\nwait 2.0\n');
    if (JSON.parse(await page.evaluate(() => window.tiara.dump())).scene === 'Mainscreen') await page.run(PLAY);
  }
  if (process.env.TIARA_BENCH_VERBOSE) for (const f of figures) console.log(`entry ${f.n}: step ${f.stepMs.toFixed(3)} ms, drawn frame ${f.frameMs.drawnMs.toFixed(2)} ms (${f.frameMs.drawn} of ${f.frameMs.turns} turns drew)`);
  console.log(`busiest activity: menu entry ${busiest.n}: step ${busiest.stepMs.toFixed(3)} ms, drawn frame ${busiest.frameMs.toFixed(2)} ms of the page's main thread (${busiest.frames.drawn} of ${busiest.frames.turns} turns drew)`);

  // ---- memory: the game's heap and the whole page as the browser counts it
  const memory = await page.evaluate(async () => {
    const heap = window.Module.HEAP8.buffer.byteLength;
    let page = null;
    if (performance.measureUserAgentSpecificMemory) {
      try { page = (await performance.measureUserAgentSpecificMemory()).bytes; } catch (e) { page = null; }
    }
    return { heap, page };
  });
  console.log(`memory after every activity: game heap ${mb(memory.heap)}, page ${memory.page ? mb(memory.page) : 'not measurable'}`);
  await context.close();
} finally {
  await browser.close();
  server.kill();
}
