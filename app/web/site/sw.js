// Keeps every file of one build in a cache of its own, so a second visit starts offline; a
// new build (a new list below) installs its cache beside the old one and removes it when it
// takes over. build-web.sh writes the build's name and its files in place of the markers.
'use strict';
var BUILD = '@BUILD@';
var FILES = @FILES@;
var CACHE = 'vantor-' + BUILD;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('vantor-') === 0 && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The build's own files come from its cache (the address's query, such as ?test, is not part
// of a file); anything else goes to the network.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
