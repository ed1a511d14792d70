// The page's game finds its packed content and fonts, and keeps its data dir under /data.
//
// The data dir (settings store, log, analytics file) lives in memory and in the browser's
// IndexedDB: the stored copy is read in before the game starts, and written back after every
// committed save of the settings store (DataStorage::Flush) and when the page is hidden or left.
// A copy takes a few milliseconds and may not finish when the page goes; the saved files it was
// taking are then kept in localStorage, which writes at once, and taken back at the next start.
// Module.dataDirSaved() gives a promise that holds once everything written so far is stored.
var GreyhideDataDir = {
    path: '/data',
    usable: false,     // the stored copy was read in: only then may it be written over
    running: false,    // a copy to IndexedDB is under way
    again: false,      // and another was asked for meanwhile
    lastStamp: 0,      // the latest modification time given to a saved file
    unstored: {},      // saved files not yet known to be in IndexedDB: path -> their time
    backupKey: 'greyhide-data-dir-unstored',
    saves: 0,          // copies finished
    lastSaveMs: 0,     // how long the last one took
    waiting: [],       // dataDirSaved() promises to settle once nothing is left to copy

    files: function () {
        var found = [];
        var pending = [GreyhideDataDir.path];
        while (pending.length) {
            var dir = pending.pop();
            FS.readdir(dir).forEach(function (name) {
                if (name == '.' || name == '..') {
                    return;
                }
                var path = dir + '/' + name;
                if (FS.isDir(FS.stat(path).mode)) {
                    pending.push(path);
                } else {
                    found.push(path);
                }
            });
        }
        return found;
    },

    // IndexedDB's copies are matched to the files by modification time, to the millisecond: a
    // file saved again in the millisecond it was copied would look stored. Each save gives its
    // file a time of its own, later than any given before.
    stamp: function (path) {
        var dir = GreyhideDataDir;
        dir.lastStamp = Math.max(Date.now(), dir.lastStamp + 1);
        FS.utime(path, dir.lastStamp, dir.lastStamp);
    },

    // Copies the data dir to IndexedDB; `changed`, when given, is the file just saved.
    save: function (changed) {
        var dir = GreyhideDataDir;
        if (!dir.usable) {
            return;
        }
        if (typeof changed == 'string') {
            dir.stamp(changed);
            dir.unstored[changed] = dir.lastStamp;
        }
        if (dir.running) {
            dir.again = true;
            return;
        }
        dir.running = true;
        var started = performance.now();
        var upTo = dir.lastStamp;
        FS.syncfs(false, function (error) {
            dir.running = false;
            dir.saves++;
            dir.lastSaveMs = performance.now() - started;
            if (error) {
                err('page: the data dir could not be stored in the browser: ' + error);
            } else {
                Object.keys(dir.unstored).forEach(function (path) {
                    if (dir.unstored[path] <= upTo) {
                        delete dir.unstored[path];
                    }
                });
            }
            if (dir.again) {
                dir.again = false;
                dir.save();
                return;
            }
            var settled = dir.waiting;
            dir.waiting = [];
            settled.forEach(function (resolve) { resolve(dir.saves); });
        });
    },

    // The page is going: what no copy has stored yet goes to localStorage, and a last copy starts.
    leave: function () {
        var dir = GreyhideDataDir;
        try {
            var kept = {};
            Object.keys(dir.unstored).forEach(function (path) {
                kept[path] = {time: dir.unstored[path], data: dir.toBase64(FS.readFile(path))};
            });
            if (Object.keys(kept).length) {
                localStorage.setItem(dir.backupKey, JSON.stringify(kept));
            } else {
                localStorage.removeItem(dir.backupKey);
            }
        } catch (error) {
            err('page: the last saves could not be kept in localStorage: ' + error);
        }
        dir.save();
    },

    // Takes back what the last page kept in localStorage, where it is newer than the stored copy.
    takeBackKept: function () {
        var dir = GreyhideDataDir;
        var kept = null;
        try {
            kept = JSON.parse(localStorage.getItem(dir.backupKey) || 'null');
            localStorage.removeItem(dir.backupKey);
        } catch (error) {
            err('page: the last saves kept in localStorage could not be read: ' + error);
        }
        Object.keys(kept || {}).forEach(function (path) {
            var file = FS.analyzePath(path);
            if (file.exists && file.object.timestamp >= kept[path].time) {
                return;
            }
            FS.writeFile(path, dir.fromBase64(kept[path].data));
            FS.utime(path, kept[path].time, kept[path].time);
            dir.unstored[path] = kept[path].time;
            dir.lastStamp = Math.max(dir.lastStamp, kept[path].time);
            out('page: took back the last save of ' + path + ' from localStorage (' +
                new Date(kept[path].time).toISOString() + ')');
        });
        if (Object.keys(dir.unstored).length) {
            dir.save();
        }
    },

    toBase64: function (bytes) {
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
    },

    fromBase64: function (text) {
        var chars = atob(text);
        var bytes = new Uint8Array(chars.length);
        for (var i = 0; i < chars.length; i++) {
            bytes[i] = chars.charCodeAt(i);
        }
        return bytes;
    },

    // Reads the stored copy in; the game's main waits for it.
    restore: function () {
        var dir = GreyhideDataDir;
        FS.mkdir(dir.path);
        // Emscripten aborts the whole game when IDBFS finds no IndexedDB; a browser that blocks
        // site data throws on reaching it.
        var mounted = false;
        try {
            if (typeof indexedDB != 'undefined' && indexedDB) {
                FS.mount(IDBFS, {}, dir.path);
                mounted = true;
            }
        } catch (error) {
            err('page: IndexedDB cannot be reached: ' + error);
        }
        if (!mounted) {
            dir.unkept('the browser gives this page no IndexedDB');
            return;
        }
        addRunDependency('greyhide-data-dir');
        dir.holdAcrossTabs(function () { dir.readIn(); });
        addEventListener('pagehide', dir.leave);
        document.addEventListener('visibilitychange', function () {
            if (document.visibilityState == 'hidden') {
                dir.leave();
            }
        });
    },

    // The game plays on with its data dir in memory alone, and says so.
    unkept: function (why) {
        err('page: ' + why + '; progress lasts until the page is closed');
        GreyhidePage.showNotice('noStorage');
    },

    // One tab at a time, as one copy of the game per data dir on a desktop: two tabs would each
    // store their own progress over the other's. A second tab says so and offers to take the
    // game over; the tab it was taken from stops storing at once, pauses and says where the
    // game went. The lock lasts as long as the page.
    lockName: 'greyhide-data-dir',
    holdAcrossTabs: function (then) {
        var dir = GreyhideDataDir;
        var locks = null;
        try {
            locks = navigator.locks || null;
        } catch (error) {
            locks = null;
        }
        if (!locks) {
            then();
            return;
        }
        var begun = false;
        var offered = false;
        var begin = function () {
            if (!begun) {
                begun = true;
                then();
            }
        };
        var hold = function (options) {
            return locks.request(dir.lockName, options, function (lock) {
                if (!lock) {
                    offered = true;
                    dir.offerTakeOver(function () { hold({steal: true}); });
                    return null;
                }
                // Only the offer goes: a failed start's reason stays on screen.
                if (offered) {
                    GreyhidePage.hideMessage();
                }
                begin();
                return new Promise(function () {});
            }).catch(function (error) {
                if (error && error.name == 'AbortError' && begun) {
                    dir.takenOver();
                    return;
                }
                // Site data blocked: the lock is refused as the store will be; no other tab can
                // share a store that does not exist.
                err('page: no lock across tabs: ' + error);
                begin();
            });
        };
        try {
            hold({ifAvailable: true});
        } catch (error) {
            err('page: no lock across tabs: ' + error);
            begin();
        }
    },

    offerTakeOver: function (takeOver) {
        out('page: the game is open in another tab');
        GreyhidePage.showMessage('otherTab', '', 'playHere', takeOver);
    },

    // Another tab took the game: nothing more is stored from here, the level pauses and the
    // loop sleeps. Playing here again takes it back, and reads in what the other tab stored.
    takenOver: function () {
        var dir = GreyhideDataDir;
        dir.usable = false;
        out('page: the game was taken over by another tab');
        var halt = function () {
            Module['greyhide']['halted'] = true;
            var sdl = Module['SDL2'];
            if (sdl && sdl.audioContext && sdl.audioContext.state == 'running') {
                sdl.audioContext.suspend().catch(function () {});
            }
        };
        Module['greyhide'].command('app pause').then(halt, halt);
        GreyhidePage.showMessage('takenOver', '', 'playHere', function () {
            navigator.locks.request(dir.lockName, {steal: true}, function () {
                location.reload();
                return new Promise(function () {});
            });
        });
    },

    readIn: function () {
        var dir = GreyhideDataDir;
        var started = performance.now();
        FS.syncfs(true, function (error) {
            if (error) {
                // Writing back now could wipe the stored copy that failed to come in.
                dir.unkept('the stored data dir could not be read (' + error + ')');
            } else {
                dir.usable = true;
                out('page: data dir restored, ' + dir.files().length + ' files in ' +
                    Math.round(performance.now() - started) + ' ms');
                dir.files().forEach(function (path) {
                    dir.lastStamp = Math.max(dir.lastStamp, FS.stat(path).mtime.getTime());
                });
                dir.takeBackKept();
            }
            removeRunDependency('greyhide-data-dir');
        });
    },
};

Module['flushDataDir'] = GreyhideDataDir.save;
Module['dataDirSaved'] = function () {
    return new Promise(function (resolve) {
        if (GreyhideDataDir.running) {
            GreyhideDataDir.waiting.push(resolve);
        } else {
            resolve(GreyhideDataDir.saves);
        }
    });
};
Module['dataDirStats'] = function () {
    return {saves: GreyhideDataDir.saves, lastSaveMs: GreyhideDataDir.lastSaveMs};
};

// The stored copy is read in once the wasm's memory exists: the file system writes what it reads
// through it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    ENV['GREYHIDE_CONTENT_DIR'] = '/content';
    ENV['GREYHIDE_FONT_LIST'] = '/fonts/fonts.txt';
    ENV['GREYHIDE_DATA_DIR'] = GreyhideDataDir.path;
    GreyhideDataDir.restore();
});
