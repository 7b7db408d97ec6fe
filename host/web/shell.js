// The page around the game: loading progress, storage, the back gesture, full screen, sound
// after the first touch, pictures offered for sharing, and the hooks tests drive it through.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const loading = document.getElementById('loading');
  const fullscreenButton = document.getElementById('fullscreen');
  const params = new URLSearchParams(location.search);

  // the address may fix the random seed and silence the game; the game checks the values
  const args = [];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('mute')) args.push('--mute');

  const Module = window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // file_packager's download reports "Downloading data... (loaded/total)"
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
    },
    preRun: [mountStorage],
    // tests start the game held: only their scripts move it
    tiaraHold: params.has('hold'),
    tiaraStarted,
    tiaraFirstFrame: (ms) => { window.tiara.firstFrameMs = ms; },
    tiaraSyncStorage: syncStorage,
    tiaraOfferPicture: offerPicture,
  };

  // ---- sound: the page makes the audio context the game's mixer plays into (SDL takes the one
  // it finds), asking for the shortest way to the speaker the device has: a latency below what
  // 'interactive' gives gets the device's smallest buffer (headless chromium: 3 ms of base and
  // 8 of output latency instead of 10 and 32)
  if (!params.has('mute')) {
    const Context = window.AudioContext || window.webkitAudioContext;
    for (const latencyHint of [0, 'interactive']) {
      try {
        if (Context) Module.SDL2 = { audioContext: new Context({ latencyHint }) };
        break;
      } catch (e) { /* a browser that takes no number; else SDL makes its own, or the game plays silently */ }
    }
  }

  // ---- storage: the writable folder lives in IndexedDB; refused, the game plays from memory
  function mountStorage() {
    const FS = Module.FS;
    Module.ENV.TIARA_ASSETS = '/assets';
    FS.mkdir('/data');
    FS.mkdir('/out');
    try {
      FS.mount(Module.IDBFS, {}, '/data');
    } catch (e) {
      Module.tiaraStorageRefused = String(e && e.message || e);
      return;
    }
    Module.addRunDependency('tiara-storage');
    let done = false;
    const finish = (err) => {
      if (done) return;
      done = true;
      if (err) Module.tiaraStorageRefused = String(err && err.message || err);
      Module.removeRunDependency('tiara-storage');
    };
    try {
      FS.syncfs(true, finish);
    } catch (e) {
      finish(e);
    }
    // a storage that never answers (some private modes) must not hold the game back
    setTimeout(() => finish(new Error('the storage did not answer')), 3000);
  }

  let syncing = false, syncAgain = false, syncFailed = false;
  function syncStorage() {
    if (Module.tiaraStorageRefused) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err && !syncFailed) {
        syncFailed = true;
        Module.ccall('tiara_log', null, ['string'], ['storage: the browser did not keep the last save (' + (err.message || err) + ')']);
      }
      if (syncAgain) { syncAgain = false; syncStorage(); }
    });
  }

  // ---- the activities' files: a pack per activity and one they all share, fetched when the game
  // asks (an entry is chosen) and written under /assets. The service worker keeps each pack the
  // page has fetched, so an activity opened once opens offline too
  const PACK_STALL_MS = 15000;
  const READY = 0, LOADING = 1, FAILED = 2;
  let packIndex = null, indexFailed = false, indexLoading = null;
  const packs = {};  // name -> { state, loaded, size }
  const asked = new Set();  // groups asked for before the list came
  function loadIndex() {
    if (packIndex || indexLoading) return;
    indexFailed = false;
    // a list that never comes must not keep the menu waiting on its beads
    const abort = new AbortController();
    const stall = setTimeout(() => abort.abort(), PACK_STALL_MS);
    indexLoading = fetch('packs.json', { cache: 'no-cache', signal: abort.signal })
      .then((r) => { if (!r.ok) throw new Error('HTTP ' + r.status); return r.json(); })
      .then((index) => {
        packIndex = index;
        for (const group of asked) Module.tiaraPacks.request(group);
        asked.clear();
      })
      .catch((e) => { indexFailed = true; console.log('page: no list of the activities\' files (' + (e.message || e) + ')'); })
      .finally(() => { clearTimeout(stall); indexLoading = null; });
  }
  // the packs a group (an activity) needs: the shared one, its own and those it shares with
  // another activity ("BoxPuzzle-Scracht_view")
  function packsOf(group) {
    if (!packIndex) return [];
    return Object.keys(packIndex.packs).filter((p) => p === packIndex.shared || p.split('-').includes(group));
  }
  async function fetchPack(name) {
    const info = packIndex.packs[name];
    const pack = packs[name] = { state: LOADING, loaded: 0, size: info.size };
    const abort = new AbortController();
    let stall = setTimeout(() => abort.abort(), PACK_STALL_MS);
    try {
      // the hash in the address: a new build's pack is never an old one from the browser's cache
      const response = await fetch(`assets-${name}.data?v=${info.sha256.slice(0, 16)}`, { signal: abort.signal });
      if (!response.ok) throw new Error('HTTP ' + response.status);
      const bytes = new Uint8Array(info.size);
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (pack.loaded + value.length > info.size) throw new Error('longer than its list says');
        bytes.set(value, pack.loaded);
        pack.loaded += value.length;
        clearTimeout(stall);
        stall = setTimeout(() => abort.abort(), PACK_STALL_MS);
      }
      if (pack.loaded !== info.size) throw new Error(`cut short (${pack.loaded} of ${info.size} bytes)`);
      const FS = Module.FS;
      for (const [path, start, end] of info.files) {
        const slash = path.lastIndexOf('/');
        if (slash > 0) FS.createPath('/assets', path.slice(0, slash), true, true);
        FS.writeFile('/assets/' + path, bytes.subarray(start, end));
      }
      pack.state = READY;
    } catch (e) {
      pack.state = FAILED;
      console.log(`page: the pack ${name} did not come (${abort.signal.aborted ? 'nothing came for a while' : e.message || e})`);
    } finally {
      clearTimeout(stall);
    }
  }
  Module.tiaraPacks = {
    request(group) {
      if (!packIndex) { asked.add(group); loadIndex(); return; }
      for (const name of packsOf(group)) {
        const pack = packs[name];
        if (!pack || pack.state === FAILED) fetchPack(name);
      }
    },
    state(group) {
      if (!packIndex) return indexFailed && !indexLoading ? FAILED : LOADING;
      const states = packsOf(group).map((name) => packs[name] ? packs[name].state : LOADING);
      if (states.includes(FAILED)) return FAILED;
      return states.every((s) => s === READY) ? READY : LOADING;
    },
    progress(group) {
      let loaded = 0, size = 0;
      for (const name of packsOf(group)) {
        size += packIndex.packs[name].size;
        loaded += packs[name] ? packs[name].loaded : 0;
      }
      return size > 0 ? loaded / size : 0;
    },
  };

  // ---- once the game runs
  function tiaraStarted() {
    loading.remove();
    canvas.focus();
    window.tiara.started = true;
    window.tiara.ready = true;
    loadIndex();
    if (document.fullscreenEnabled) fullscreenButton.hidden = false;
    // a history entry of our own: the browser's back (or Android's back gesture) is the game's
    // back key, and leaves the page on none of its screens
    history.replaceState({ tiara: 'base' }, '');
    history.pushState({ tiara: 'game' }, '');
    addEventListener('popstate', () => {
      history.pushState({ tiara: 'game' }, '');
      Module._tiara_back();
    });
  }

  // ---- input as it happens: by the time a press or a lift bubbles up to the window, SDL's own
  // handlers (on the canvas and the document) have queued it, and the game takes it at once,
  // between two steps, so a tap's sound need not wait for the next frame. Moves come aligned to
  // the frames anyway.
  for (const type of ['mousedown', 'mouseup', 'touchstart', 'touchend', 'touchcancel']) {
    addEventListener(type, () => { if (window.tiara.started) Module._tiara_input(); });
  }

  // ---- sound starts with a gesture: a touch counts for the browser only once it lifts (a
  // mouse's or a key's as it goes down), so every one tries until the sound runs
  function resumeSound() {
    const sdl = Module.SDL2;
    const ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'keydown']) addEventListener(type, resumeSound, { capture: true });

  // ---- first touch: the title screen asks for full screen
  let touched = false;
  function firstTouch() {
    if (touched) return;
    touched = true;
    if (!params.has('nofullscreen') && document.fullscreenEnabled && !document.fullscreenElement) {
      try {
        const scene = JSON.parse(Module.UTF8ToString(Module._tiara_dump())).scene;
        if (scene === 'Mainscreen')
          document.documentElement.requestFullscreen().catch(() => {});
      } catch (e) { /* the game decides nothing here */ }
    }
  }
  for (const type of ['pointerdown', 'keydown']) addEventListener(type, firstTouch, { capture: true });
  fullscreenButton.addEventListener('pointerdown', (e) => e.stopPropagation());
  fullscreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen(); else document.documentElement.requestFullscreen().catch(() => {});
  });
  // the game's own keys never scroll or navigate the page
  addEventListener('keydown', (e) => {
    if (['Backspace', ' ', 'ArrowUp', 'ArrowDown'].includes(e.key)) e.preventDefault();
  });

  // ---- share and album: the Web Share API with the file where the browser has it, else a download
  function offerPicture(bytes, name) {
    const file = new File([bytes], name, { type: 'image/png' });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Tiara' }).catch(() => download(file));
    } else {
      download(file);
    }
  }
  function download(file) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  // ---- offline: the service worker keeps what was loaded
  if ('serviceWorker' in navigator && !params.has('nosw')) {
    addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }

  // ---- the hooks tests drive: the desktop's scripts, state dumps and shots
  window.tiara = {
    // started (and ready): the title is up
    started: false,
    ready: false,
    // fetches the files menu entry n needs, as choosing it does; resolves once they are in,
    // rejects when they cannot come (tests fetch them before a script taps the entry)
    fetchEntry(n) {
      const group = Module.ccall('tiara_entry_files', 'string', ['number'], [n]);
      return new Promise((resolve, reject) => {
        Module.tiaraPacks.request(group);
        const poll = () => {
          const state = Module.tiaraPacks.state(group);
          if (state === READY) resolve(); else if (state === FAILED) reject(new Error('the files of ' + group + ' did not come'));
          else setTimeout(poll, 50);
        };
        poll();
      });
    },
    // plays a script (the desktop's --script language); resolves when done, rejects on a bad line
    run(text) {
      return new Promise((resolve, reject) => {
        const message = Module.ccall('tiara_run', 'string', ['string'], [String(text)]);
        if (message) reject(new Error(message)); else resolve();
      });
    },
    // the game's state, the same JSON text as the desktop's dump
    dump() { return Module.ccall('tiara_dump', 'string', [], []); },
    // the frame at the design size as PNG bytes
    shot() {
      const path = Module.ccall('tiara_shot', 'string', [], []);
      return path ? Module.FS.readFile(path) : null;
    },
    back() { Module._tiara_back(); },
    // the real loop's cost over `ms` of wall time: turns, the ones that drew, and the page
    // thread's milliseconds per drawn turn (the loop runs free while it measures)
    measureTurns(ms) {
      return new Promise((resolve) => {
        Module._tiara_hold(0);
        Module.ccall('tiara_turn_stats', 'string', ['number'], [1]);
        setTimeout(() => {
          const s = JSON.parse(Module.ccall('tiara_turn_stats', 'string', ['number'], [1]));
          resolve({ turns: s.turns, drawn: s.drawn, drawnMs: s.drawn ? s.drawnMs / s.drawn : 0, allMs: s.turns ? s.allMs / s.turns : 0 });
        }, ms);
      });
    },
    // holds the real-time loop (tests), or lets it run on from now
    hold(on) { Module._tiara_hold(on ? 1 : 0); },
  };
})();
