// The web edition's service worker: keeps every file of the site, so that
// after the first visit the page opens and runs with no network. The build
// (cmake/web_service_worker.cmake) writes in the list of files and a version
// that changes with any of them; a new version fetches them all afresh,
// takes over at once and drops the old copies.
'use strict';
const VERSION = '@SITE_VERSION@';
const FILES = [@SITE_FILES@];
const CACHE = 'flashcards-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(name => new Request(name, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('flashcards-') && name !== CACHE)
                                    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's own files from the copies (whatever the query string: it
// carries the settings), anything else from the network as usual.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, {ignoreSearch: true}))
    .then(kept => kept || fetch(request)));
});
