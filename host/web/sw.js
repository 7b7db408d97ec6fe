// Keeps every file of the page the browser has loaded, so a tablet that went offline still
// plays what it has opened. The game's files change only with a new build, whose name is in
// the cache's (written by the build), so a new build starts a new cache and drops the old one.
'use strict';
const CACHE = 'tiara-@TIARA_WEB_BUILD@';

self.addEventListener('install', () => self.skipWaiting());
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
