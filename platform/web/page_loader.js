// The page before and around the game: the loading screen's progress by the bytes of the wasm
// and the data as they arrive, the game's script started once the data is in, the wasm
// compiled while it streams, and a message drawn in the page for every way the start can fail.
// GreyhideFiles (written in by tools/web/package_page.mjs) names the build's files and their
// sizes: {script, wasm, data: {name, bytes}}, the faces left out of the data, fetched only
// where the device's language needs them: faces: {name, bytes, languages, files}, and the whole
// faces for what a player types, fetched once the game says a player can type (the data holds
// them cut to the game's own texts): typing: {name, bytes, files}.
//
// The page's own JavaScript can drive the game (platform/web/page_host.js, docs/runtime.md):
//   const lines = await Module.greyhide.command('press Play');   // e.g. ['ok']
// runs one automation command between two frames and gives its reply lines; a failing
// command rejects with an Error naming the reason.
var GreyhidePage = (function () {
    var language = GreyhideMessages.pick((navigator.languages && navigator.languages[0]) ||
                                         navigator.language);
    var texts = GreyhideMessages.texts[language];
    var loading = document.getElementById('loading');
    var received = {wasm: 0, data: 0, faces: 0};
    // The game takes its device language from the browser's first one, as this does.
    var deviceLanguage = ((navigator.languages && navigator.languages[0]) || navigator.language || '')
        .toLowerCase().split(/[-_]/)[0];
    var faces = GreyhideFiles.faces &&
        GreyhideFiles.faces.languages.indexOf(deviceLanguage) >= 0 ? GreyhideFiles.faces : null;
    var started = false;   // the first frame is drawn
    var firstFrameMs = null;  // when, after navigation
    var failed = false;    // a message covers the page for good
    var kept = [];         // the log's last lines, for a driver that cannot read the console
    var kKeptLines = 2000;

    document.documentElement.lang = language;

    function log(text) {
        console.log(text);
        kept.push(text);
        if (kept.length > kKeptLines) kept.shift();
    }

    function say(key, reason) {
        return texts[key].replace('{reason}', reason || '');
    }

    function placeText(element, text) {
        element.textContent = text;
        element.dir = GreyhideMessages.rightToLeft[language] ? 'rtl' : 'ltr';
    }

    function showProgress() {
        var total = GreyhideFiles.wasm.bytes + GreyhideFiles.data.bytes + (faces ? faces.bytes : 0);
        var share = Math.min(1, (received.wasm + received.data + received.faces) / total);
        loading.querySelector('.fill').style.transform = 'scaleX(' + share + ')';
        loading.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    }

    function showStatus(key) {
        placeText(document.getElementById('loading-status'), say(key));
    }

    // Covers the page with `key`'s text (the browser's `reason` in it, where it has one) and
    // a button that runs `action` when one is given.
    function showMessage(key, reason, buttonKey, action) {
        var box = document.getElementById('message');
        placeText(box.querySelector('.text'), say(key, reason));
        var button = box.querySelector('button');
        button.hidden = !action;
        button.onclick = action || null;
        if (buttonKey) placeText(button, say(buttonKey));
        box.hidden = false;
        loading.classList.add('gone');
        log('page: showing "' + key + '"' + (reason ? ': ' + reason : ''));
    }

    function hideMessage() {
        document.getElementById('message').hidden = true;
    }

    // A note along the bottom that leaves the game playable, closed by its button.
    function showNotice(key) {
        var box = document.getElementById('notice');
        placeText(box.querySelector('.text'), say(key));
        var button = box.querySelector('button');
        placeText(button, say('ok'));
        button.onclick = function () {
            box.hidden = true;
        };
        box.hidden = false;
        log('page: noting "' + key + '"');
    }

    function reasonOf(error) {
        return String((error && (error.message || error)) || 'unknown error');
    }

    // The page cannot go on: the reason stays on screen with a button to load it again.
    function fail(key, error) {
        if (failed) return;
        failed = true;
        showMessage(key, reasonOf(error), 'retry', function () {
            location.reload();
        });
    }

    // `file` fetched with its bytes counted as they come; resolves with the response's body as
    // a stream of the same bytes, for the wasm's compiler or to be gathered.
    function download(file, kind) {
        return fetch(file.name).then(function (response) {
            if (!response.ok) {
                throw new Error(file.name + ': HTTP ' + response.status + ' ' + response.statusText);
            }
            var reader = response.body.getReader();
            return new ReadableStream({
                pull: function (controller) {
                    return reader.read().then(function (chunk) {
                        if (chunk.done) {
                            log('page: ' + kind + ' in at ' + Math.round(performance.now()) + ' ms');
                            controller.close();
                            return;
                        }
                        received[kind] += chunk.value.byteLength;
                        showProgress();
                        controller.enqueue(chunk.value);
                    });
                },
                cancel: function (why) {
                    reader.cancel(why);
                },
            });
        });
    }

    function compileWasm() {
        return download(GreyhideFiles.wasm, 'wasm').then(function (body) {
            var response = new Response(body, {headers: {'Content-Type': 'application/wasm'}});
            if (WebAssembly.compileStreaming) {
                return WebAssembly.compileStreaming(response);
            }
            return response.arrayBuffer().then(WebAssembly.compile);
        });
    }

    function fetchData() {
        return download(GreyhideFiles.data, 'data').then(function (body) {
            return new Response(body).arrayBuffer();
        });
    }

    // The faces, where wanted, go into the file system before the game's main runs.
    function fetchFaces() {
        if (!faces) return Promise.resolve(null);
        return download(faces, 'faces').then(function (body) {
            return new Response(body).arrayBuffer();
        });
    }

    // Writes the fonts `files` names from their packed `bytes` where the font library finds them.
    function placeFonts(files, bytes) {
        files.forEach(function (file) {
            var slash = file.path.lastIndexOf('/');
            Module['FS_createPath']('/', file.path.slice(1, slash), true, true);
            Module['FS_createDataFile'](file.path, null,
                                        new Uint8Array(bytes, file.start, file.end - file.start),
                                        true, false, false);
        });
    }

    // The files the worker keeps only once this page uses them; a new build's worker is asked
    // again when it takes over.
    var keptOnceUsed = [];

    function keepInWorker(name) {
        if (keptOnceUsed.indexOf(name) < 0) keptOnceUsed.push(name);
        if (!('serviceWorker' in navigator) || location.protocol == 'file:') return;
        try {
            navigator.serviceWorker.ready.then(function (registration) {
                if (registration.active) registration.active.postMessage({keep: name});
            });
        } catch (error) {
            log('page: no offline copy of ' + name + ': ' + reasonOf(error));
        }
    }

    // The whole faces for typing: fetched once, when the game first says a player can type
    // (a text field took the focus). Until they are in, the game draws typed text with the cut
    // faces it has; once they are written, it takes them at its next frame. A failed fetch
    // (offline before they were ever kept) leaves the game playing and is tried again the next
    // time a field takes the focus.
    var typing = GreyhideFiles.typing || null;
    var typingFetch = null;

    function wantTypingFaces() {
        if (!typing || typingFetch) return;
        log('page: typing faces asked for at ' + Math.round(performance.now()) + ' ms');
        typingFetch = fetch(typing.name).then(function (response) {
            if (!response.ok) {
                throw new Error(typing.name + ': HTTP ' + response.status + ' ' + response.statusText);
            }
            return response.arrayBuffer();
        }).then(function (bytes) {
            // A server's stand-in answer would be no font at all, and no text could be drawn.
            if (bytes.byteLength != typing.bytes) {
                throw new Error(typing.name + ': ' + bytes.byteLength + ' bytes, not ' + typing.bytes);
            }
            placeFonts(typing.files, bytes);
            log('page: typing faces in at ' + Math.round(performance.now()) + ' ms');
            keepInWorker(typing.name);
        }).catch(function (error) {
            typingFetch = null;
            log('page: no typing faces yet: ' + reasonOf(error));
        });
    }

    // The downloads start with the page; the wasm's compile runs as it streams in.
    var wasmModule = compileWasm();
    var dataBytes = null;
    wasmModule.catch(function (error) {
        fail(error instanceof WebAssembly.CompileError ? 'startFailed' : 'loadFailed', error);
    });
    var dataArrived = fetchData();
    dataArrived.catch(function (error) {
        fail('loadFailed', error);
    });
    var facesArrived = fetchFaces();
    facesArrived.catch(function (error) {
        fail('loadFailed', error);
    });
    // When each file was in and the wasm compiled, beside the first frame's time.
    var stamp = function (what) {
        return function (value) {
            log('page: ' + what + ' at ' + Math.round(performance.now()) + ' ms');
            return value;
        };
    };
    wasmModule.then(stamp('wasm compiled'), function () {});
    Promise.all([wasmModule, dataArrived, facesArrived]).then(function () {
        if (!failed) showStatus('starting');
    }, function () {});

    // The game's script goes in once the data is in: its file packager takes the bytes at once.
    dataArrived.then(function (bytes) {
        dataBytes = bytes;
        var script = document.createElement('script');
        script.src = GreyhideFiles.script.name;
        script.onerror = function () {
            fail('loadFailed', new Error(GreyhideFiles.script.name + ' could not be loaded'));
        };
        document.body.appendChild(script);
    }, function () {});

    function note(text) {
        log(text);
        if (!started && text.startsWith('first frame presented')) {
            started = true;
            firstFrameMs = Math.round(performance.now());
            loading.classList.add('gone');
            log('page: first frame ' + firstFrameMs + ' ms after navigation');
        }
    }

    // Anything thrown before the first frame would leave the loading screen up for ever.
    addEventListener('error', function (event) {
        if (!started) fail('startFailed', event.error || event.message);
    });
    addEventListener('unhandledrejection', function (event) {
        if (!started) fail('startFailed', event.reason);
    });

    // An installed game plays offline: the worker keeps the files (platform/web/page_worker.js).
    // Where site data is blocked it cannot be registered, and the game simply loads each time.
    addEventListener('load', function () {
        if (!('serviceWorker' in navigator) || location.protocol == 'file:') return;
        try {
            navigator.serviceWorker.register('sw.js').catch(function (error) {
                log('page: no offline copy: ' + reasonOf(error));
            });
            // The worker keeps the faces too, for offline play in this language.
            if (faces) keepInWorker(faces.name);
            navigator.serviceWorker.addEventListener('controllerchange', function () {
                var worker = navigator.serviceWorker.controller;
                keptOnceUsed.forEach(function (name) {
                    if (worker) worker.postMessage({keep: name});
                });
            });
        } catch (error) {
            log('page: no offline copy: ' + reasonOf(error));
        }
    });

    window.Module = {
        // The game's log goes to the console too: the page learns of the first frame from it,
        // and a player's bug report can quote it.
        arguments: ['--verbose'],
        canvas: document.getElementById('canvas'),
        print: note,
        printErr: note,
        locateFile: function (path) {
            return path == 'greyhide-page.data' ? GreyhideFiles.data.name : path;
        },
        preRun: [function () {
            if (!faces) return;
            Module['addRunDependency']('greyhide-faces');
            facesArrived.then(function (bytes) {
                placeFonts(faces.files, bytes);
                Module['removeRunDependency']('greyhide-faces');
            }, function () {});
        }],
        getPreloadedPackage: function () {
            var bytes = dataBytes;
            dataBytes = null;  // the packager copies it into the file system
            return bytes;
        },
        instantiateWasm: function (imports, receiveInstance) {
            stamp('game script running')();
            wasmModule.then(function (module) {
                return WebAssembly.instantiate(module, imports).then(function (instance) {
                    stamp('wasm instantiated')();
                    receiveInstance(instance, module);
                });
            }).catch(function (error) {
                fail('startFailed', error);
            });
            return {};
        },
        // The game's font library asks for the faces for typing (font_library_web.cpp).
        wantTypingFaces: wantTypingFaces,
        onAbort: function (what) {
            fail(started ? 'stopped' : 'startFailed', what);
        },
    };

    return {
        say: say,
        showMessage: showMessage,
        hideMessage: hideMessage,
        showNotice: showNotice,
        fail: fail,
        language: language,
        // For a driver that cannot read the console: null until the first frame is drawn.
        firstFrameMs: function () {
            return firstFrameMs;
        },
        log: function () {
            return kept.slice();
        },
    };
})();
