// The page's figures in Debian's headless chromium (make web-bench): what it transfers, from
// navigation to its first drawn frame on localhost, tap to sound, a step and a drawn frame of the
// busiest activity beside the desktop build's figures for the same screen and seed, and the
// page's memory.
//   node tests/web/bench.mjs WEB_DIR [DESKTOP_TIARA_BENCH]
// TIARA_BENCH_VERBOSE=1 adds every activity's figures and every tap's parts; TIARA_BENCH_ONLY=tap
// measures tap to sound alone (to compare two builds in turns).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { browserArgs, serve, openPage, openEntry, START, PLAY } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const desktopBench = path.resolve(process.argv[3] || path.join(here, '../../build/release/bench/tiara_bench'));
const verbose = !!process.env.TIARA_BENCH_VERBOSE;
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const VIEW = { width: 600, height: 800 };
const TAP_ROUNDS = 15;
const tapOnly = process.env.TIARA_BENCH_ONLY === 'tap';

// ---- transfer: every file the page loads, as served and as gzip -9 would send it
let total = 0, totalGz = 0;
const first = ['index.html', 'shell.js', 'assets-frame.js', 'tiara.js', 'tiara.worker.js', 'tiara.wasm', 'assets-frame.data'];
const packs = Object.keys(JSON.parse(fs.readFileSync(path.join(webDir, 'packs.json'))).packs).map((p) => `assets-${p}.data`);
for (const f of tapOnly ? [] : [...first, 'packs.json', ...packs]) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`transfer ${f.padEnd(18)} ${mb(bytes.length).padStart(10)}  gzip ${mb(gz).padStart(10)}`);
  if (first.includes(f)) { total += bytes.length; totalGz += gz; }
  if (f === 'assets-frame.data') console.log(`transfer before the title    ${mb(total).padStart(10)}  gzip ${mb(totalGz).padStart(10)}`);
}

// Watches the game's sound where it leaves the page (SDL's script processor): every buffer's
// margin (how long before its turn to play the game had filled it; below zero the browser played
// it unfilled, a crackle), and, once armed by a press, the first audible sample after it.
function installAudioProbe() {
  if (window.audioProbe) return;
  const sdl = window.Module.SDL2, ctx = sdl.audioContext, node = sdl.audio.scriptProcessorNode;
  const pass = node.onaudioprocess;
  const probe = window.audioProbe = {
    buffer: node.bufferSize, sampleRate: ctx.sampleRate, baseMs: ctx.baseLatency * 1000, outputMs: (ctx.outputLatency || 0) * 1000,
    buffers: 0, late: 0, minMarginMs: Infinity, silentSince: performance.now(), armed: false, down: 0, tap: null,
    reset() { this.buffers = 0; this.late = 0; this.minMarginMs = Infinity; },
  };
  addEventListener('pointerdown', (e) => { if (probe.armed) probe.down = e.timeStamp; }, { capture: true });
  // after the page's own listeners: the game has had the press
  addEventListener('mousedown', () => { if (probe.armed) probe.handled = performance.now(); });
  node.onaudioprocess = (e) => {
    pass(e);
    const now = performance.now();
    const marginMs = (e.playbackTime - ctx.currentTime) * 1000;
    probe.buffers++;
    if (marginMs < 0) probe.late++;
    probe.minMarginMs = Math.min(probe.minMarginMs, marginMs);
    const data = e.outputBuffer.getChannelData(0);
    let at = -1;
    for (let i = 0; i < data.length; i++) if (Math.abs(data[i]) > 1e-3) { at = i; break; }
    if (at < 0) return;
    if (probe.armed && probe.down) {
      // the pointer event, the buffer the game filled with the first audible sample, that
      // sample's turn in the page's output, then the browser's and the device's own latency
      const mixedMs = now - probe.down;
      const queuedMs = marginMs + (at / ctx.sampleRate) * 1000;
      const inputMs = probe.handled ? probe.handled - probe.down : NaN;
      probe.tap = { inputMs, mixedMs, queuedMs, pageMs: mixedMs + queuedMs, baseMs: ctx.baseLatency * 1000, outputMs: (ctx.outputLatency || 0) * 1000 };
      probe.armed = false;
    }
    probe.silentSince = now;
  };
}

// the desktop's figures for the screen the page found busiest: the same script and seed
function desktopFigures(script) {
  if (!fs.existsSync(desktopBench)) return { error: `no desktop build at ${desktopBench} (make release)` };
  const file = path.join(os.tmpdir(), `tiara-web-bench-${process.pid}.txt`);
  fs.writeFileSync(file, script);
  const env = { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' };
  const r = spawnSync(desktopBench, ['--web-twin-child', file, String(VIEW.width), String(VIEW.height)], { env, encoding: 'utf8', timeout: 300000 });
  fs.rmSync(file, { force: true });
  const m = /^twin (\S+) (\S+) (\S+) (.*)$/m.exec(r.stdout || '');
  if (!m) return { error: `the desktop's figures failed (${(r.stderr || '').trim().split('\n').pop() || r.status})` };
  return { stepMs: Number(m[1]), cpuMs: Number(m[2]), wallMs: Number(m[3]), what: m[4] };
}

// the renderer's and the GPU process's memory as Linux counts it: the workers are threads of the
// renderer, so their shared heap is in it once
function processMemory(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const kib = (key) => Number((new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(text) || [0, 0])[1]);
    return { rss: kib('Rss') * 1024, pss: kib('Pss') * 1024, private: (kib('Private_Clean') + kib('Private_Dirty')) * 1024 };
  } catch (e) {
    return null;
  }
}

// CPU of every thread of the page's renderer (the busiest one) and of the GPU process, where
// SwiftShader rasterises, per drawn frame between two readings
let cdp = null;
async function processCpu() {
  const info = cdp && await cdp.send('SystemInfo.getProcessInfo').catch(() => null);
  return info ? info.processInfo : [];
}
function cpuPerFrame(before, after, frames) {
  const delta = (type) => after.filter((p) => p.type === type).map((p) => p.cpuTime - ((before.find((b) => b.id === p.id) || { cpuTime: 0 }).cpuTime));
  const renderer = Math.max(0, ...delta('renderer')), gpu = delta('GPU').concat(delta('gpu')).reduce((a, b) => a + b, 0);
  return frames > 0 ? { rendererMs: renderer * 1000 / frames, gpuMs: gpu * 1000 / frames } : null;
}

const { server, url } = await serve(webDir);
// the bench's pages may start their sound without a gesture (the tap below still makes one)
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: [...browserArgs, '--autoplay-policy=no-user-gesture-required'], headless: true });
cdp = await browser.newBrowserCDPSession().catch(() => null);
try {
  // ---- navigation to the first drawn frame (median of 5, a fresh context each: nothing cached)
  const firsts = [];
  for (let i = 0; i < (tapOnly ? 0 : 5); i++) {
    const context = await browser.newContext({ viewport: VIEW });
    const page = await context.newPage();
    await page.goto(`${url}?seed=1&nosw&nofullscreen`);
    await page.waitForFunction(() => window.tiara && window.tiara.firstFrameMs, null, { timeout: 120000 });
    firsts.push(await page.evaluate(() => window.tiara.firstFrameMs));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  if (!tapOnly) console.log(`first frame: ${firsts[2].toFixed(0)} ms from navigation (median of 5: ${firsts.map((v) => v.toFixed(0)).join(', ')})`);

  // ---- tap to sound: a real click on the play button, again and again (back to the main screen
  // between, and silence before each), from the pointer event to its first audible sample
  {
    const context = await browser.newContext({ viewport: VIEW });
    const page = await context.newPage();
    await page.goto(`${url}?seed=1&nosw&nofullscreen`);
    await page.waitForFunction(() => window.tiara && window.tiara.ready, null, { timeout: 120000 });
    const click = async (x, y) => page.mouse.click(x * VIEW.width / 768, (1024 - y) * VIEW.height / 1024);
    const scene = async () => JSON.parse(await page.evaluate(() => window.tiara.dump())).scene;
    await page.waitForTimeout(2500);
    await click(166.36, 523.98);  // the music off: silence but for the effects
    await page.waitForTimeout(1000);
    await page.evaluate(installAudioProbe);
    const taps = [];
    for (let round = 0; round < TAP_ROUNDS; round++) {
      await page.waitForFunction(() => performance.now() - window.audioProbe.silentSince > 400, null, { timeout: 20000 });
      await page.evaluate(() => { Object.assign(window.audioProbe, { armed: true, down: 0, handled: 0, tap: null }); });
      await click(302, 343);
      await page.waitForFunction(() => window.audioProbe.tap || !window.audioProbe.armed, null, { timeout: 5000 }).catch(() => {});
      const tap = await page.evaluate(() => window.audioProbe.tap);
      if (tap) taps.push(tap); else console.log(`tap to sound: round ${round + 1} heard nothing`);
      if (verbose && tap) console.log(`tap ${round + 1}: ${JSON.stringify(Object.fromEntries(Object.entries(tap).map(([k, v]) => [k, +v.toFixed(1)])))}`);
      // back to the main screen for the next round
      await page.waitForTimeout(700);
      await page.keyboard.press('Escape');
      for (let i = 0; i < 50 && (await scene()) !== 'Mainscreen'; i++) await page.waitForTimeout(100);
      await page.waitForTimeout(1200);
    }
    const probe = await page.evaluate(() => ({ buffer: window.audioProbe.buffer, sampleRate: window.audioProbe.sampleRate }));
    if (taps.length > 0) {
      const m = (k) => median(taps.map((t) => t[k]));
      const pages = taps.map((t) => t.pageMs).sort((a, b) => a - b);
      const speaker = taps.map((t) => t.pageMs + t.baseMs + t.outputMs);
      console.log(`tap to sound: ${m('pageMs').toFixed(1)} ms from the pointer event to the first audible sample's turn in the page's output ` +
        `(median of ${taps.length}, ${pages[0].toFixed(1)} to ${pages[pages.length - 1].toFixed(1)}): ` +
        `${m('inputMs').toFixed(1)} ms until the game has the press, ${m('mixedMs').toFixed(1)} ms until it has mixed its sound, then ${m('queuedMs').toFixed(1)} ms queued in the page ` +
        `(script processor of ${probe.buffer} frames at ${probe.sampleRate} Hz)`);
      console.log(`tap to sound at the speaker: ${median(speaker).toFixed(1)} ms, adding the browser's base latency ${m('baseMs').toFixed(1)} ms ` +
        `and the device's output latency ${m('outputMs').toFixed(1)} ms (AudioContext.baseLatency, outputLatency)`);
    } else {
      console.log('tap to sound: no sound heard');
    }
    await context.close();
  }

  if (tapOnly) { await browser.close(); server.kill(); process.exit(0); }
  // ---- a step and a drawn frame of every activity, and whether the sound kept up meanwhile
  const context = await browser.newContext({ viewport: VIEW });
  const page = await openPage(context, url);
  await page.run(START + PLAY);
  const measure = async (page, n, turnsMs) => {
    // steps alone: the scripted steps draw nothing
    const t0 = await page.evaluate(() => performance.now());
    await page.run('wait 5\n');
    const stepMs = ((await page.evaluate(() => performance.now())) - t0) / 300;
    // drawn frames in the real loop: the main thread's time per turn that drew, and the sound's
    // buffers meanwhile (the sound opens after the loop's first step)
    await page.evaluate(() => window.tiara.hold(false));
    await page.waitForFunction(() => window.Module.SDL2 && window.Module.SDL2.audio && window.Module.SDL2.audio.scriptProcessorNode, null, { timeout: 10000 });
    await page.evaluate(installAudioProbe);
    await page.evaluate(() => window.audioProbe.reset());
    const cpuBefore = await processCpu();
    const frames = await page.evaluate((ms) => window.tiara.measureTurns(ms), turnsMs);
    const cpu = cpuPerFrame(cpuBefore, await processCpu(), frames.drawn);
    const audio = await page.evaluate(() => ({ buffers: audioProbe.buffers, late: audioProbe.late, minMarginMs: audioProbe.minMarginMs }));
    await page.evaluate(() => window.tiara.hold(true));
    return { n, stepMs, frames, audio, cpu };
  };
  let busiest = null;
  let late = 0, buffers = 0, minMarginMs = Infinity;
  for (let n = 1; n <= 28; n++) {
    await openEntry(page, n, (t) => page.run(t));
    const f = await measure(page, n, 1500);
    late += f.audio.late; buffers += f.audio.buffers; minMarginMs = Math.min(minMarginMs, f.audio.minMarginMs);
    if (verbose) console.log(`entry ${n}: step ${f.stepMs.toFixed(3)} ms, drawn frame ${f.frames.drawnMs.toFixed(2)} ms (${f.frames.drawn} of ${f.frames.turns} turns drew), sound buffers ${f.audio.late} late of ${f.audio.buffers}`);
    if (!busiest || f.frames.drawnMs > busiest.frames.drawnMs) busiest = f;
    await page.run('key back\nwait 2.0\n');
    if (JSON.parse(await page.evaluate(() => window.tiara.dump())).scene === 'Mainscreen') await page.run(PLAY);
  }
  console.log(`sound over every activity's real-time run: ${late} of ${buffers} buffers late (unfilled when their turn came), the closest ${minMarginMs.toFixed(1)} ms ahead`);

  // ---- memory: the game's heap, and the page as the browser and as Linux count it
  const memory = await page.evaluate(async () => {
    const heap = window.Module.HEAP8.buffer.byteLength;
    let measured = null;
    if (performance.measureUserAgentSpecificMemory) {
      try { measured = await performance.measureUserAgentSpecificMemory(); } catch (e) { measured = null; }
    }
    return { heap, measured: measured && { bytes: measured.bytes, breakdown: measured.breakdown.map((b) => ({ bytes: b.bytes, types: b.types, scopes: b.attribution.map((a) => a.scope) })) } };
  });
  {
    let line = `memory after every activity: the game's heap ${mb(memory.heap)}`;
    if (memory.measured) {
      // the browser counts the shared heap once in each context (the page and every picture
      // worker): here it counts once
      const contexts = memory.measured.breakdown.filter((b) => b.bytes >= memory.heap).length;
      const own = memory.measured.bytes - Math.max(0, contexts - 1) * memory.heap;
      line += `; the page ${mb(own)} as the browser counts it with the heap once (it counts it in ${contexts} contexts: ${mb(memory.measured.bytes)})`;
      if (verbose) for (const b of memory.measured.breakdown) if (b.bytes > 0) console.log(`  ${mb(b.bytes)} ${b.types.join('+')} ${b.scopes.join(',')}`);
    }
    const processes = await processCpu();
    if (processes.length > 0) {
      const of = (type) => processes.filter((p) => p.type === type).map((p) => processMemory(p.id)).filter(Boolean);
      // the page's renderer is the largest one (others are spare or empty)
      const renderer = of('renderer').sort((a, b) => b.pss - a.pss)[0];
      const gpu = of('GPU')[0] || of('gpu')[0];
      if (renderer) line += `; its renderer process ${mb(renderer.pss)} proportional (${mb(renderer.private)} private)`;
      if (gpu) line += `, the GPU process ${mb(gpu.pss)} proportional`;
    }
    console.log(line);
  }
  await context.close();

  // ---- the busiest activity on a page of its own, and the desktop's figures for it: the same
  // script (the page's taps to it) and seed
  {
    const context = await browser.newContext({ viewport: VIEW });
    const page = await openPage(context, url);
    let script = START + PLAY;
    await page.run(script);
    await openEntry(page, busiest.n, (t) => { script += t; return page.run(t); });
    const steps = [], framesMs = [], rendererMs = [], gpuMs = [];
    let f = null;
    for (let i = 0; i < 3; i++) {
      f = await measure(page, busiest.n, 3000);
      steps.push(f.stepMs);
      framesMs.push(f.frames.drawnMs);
      if (f.cpu) { rendererMs.push(f.cpu.rendererMs); gpuMs.push(f.cpu.gpuMs); }
    }
    const cpuText = rendererMs.length ? `; CPU per drawn frame: ${median(rendererMs).toFixed(2)} ms the page's renderer (every thread), ${median(gpuMs).toFixed(2)} ms the GPU process` : '';
    console.log(`busiest activity: menu entry ${busiest.n}: in the browser a step ${median(steps).toFixed(3)} ms, a drawn frame ${median(framesMs).toFixed(2)} ms of the page's main thread ` +
      `(medians of 3; ${f.frames.drawn} of ${f.frames.turns} turns drew; sound buffers ${f.audio.late} late of ${f.audio.buffers})${cpuText}`);
    const desktop = desktopFigures(script);
    if (desktop.error) console.log(`busiest activity on the desktop: ${desktop.error}`);
    else console.log(`busiest activity on the desktop (${desktop.what}, seed 1, ${VIEW.width}x${VIEW.height}): a step ${desktop.stepMs.toFixed(3)} ms, a drawn and presented frame ${desktop.wallMs.toFixed(2)} ms (${desktop.cpuMs.toFixed(2)} ms CPU of every thread, the rasteriser's included)`);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
