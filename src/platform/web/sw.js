// Keeps the game playable without a network once it has loaded: every file of the page is cached
// when the worker installs, and served from the cache first. A new build changes BUILD (the build
// writes its stamp here), so the old cache is dropped on the next visit.
const BUILD = '@BUBBLES_BUILD@';
const CACHE = 'bubbles-' + BUILD;
const FILES = ['./', 'index.html', 'bubbles.js', 'bubbles.wasm', 'bubbles.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
                        .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
                        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
