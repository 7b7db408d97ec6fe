// The game's page in Debian's chromium (headless, SwiftShader's WebGL), driven by playwright-core:
// the test hooks (window.tiara: the desktop's scripts, dumps and shots) and real pointer and key
// events. Prints one line per check and "N passed, N failed"; exits 1 on any failure.
//   node tests/web/run.mjs WEB_DIR [DESKTOP_TIARA]     (DESKTOP_TIARA: shots to compare with)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { SEED, readPng, pixel, differentShare, serve, browserArgs, openPage, findTag, openEntry, START, PLAY, VIEW, toPage, toPageIn, waitGame, waitFor } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const desktopTiara = process.argv[3] || '';
const only = process.env.TIARA_WEB_ONLY || '';
// SwiftShader (the browser's WebGL) and Mesa's llvmpipe (the desktop's headless GL) round
// blending and filtering differently: measured, up to 10 levels in a channel on up to 5 % of
// a first screen's pixels, beyond 8 levels on at most 0.002 %. A pixel counts as different
// past 8 levels in any channel; a shot may have 1 % of such pixels (a moved or missing picture
// is far more)
const CHANNEL_TOLERANCE = 8;
const PIXEL_SHARE_TOLERANCE = 0.01;

const results = [];
async function check(name, fn) {
  // TIARA_WEB_ONLY=TEXT runs the checks whose names hold TEXT (and the first, which opens the page)
  if (only && !name.includes(only) && results.length > 0) return;
  const t0 = Date.now();
  try {
    await fn();
    results.push([name, true]);
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    results.push([name, false]);
    console.log(`FAIL ${name}: ${e && e.stack || e}`);
  }
}
function expect(cond, what) { if (!cond) throw new Error(what); }

// what the browser tests need and make test provides where it can (exit 77: skipped)
function skipUnlessReady() {
  const missing = [];
  if (!fs.existsSync(path.join(webDir, 'tiara.wasm'))) missing.push(`the page (${webDir}: make web)`);
  if (!fs.existsSync('/usr/bin/chromium')) missing.push('chromium (scripts/install-deps --web)');
  if (!fs.existsSync(path.join(here, 'node_modules', 'playwright-core'))) missing.push('playwright-core (npm ci in tests/web)');
  if (missing.length > 0) {
    console.log('skipped: no ' + missing.join(', no '));
    process.exit(77);
  }
  // a page built before the game's code or art last changed would be compared with a newer
  // desktop build: make test builds it again first, a bare ctest does not
  const builtAt = (f) => fs.existsSync(path.join(webDir, f)) ? fs.statSync(path.join(webDir, f)).mtimeMs : 0;
  const newer = (dir, than) => fs.readdirSync(dir, { withFileTypes: true }).some((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? newer(p, than) : fs.statSync(p).mtimeMs > than + 1000;
  });
  const root = path.join(here, '..', '..');
  const stale = [['assets', builtAt('packs.json')], ...['Classes', 'engine', 'app', 'host'].map((d) => [d, builtAt('tiara.wasm')])]
    .filter(([d, than]) => newer(path.join(root, d), than)).map(([d]) => d);
  if (stale.length > 0) {
    console.log(`skipped: the page in ${webDir} is older than ${stale.join(', ')} (make web, or make test)`);
    process.exit(77);
  }
}

async function main() {
  skipUnlessReady();
  const { chromium } = await import('playwright-core');
  const { server, url } = await serve(webDir);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: browserArgs, headless: true });
  const context = await browser.newContext({ viewport: VIEW, acceptDownloads: true });
  let page;
  const played = [];  // the script of the first page, replayed on the desktop at the end
  const run = async (text) => { played.push(text); await page.run(text); };
  try {
    await check('the page loads with no console error', async () => {
      page = await openPage(context, url);
      await run(START);
      const dump = await page.dump();
      expect(dump.scene === 'Mainscreen', 'scene ' + dump.scene);
      expect(page.errors.length === 0, 'console errors: ' + page.errors.join(' | '));
    });
    if (!page) throw new Error('no page');

    await check('play opens the menu, every file of both screens in the frame\'s pack', async () => {
      await run(PLAY + 'drag 384 300 384 900 0.4\nwait 1.0\ndrag 384 900 384 300 0.4\nwait 1.0\n');
      const dump = await page.dump();
      expect(dump.scene === 'Levelscreen', 'scene ' + dump.scene);
      // a file the first screens want but the frame's pack lacks would be missing (it comes only
      // with an activity's packs); frame-assets.txt must name it
      const missing = dump.log.filter((l) => /missing|cannot|not found|no such/i.test(JSON.stringify(l)));
      expect(missing.length === 0, 'logged: ' + JSON.stringify(missing));
    });

    // pixels of the frame at design points, through the page's shot
    const colourAt = async (points) => { const img = await page.shot(); return points.map(([x, y]) => pixel(img, x, y)); };
    const far = (a, b) => a.some((v, k) => Math.abs(v - b[k]) > 40);
    const near = (a, b) => a.every((v, k) => Math.abs(v - b[k]) <= CHANNEL_TOLERANCE);
    // from the menu, or from an activity (back to the menu first)
    const freshEntry = async (n) => {
      if (!['Levelscreen', 'Mainscreen'].includes((await page.dump()).scene)) await run('key back\nwait 2.0\n');
      if ((await page.dump()).scene === 'Mainscreen') await run(PLAY);
      await openEntry(page, n, run);
    };
    await check('a stroke in the colouring book paints where the finger went, and the eraser takes it away', async () => {
      await freshEntry(4);
      const points = [[300, 500], [170, 500], [300, 650]];
      const [blank, blankLeft, untouched] = await colourAt(points);
      await run('drag 100 500 400 500 0.3\nwait 0.2\n');
      const [painted, paintedLeft, stillUntouched] = await colourAt(points);
      expect(far(painted, blank) && far(paintedLeft, blankLeft), `the stroke left ${painted} / ${paintedLeft} on ${blank}`);
      expect(near(stillUntouched, untouched), 'paint beyond the stroke');
      await run('tap 67.52 736.63\nwait 0.3\n' + [500, 485, 515].map((y) => `drag 100 ${y} 440 ${y} 0.3\n`).join('') + 'wait 0.2\n');
      const [erased, erasedLeft] = await colourAt(points);
      expect(near(erased, blank) && near(erasedLeft, blankLeft), `erased to ${erased} / ${erasedLeft}, the paper is ${blank}`);
    });
    // a device whose worker pool is busy: the colouring book's pictures decode on fewer threads
    // (one line in the log) instead of ending the page, and every one of them is there
    await check('pictures decode with every worker of the pool taken', async () => {
      await page.evaluate((k) => window.tiara.fetchEntry(k), 4);
      const result = await page.evaluate(() => window.Module.ccall('tiara_decode_without_workers', 'string', [], []));
      const [cached, asked] = result.split('/').map(Number);
      expect(asked > 0 && cached === asked, `cached ${result} of the colouring book's first pictures`);
      const lines = (await page.dump()).log.map((l) => JSON.stringify(l));
      expect(lines.some((l) => l.includes('no more threads to be had')), 'no line for the threads that could not start');
      expect(page.errors.length === 0, 'console errors: ' + page.errors.join(' | '));
    });
    await check('scratching reveals the picture along the path only', async () => {
      await freshEntry(10);
      const points = [[375, 500], [375, 700]];
      const [cover, elsewhere] = await colourAt(points);
      await run('drag 250 500 500 500 0.3\nwait 0.2\n');
      const [revealed, stillCovered] = await colourAt(points);
      expect(far(revealed, cover), `the path still shows ${revealed} (the cover was ${cover})`);
      expect(near(stillCovered, elsewhere), 'the cover went beyond the path');
    });

    await check('the cake takes bites only where the cake is', async () => {
      await freshEntry(14);
      // a flavour along the lower tier (the finger stays 20 left and 40 above the brush), then done
      const path = Array.from({ length: 15 }, (_, i) => `move ${300 + i * 10} 340\nwait 0.02\n`).join('');
      await run(`down 383 775\nwait 0.02\n${path}up 440 340\nwait 0.1\ntap 575 302.5\nwait 0.6\n`);
      // how many pixels of the 40 x 40 around a design point changed between two shots
      const around = (a, b, [x, y]) => {
        let n = 0;
        for (let dy = -20; dy < 20; dy++) for (let dx = -20; dx < 20; dx++)
          if (far(pixel(a, x + dx, y + dy), pixel(b, x + dx, y + dy)) || !near(pixel(a, x + dx, y + dy), pixel(b, x + dx, y + dy))) n++;
        return n;
      };
      const crunches = async () => (await page.dump()).audio.filter((c) => c.file === 'mom_eat.mp3').length;
      const bite = [303, 496.5];
      const before = await page.shot();
      const crunched = await crunches();
      await run('tap 100 600\nwait 0.3\n');
      const besideTapped = await page.shot();
      expect(around(before, besideTapped, bite) === 0 && (await crunches()) === crunched, 'a tap beside the cake bit it');
      await run(`tap ${bite[0]} ${bite[1]}\nwait 0.3\n`);
      const bitten = await page.shot();
      expect(around(besideTapped, bitten, bite) > 200, `the bite changed ${around(besideTapped, bitten, bite)} pixels around the tap`);
      expect((await crunches()) > crunched, 'no crunch');
    });

    await check('every menu entry opens its activity', async () => {
      const opened = [];
      // from where the checks before left the game (the main screen's back key would open the
      // desktop's exit dialog, which the page does not have)
      if (!['Levelscreen', 'Mainscreen'].includes((await page.dump()).scene)) await run('key back\nwait 2.0\n');
      if ((await page.dump()).scene === 'Mainscreen') await run(PLAY);
      for (let n = 1; n <= 28; n++) {
        await openEntry(page, n, run);
        const scene = (await page.dump()).scene;
        expect(scene !== 'Levelscreen' && scene !== 'Mainscreen' && scene !== '', `entry ${n}: scene ${scene}`);
        opened.push(scene);
        await run('key back\nwait 2.0\n');
        const back = (await page.dump()).scene;
        if (back === 'Mainscreen') await run(PLAY);
        expect(['Mainscreen', 'Levelscreen'].includes((await page.dump()).scene), `entry ${n}: back leads nowhere`);
      }
      expect(new Set(opened).size >= 20, 'activities: ' + opened.join(','));
    });

    if (desktopTiara && fs.existsSync(desktopTiara)) {
      await check('each entry\'s first screen matches the desktop\'s headless shot', async () => {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tiara-web-'));
        fs.writeFileSync(path.join(dir, 'play.txt'), played.join(''));
        const r = spawnSync(desktopTiara, ['--headless', '--seed', String(SEED), '--mute', '--data-dir', path.join(dir, 'data'),
          '--script', path.join(dir, 'play.txt'), '--out', path.join(dir, 'out')], { stdio: 'inherit', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
        expect(r.status === 0, 'desktop run status ' + r.status);
        const bad = [];
        for (let n = 1; n <= 28; n++) {
          const webBytes = await page.outFile(`entry${n}.png`);
          const web = readPng(webBytes);
          const desk = readPng(fs.readFileSync(path.join(dir, 'out', `entry${n}.png`)));
          // TIARA_WEB_KEEP=DIR keeps both shots of each entry to look at
          if (process.env.TIARA_WEB_KEEP) {
            fs.mkdirSync(process.env.TIARA_WEB_KEEP, { recursive: true });
            fs.writeFileSync(path.join(process.env.TIARA_WEB_KEEP, `entry${n}-web.png`), webBytes);
            fs.copyFileSync(path.join(dir, 'out', `entry${n}.png`), path.join(process.env.TIARA_WEB_KEEP, `entry${n}-desktop.png`));
          }
          const share = differentShare(web, desk, CHANNEL_TOLERANCE);
          if (share > PIXEL_SHARE_TOLERANCE) bad.push(`${n}: ${(share * 100).toFixed(2)} %`);
        }
        fs.rmSync(dir, { recursive: true, force: true });
        expect(bad.length === 0, 'entries differing: ' + bad.join(', '));
      });
    }
    await page.close();

    // ---- real pointer and key events on a page that runs in real time
    const live = await browser.newContext({ viewport: VIEW, acceptDownloads: true });
    let p2;
    await check('a press that starts in the bars beside the frame does nothing', async () => {
      p2 = await openPage(live, url, { hold: false });
      await waitFor(p2, (d) => d.scene === 'Mainscreen' && d.time > 2.2, 'the main screen');
      const [px, py] = toPage(302, 343);
      await p2.mouse.move(50, py);
      await p2.mouse.down();
      await p2.mouse.move(px, py, { steps: 5 });
      await p2.mouse.up();
      await waitGame(p2, 1.0);
      expect((await p2.dump()).scene === 'Mainscreen', 'the bars took the touch');
    });
    // ---- a press reaches the game as it happens: its sound does not wait for the next frame
    await check('a press is the game\'s at once: the title\'s sound starts before the next frame', async () => {
      const [x, y] = toPage(384, 818);
      const counts = await p2.evaluate(([clientX, clientY]) => {
        const titleSounds = () => JSON.parse(window.tiara.dump()).audio.filter((c) => c.call === 'playEffect' && c.file === 'Tital_sound.mp3').length;
        const at = { bubbles: true, cancelable: true, clientX, clientY, button: 0 };
        const before = titleSounds();
        // one task: no animation frame can come between the press and the count (the pointer
        // comes over the title first, as a real one does)
        const canvas = document.getElementById('canvas');
        canvas.dispatchEvent(new MouseEvent('mousemove', at));
        canvas.dispatchEvent(new MouseEvent('mousedown', { ...at, buttons: 1 }));
        const after = titleSounds();
        document.dispatchEvent(new MouseEvent('mouseup', at));
        return { before, after };
      }, [x, y]);
      expect(counts.after === counts.before + 1, `title sounds ${counts.before} before the press, ${counts.after} right after it`);
      await waitGame(p2, 0.5);
    });
    await check('a click on play opens the menu, and sound runs after that first touch', async () => {
      const [px, py] = toPage(302, 343);
      await p2.mouse.click(px, py);
      await waitFor(p2, (d) => d.scene === 'Levelscreen', 'the menu');
      const state = await p2.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext && window.Module.SDL2.audioContext.state);
      expect(state === 'running', 'audio context ' + state);
    });
    await check('Escape is the back key', async () => {
      await waitGame(p2, 1.5);
      await p2.keyboard.press('Escape');
      await waitFor(p2, (d) => d.scene === 'Mainscreen', 'the main screen');
    });
    await check('the frame is fitted again when the window turns to portrait', async () => {
      const portrait = { width: 500, height: 900 };
      await p2.setViewportSize(portrait);
      await waitGame(p2, 2.2);
      // above the frame now: nothing; on play where the refitted frame shows it: the menu
      await p2.mouse.click(portrait.width / 2, 40);
      await waitGame(p2, 0.5);
      expect((await p2.dump()).scene === 'Mainscreen', 'a press above the frame did something');
      await p2.mouse.click(...toPageIn(portrait, 302, 343));
      await waitFor(p2, (d) => d.scene === 'Levelscreen', 'the menu');
      await waitGame(p2, 1.5);
      await p2.keyboard.press('Backspace');
      await waitFor(p2, (d) => d.scene === 'Mainscreen', 'the main screen');
      await p2.setViewportSize(VIEW);
    });
    await check('the browser\'s back is the back key and stays on the page', async () => {
      await waitGame(p2, 2.2);
      const [px, py] = toPage(302, 343);
      await p2.mouse.click(px, py);
      await waitFor(p2, (d) => d.scene === 'Levelscreen', 'the menu');
      await waitGame(p2, 1.5);
      await p2.goBack();
      await waitFor(p2, (d) => d.scene === 'Mainscreen', 'the main screen');
      expect(p2.url().startsWith(url), 'left the page for ' + p2.url());
    });
    await check('a share offers a PNG download named like the desktop\'s copies', async () => {
      await p2.evaluate(() => window.tiara.hold(true));
      await p2.run('wait 2.5\n' + PLAY);
      await openEntry(p2, 17, (t) => p2.run(t));
      await p2.run('wait 1.2\ntap 64 977\nwait 1.2\n');
      const downloading = p2.waitForEvent('download', { timeout: 15000 });
      await p2.evaluate(() => window.tiara.hold(false));
      await p2.mouse.click(...toPage(412, 977));
      const download = await downloading;
      expect(/^Tiara-\d{8}-\d{6}\.png$/.test(download.suggestedFilename()), 'name ' + download.suggestedFilename());
      const png = readPng(fs.readFileSync(await download.path()));
      // the parent's copy, as on the desktop: cut to the picture, opaque throughout
      expect(png.w > 0 && png.w <= 768 && png.h > 0 && png.h <= 1024, `picture ${png.w} x ${png.h}`);
      let seeThrough = 0;
      for (let i = 3; i < png.rgba.length; i += 4) if (png.rgba[i] !== 255) ++seeThrough;
      expect(seeThrough === 0, `${seeThrough} pixels not opaque`);
    });
    await check('the settings file and the shared picture survive a reload', async () => {
      // the save reaches the browser's storage a moment after the file is written
      await waitGame(p2, 1.0);
      await p2.waitForTimeout(500);
      await p2.reload();
      await p2.waitForFunction(() => window.tiara && window.tiara.ready, null, { timeout: 120000 });
      const dump = await p2.dump();
      expect(JSON.stringify(dump.files).includes('settings.json'), 'files ' + JSON.stringify(dump.files));
      expect(JSON.stringify(dump.files).includes('Image_Save.png'), 'files ' + JSON.stringify(dump.files));
      expect(!JSON.stringify(dump.log).includes('no settings file yet'), 'the settings were not found again');
    });
    await check('the page loaded without console errors throughout', async () => {
      expect(p2.errors.length === 0, 'console errors: ' + p2.errors.join(' | '));
    });
    await live.close();

    // ---- each activity's files come when its entry is chosen, on a page running in real time
    // clicks menu entry n where the running menu shows it (the first rows: the list's top)
    const clickEntry = async (pg, n) => {
      const entry = findTag((await pg.dump()).tree, 100 + n);
      expect(entry && entry.inView, `entry ${n} is not in view`);
      await pg.mouse.click(...toPage(entry.box[0] + entry.box[2] / 2, entry.box[1] + entry.box[3] / 2));
    };
    const toMenu = async (pg) => {
      if ((await pg.dump()).scene === 'Mainscreen') await pg.mouse.click(...toPage(302, 343));
      await waitFor(pg, (d) => d.scene === 'Levelscreen', 'the menu');
      // the first menu glides to the top and answers after it (0.65 s)
      await waitGame(pg, 1.0);
    };
    const packsAsked = (urls) => urls.map((u) => (/assets-([\w-]+)\.data/.exec(u) || [])[1]).filter(Boolean);
    const couldNotLoad = (dump) => dump.log.filter((l) => JSON.stringify(l).includes('could not be loaded'));
    const BEADS = 610;
    const live2 = await browser.newContext({ viewport: VIEW });
    let p5;
    await check('an entry opens once its files are in, fetched when it is chosen', async () => {
      p5 = await openPage(live2, url, { hold: false });
      const urls = [];
      p5.on('request', (r) => urls.push(r.url()));
      await waitFor(p5, (d) => d.scene === 'Mainscreen' && d.time > 2.2, 'the main screen');
      await toMenu(p5);
      expect(packsAsked(urls).length === 0, 'packs fetched before any choice: ' + packsAsked(urls));
      await clickEntry(p5, 7);
      await waitFor(p5, (d) => d.scene === 'Memory_View', 'the memory cards', 30000);
      const asked = packsAsked(urls);
      expect(asked.includes('shared') && asked.includes('Memory_View') && asked.length === 2, 'packs fetched: ' + asked);
    });
    await check('a slow pack shows the loading beads on the menu, then its activity opens', async () => {
      await p5.keyboard.press('Escape');
      await waitFor(p5, (d) => d.scene === 'Levelscreen', 'the menu');
      await waitGame(p5, 1.0);
      let release;
      const held = new Promise((r) => { release = r; });
      await p5.route(/assets-Puzzle\.data/, async (route) => { await held; await route.continue(); });
      await clickEntry(p5, 9);
      const waiting = await waitFor(p5, (d) => findTag(d.tree, BEADS), 'the loading beads');
      expect(waiting.scene === 'Levelscreen', 'scene ' + waiting.scene);
      await waitGame(p5, 1.0);
      expect((await p5.dump()).scene === 'Levelscreen', 'opened before its files came');
      release();
      await waitFor(p5, (d) => d.scene === 'Puzzle', 'the jigsaw', 30000);
      await p5.unroute(/assets-Puzzle\.data/);
    });
    await check('a pack that cannot come leaves the child on the menu, ready for another entry', async () => {
      await p5.keyboard.press('Escape');
      await waitFor(p5, (d) => d.scene === 'Levelscreen', 'the menu');
      await waitGame(p5, 1.0);
      await p5.route(/assets-Surprise\.data/, (route) => route.fulfill({ status: 404, body: 'gone' }));
      await clickEntry(p5, 5);
      await waitGame(p5, 1.5);
      const dump = await p5.dump();
      expect(dump.scene === 'Levelscreen' && !findTag(dump.tree, BEADS), 'scene ' + dump.scene);
      expect(couldNotLoad(dump).length === 1, 'logged: ' + JSON.stringify(couldNotLoad(dump)));
      // the menu answers again: an entry whose files came before opens at once
      await clickEntry(p5, 7);
      await waitFor(p5, (d) => d.scene === 'Memory_View', 'the memory cards');
      // the browser's own line for the 404 aside, nothing went wrong on the page
      const thrown = p5.errors.filter((e) => !/Failed to load resource/.test(e));
      expect(thrown.length === 0, 'console errors: ' + thrown.join(' | '));
    });
    await live2.close();

    await check('offline, an activity opened before opens and plays again; one never opened leaves the child on the menu', async () => {
      // a server of its own, to go away: the page's service worker then answers alone
      const own = await serve(webDir);
      const ctx = await browser.newContext({ viewport: VIEW });
      try {
        let p6 = await openPage(ctx, own.url, { hold: false, sw: true });
        await p6.evaluate(() => navigator.serviceWorker.ready);
        await p6.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
        await waitFor(p6, (d) => d.scene === 'Mainscreen' && d.time > 2.2, 'the main screen');
        await toMenu(p6);
        await clickEntry(p6, 4);
        await waitFor(p6, (d) => d.scene === 'Color_book', 'the colouring book', 30000);
        own.server.kill();
        await new Promise((r) => own.server.once('exit', r));
        await p6.reload();
        await p6.waitForFunction(() => window.tiara && window.tiara.ready, null, { timeout: 120000 });
        await waitFor(p6, (d) => d.scene === 'Mainscreen' && d.time > 2.2, 'the main screen offline');
        await toMenu(p6);
        await clickEntry(p6, 4);
        await waitFor(p6, (d) => d.scene === 'Color_book', 'the colouring book offline', 30000);
        // it plays: a stroke paints
        await waitGame(p6, 1.5);
        const before = await p6.shot();
        const [fx, fy] = toPage(100, 500), [tx, ty] = toPage(400, 500);
        await p6.mouse.move(fx, fy);
        await p6.mouse.down();
        await p6.mouse.move(tx, ty, { steps: 12 });
        await p6.mouse.up();
        await waitGame(p6, 0.3);
        const after = await p6.shot();
        expect(differentShare(before, after, 40) > 0.002, 'the stroke painted nothing offline');
        await p6.keyboard.press('Escape');
        await waitFor(p6, (d) => d.scene === 'Levelscreen', 'the menu');
        await waitGame(p6, 1.0);
        await clickEntry(p6, 9);
        await waitGame(p6, 2.0);
        const dump = await p6.dump();
        expect(dump.scene === 'Levelscreen' && !findTag(dump.tree, BEADS), 'scene ' + dump.scene);
        expect(couldNotLoad(dump).length === 1, 'logged: ' + JSON.stringify(couldNotLoad(dump)));
        const thrown = p6.errors.filter((e) => !/Failed to load resource|net::ERR/.test(e));
        expect(thrown.length === 0, 'page errors: ' + thrown.join(' | '));
      } finally {
        await ctx.close();
        own.server.kill();
      }
    });

    await check('the first touch on the main screen asks for full screen, and the button toggles it', async () => {
      const ctx = await browser.newContext({ viewport: VIEW });
      const p7 = await openPage(ctx, url, { hold: false, fullscreen: true });
      await waitFor(p7, (d) => d.scene === 'Mainscreen' && d.time > 2.2, 'the main screen');
      const full = () => p7.evaluate(() => document.fullscreenElement !== null);
      expect(await p7.evaluate(() => document.fullscreenEnabled && !document.getElementById('fullscreen').hidden), 'no full-screen button');
      expect(!(await full()), 'full screen before any touch');
      // a touch beside play: the title stays, the page goes full screen
      await p7.mouse.click(...toPage(600, 100));
      await p7.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
      await p7.click('#fullscreen');
      await p7.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
      await p7.click('#fullscreen');
      await p7.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
      expect((await p7.dump()).scene === 'Mainscreen', 'the button\'s press reached the game');
      await ctx.close();
    });

    await check('a high-density screen gets the frame at its own pixel ratio', async () => {
      const dense = await browser.newContext({ viewport: { width: 600, height: 800 }, deviceScaleFactor: 2 });
      const p4 = await openPage(dense, url);
      const size = await p4.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
      expect(size[0] === 1200 && size[1] === 1600, 'canvas ' + size.join(' x '));
      await dense.close();
    });
    await check('an address whose seed is not a number still plays, and says so', async () => {
      const other = await browser.newContext({ viewport: VIEW });
      const p5 = await other.newPage();
      const errors = [];
      p5.on('pageerror', (e) => errors.push(String(e)));
      await p5.goto(`${url}?seed=abc&nosw&nofullscreen`);
      await p5.waitForFunction(() => window.tiara && window.tiara.ready, null, { timeout: 120000 });
      const dump = JSON.parse(await p5.evaluate(() => window.tiara.dump()));
      expect(dump.log.some((l) => JSON.stringify(l).includes('ignoring its options')), 'no line for the options');
      expect(errors.length === 0, 'page errors: ' + errors.join(' | '));
      await other.close();
    });
    await check('with its storage refused the game still plays, and says so once', async () => {
      const refused = await browser.newContext({ viewport: VIEW });
      await refused.addInitScript(() => Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('blocked', 'SecurityError'); } }));
      const p3 = await openPage(refused, url);
      await p3.run(START + PLAY);
      const dump = await p3.dump();
      expect(dump.scene === 'Levelscreen', 'scene ' + dump.scene);
      const lines = dump.log.filter((l) => String(l.message || l).includes('storage:'));
      expect(lines.length === 1, 'storage lines: ' + JSON.stringify(lines));
      await refused.close();
    });
  } finally {
    await browser.close();
    server.kill();
  }
  const passed = results.filter((r) => r[1]).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exit(results.length > 0 && passed === results.length ? 0 : 1);
}

main().catch((e) => { console.log('FAIL the browser tests could not run: ' + (e && e.stack || e)); console.log('0 passed, 1 failed'); process.exit(1); });
