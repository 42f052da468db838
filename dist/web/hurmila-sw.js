// Hurmila's service worker: keeps the site's files for use without a connection and
// takes a new version when one is deployed. The build fills in the version (a hash
// of every file of the site) and the list of the files; a changed file is a changed
// worker, which the browser finds at the next visit, fetches the new files for and
// keeps waiting until the page asks it to take over (the page says a new version is
// ready). It answers only for the site's own files and never touches the stored
// archive (IndexedDB).
'use strict';

const VERSION = '@HURMILA_SITE_VERSION@';
const FILES = [@HURMILA_SITE_FILES@];
const CACHE = 'hurmila-' + VERSION;
const PREFIX = 'hurmila-';

function siteUrl(name) {
    return new URL(name, self.registration.scope).href;
}

self.addEventListener('install', (event) => {
    // Each file checked with the server (a file the browser has just downloaded comes
    // back as "not modified"), so that a new version's files are never mixed with an
    // old version's.
    event.waitUntil(caches.open(CACHE).then((cache) =>
        cache.addAll(FILES.map((name) => new Request(siteUrl(name), { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names
            .filter((name) => name.startsWith(PREFIX) && name !== CACHE)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
    if (event.data === 'hurmila-update')
        self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET')
        return;
    const url = new URL(request.url);
    url.search = '';
    url.hash = '';
    let key = url.href;
    if (request.mode === 'navigate' && key === self.registration.scope)
        key = siteUrl('index.html');
    if (!FILES.some((name) => siteUrl(name) === key))
        return;
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(key))
        .then((cached) => cached || fetch(request)));
});
