// The site kept for offline play: every file of one build in one cache.
//
// The page registers this worker only once its game has started, so the
// worker never competes with the game's own downloads; it then fills its
// cache from the browser's HTTP cache, where the page's own downloads are,
// and asks the network only for what the page did not fetch: a first visit
// costs the site once. Every file is checked against its hash from the
// build, so a file left in the HTTP cache by another build is fetched anew,
// and a site changed on the server while this worker installs makes the
// install fail: a cache never holds two builds' files.
//
// A new build's worker (this file changes with every file of the site) fills
// its own cache beside the old one and waits; the page offers the switch and
// asks for it (message 'switch') at a safe moment, then reloads once. The old
// cache goes when the new worker takes over. A cache is named after its
// build and its scope: a site deployed twice on one address (a game and its
// beta beside it) keeps a cache for each.
var SCOPE = self.registration.scope;
var CACHE = 'delvaron-@SITE_VERSION@@' + SCOPE;
var FILES = [
@SITE_FILES@
];

function hex(buffer) {
  var bytes = new Uint8Array(buffer), s = '';
  for (var i = 0; i < bytes.length; i++) s += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
  return s;
}

// The response if its body is this build's file, else null.
function checked(response, sum) {
  if (!response || !response.ok) return Promise.resolve(null);
  return response.clone().arrayBuffer().then(function (body) {
    return crypto.subtle.digest('SHA-256', body);
  }).then(function (digest) { return hex(digest) === sum ? response : null; });
}

function fromHttpCache(name) {
  return fetch(name, { cache: 'only-if-cached', mode: 'same-origin' }).catch(function () { return null; });
}

// One file of this build: as the page got it, or from the network.
function keep(cache, name, sum) {
  return cache.match(name).then(function (hit) { return checked(hit, sum); }).then(function (ok) {
    if (ok) return null;
    // The page itself was opened as ./ or as index.html.
    var tries = name === 'index.html' ? ['./', name] : [name];
    function next(i) {
      if (i === tries.length) {
        return fetch(name, { cache: 'reload' }).then(function (r) { return checked(r, sum); }).then(function (r) {
          if (!r) throw new Error(name + ' on the server is not this build\u2019s');
          return r;
        });
      }
      return fromHttpCache(tries[i]).then(function (r) { return checked(r, sum); })
        .then(function (r) { return r || next(i + 1); });
    }
    return next(0).then(function (response) {
      var body = response.clone();
      return cache.put(name, response).then(function () {
        return name === 'index.html' ? cache.put('./', body) : null;
      });
    });
  });
}

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (f) { return keep(cache, f[0], f[1]); }));
  }));
});

self.addEventListener('message', function (e) {
  if (e.data === 'switch') self.skipWaiting();
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('delvaron-') === 0 && n.slice(-SCOPE.length - 1) === '@' + SCOPE && n !== CACHE;
    })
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
