// Keeps every file of the page the browser has loaded, so a tablet that went offline still
// plays what it has opened: the page itself and the title's files from the first visit on, each
// activity's pack once it was opened. The game's files change only with a new build, whose name
// is in the cache's (written by the build), so a new build starts a new cache and drops the old one.
'use strict';
const CACHE = 'tiara-@TIARA_WEB_BUILD@';
// what the title needs: fetched before this worker was there on a first visit, so kept here
const PAGE = ['./', 'index.html', 'shell.js', 'tiara.js', 'tiara.wasm', 'tiara.worker.js', 'assets-frame.js',
  'assets-frame.data', 'packs.json', 'manifest.webmanifest', 'icons/tiara-64.png', 'icons/tiara-256.png'];

self.addEventListener('install', (event) => {
  self.skipWaiting();
  // a file that does not come now is kept when the page next asks for it
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(PAGE.map((f) =>
    // from the server, never the browser's HTTP cache: a new build's cache must not keep an old file
    fetch(new Request(f, { cache: 'reload' })).then((response) => response.ok ? cache.put(f, isolated(response)) : null).catch(() => null)))));
});
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) cache.put(request, isolated(response.clone()));
    return isolated(response);
  })());
});

// the game's picture workers share memory with the page, which the browser allows only to a
// cross-origin isolated page: answers from the cache carry the same headers the server sends
function isolated(response) {
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}
