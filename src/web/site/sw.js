// Keeps the site's files so the game plays offline after the first visit and can live on a home screen.
// The build writes the files' content hash into VERSION; a new build is a new worker, which fetches the new
// files and drops the old copies once it takes over.
"use strict";
const VERSION = "@CITYDRIVE_SITE_VERSION@";
const CACHE = "citydrive-" + VERSION;
const FILES = ["./", "index.html", "page.js", "citydrive.js", "citydrive.wasm", "citydrive.data",
  "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("citydrive-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache (the address's query only chooses play options, so it is ignored);
// anything else from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    }))));
});
