// The site kept for a visit without the network: every file of this build
// in a cache named by the build's content, served from there first; the
// caches of other builds are dropped when this one takes over.
var CACHE = 'glimmox-@WEB_CONTENT_ID@';
var FILES = [@WEB_FILES_JS@];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); })
    .then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name.indexOf('glimmox-') === 0 && name !== CACHE; })
      .map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The page's own files by name, whatever the address's query (?arg=...).
self.addEventListener('fetch', function(event) {
  var request = event.request, scope = new URL(self.registration.scope);
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return;
  var name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function(cache) { return cache.match(name); })
    .then(function(kept) { return kept || fetch(request); }));
});
