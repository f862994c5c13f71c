'use strict';
// sw.js — the page offline: this build's files kept in a cache named by the build's version, so
// a new build's worker fills a cache of its own and drops the old one. Files come from the
// network while there is one (a new build shows at once) and from the cache when there is none.
// Everything is relative to where the page is served, so it works from any sub-path. The list
// and the version are written in when the page is built (src/platform/web/site_files.cmake).
var Version = '@SHIFTFIGHT_SITE_VERSION@';
var Files = [@SHIFTFIGHT_SITE_FILES@];
var CacheName = 'shiftfight-' + Version;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CacheName).then(function(cache) {
    // Checked with the server: what the browser holds already comes without a second download.
    return cache.addAll(Files.map(function(f) { return new Request(f, {cache: 'no-cache'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) {
      return n.indexOf('shiftfight-') === 0 && n !== CacheName;
    }).map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(function() {
    // The page's own address may carry a query (index.html?trace) or be the folder itself.
    return caches.open(CacheName).then(function(cache) {
      return cache.match(request, {ignoreSearch: true}).then(function(hit) {
        if (hit || request.mode !== 'navigate') return hit || Response.error();
        return cache.match('index.html');
      });
    });
  }));
});
