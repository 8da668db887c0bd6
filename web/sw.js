// The service worker: after the first load the page plays offline. Every file of the page is
// kept in a cache named after this build (scripts/web writes the name), answered from there
// first, and the caches of older builds are dropped when this one takes over.
'use strict';
const CACHE = 'tiptoe-@BUILD@';
const FILES = ['./', 'index.html', 'shell.js', 'tiptoe.data.js', 'tiptoe.js', 'tiptoe.wasm', 'tiptoe.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tiptoe-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  // Only the page's own files; the analytics upload and the settings lookups go to the network.
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
