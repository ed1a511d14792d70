// The page's service worker: it keeps one build's files so that the game plays offline, and
// takes a new build when one is deployed. tools/web/package_page.mjs writes in the build's
// cache name and files; a new build is a new worker, since its list names new files.
//
// The page itself is asked of the network first (so a new build is seen at once) and taken
// from the cache when the network fails; every other file has a name that changes with its
// content, so a cached copy is always right.
var kCache = @CACHE@;
var kFiles = @FILES@;
// The faces the page fetches only where the device's language needs them ({name, languages} or
// null): kept once the page says it uses them, or once fetched through this worker.
var kFaces = @FACES@;
// The whole faces for what a player types (a name, or null): the page fetches them once a player
// can type, and they are kept as the faces above are.
var kTyping = @TYPING@;
var kPage = './';

self.addEventListener('install', function (event) {
    event.waitUntil(caches.open(kCache).then(function (cache) {
        return cache.addAll(kFiles);
    }).then(function () {
        return self.skipWaiting();
    }));
});

// The old builds' caches go once this one holds everything.
self.addEventListener('activate', function (event) {
    event.waitUntil(caches.keys().then(function (names) {
        return Promise.all(names.filter(function (name) {
            return name.indexOf('greyhide-') == 0 && name != kCache;
        }).map(function (name) {
            return caches.delete(name);
        }));
    }).then(function () {
        return self.clients.claim();
    }));
});

// The files kept only once a page uses them.
function keptOnceUsed(name) {
    return (kFaces != null && name == kFaces.name) || (kTyping != null && name == kTyping);
}

// The page of a device that needs the faces asks for them to be kept, for offline play in its
// language, and so does a page that fetched the faces for typing (its own first fetch of them
// may have come before this worker was there).
self.addEventListener('message', function (event) {
    var name = event.data && event.data.keep;
    if (keptOnceUsed(name)) {
        event.waitUntil(caches.open(kCache).then(function (cache) {
            return cache.match(name).then(function (kept) {
                return kept || cache.add(name);
            });
        }));
    }
});

function isPage(request) {
    var url = new URL(request.url);
    return request.mode == 'navigate' || url.pathname.endsWith('/') ||
        url.pathname.endsWith('/index.html');
}

// A network that answers late (a weak signal, a server gone quiet) must not hold the game back:
// after kNetworkWaitMs the cached page is taken, and a later answer is only stored.
var kNetworkWaitMs = 4000;

function pageFromNetworkOrCache(request) {
    var fromNetwork = fetch(request, {cache: 'no-cache'}).then(function (response) {
        if (response.ok) {
            var copy = response.clone();
            caches.open(kCache).then(function (cache) { cache.put(kPage, copy); });
        }
        return response;
    });
    var cached = function () {
        return caches.match(kPage, {cacheName: kCache});
    };
    var late = new Promise(function (resolve) {
        setTimeout(resolve, kNetworkWaitMs);
    }).then(cached);
    return Promise.race([fromNetwork.catch(cached), late.then(function (page) {
        return page || fromNetwork;
    })]);
}

self.addEventListener('fetch', function (event) {
    var request = event.request;
    if (request.method != 'GET' || new URL(request.url).origin != self.location.origin) {
        return;
    }
    if (isPage(request)) {
        event.respondWith(pageFromNetworkOrCache(request));
        return;
    }
    event.respondWith(caches.match(request, {cacheName: kCache}).then(function (cached) {
        return cached || fetch(request).then(function (response) {
            // The faces of a language the browser took up since, or for typing: kept from now
            // on as well.
            var name = new URL(request.url).pathname.split('/').pop();
            if (response.ok && keptOnceUsed(name)) {
                var copy = response.clone();
                caches.open(kCache).then(function (cache) { cache.put(request, copy); });
            }
            return response;
        });
    }));
});
