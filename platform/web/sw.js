// The site kept for offline play: every file of it in one cache per build.
// A new build's worker (this file changes with every file of the site) fills
// its own cache beside the old one and takes over once no tab runs the old
// build, so a page never mixes the files of two builds; the old cache goes then.
var CACHE = 'delvaron-@SITE_VERSION@';
var FILES = ['./', 'index.html', 'page.js', 'page.css', 'delvaron.js', 'delvaron.wasm', 'delvaron.data',
             'manifest.webmanifest', @SITE_ICONS@];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('delvaron-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// This build's files from its cache; anything else from the network.
self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(e.request, { ignoreSearch: true }).then(function (hit) { return hit || fetch(e.request); });
  }));
});
