// The page's game finds its packed content and fonts, and keeps its data dir under /data.
//
// The data dir (settings store, log, analytics file) lives in memory and in the browser's
// IndexedDB: the stored copy is read in before the game starts, and written back after every
// committed save of the settings store (DataStorage::Flush) and when the page is hidden or left.
// Module.dataDirSaved() gives a promise that holds once everything written so far is stored.
var GreyhideDataDir = {
    path: '/data',
    usable: false,     // the stored copy was read in: only then may it be written over
    running: false,    // a copy to IndexedDB is under way
    again: false,      // and another was asked for meanwhile
    lastStamp: 0,      // the latest modification time given to a saved file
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
        }
        if (dir.running) {
            dir.again = true;
            return;
        }
        dir.running = true;
        var started = performance.now();
        FS.syncfs(false, function (error) {
            dir.running = false;
            dir.saves++;
            dir.lastSaveMs = performance.now() - started;
            if (error) {
                err('page: the data dir could not be stored in the browser: ' + error);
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

    // Reads the stored copy in; the game's main waits for it.
    restore: function () {
        var dir = GreyhideDataDir;
        FS.mkdir(dir.path);
        FS.mount(IDBFS, {}, dir.path);
        addRunDependency('greyhide-data-dir');
        var started = performance.now();
        FS.syncfs(true, function (error) {
            if (error) {
                // Writing back now could wipe the stored copy that failed to come in.
                err('page: the stored data dir could not be read (' + error +
                    '); progress lasts until the page is closed');
            } else {
                dir.usable = true;
                dir.files().forEach(function (path) {
                    dir.lastStamp = Math.max(dir.lastStamp, FS.stat(path).mtime.getTime());
                });
                out('page: data dir restored, ' + dir.files().length + ' files in ' +
                    Math.round(performance.now() - started) + ' ms');
            }
            removeRunDependency('greyhide-data-dir');
        });
        addEventListener('pagehide', function () { dir.save(); });
        document.addEventListener('visibilitychange', function () {
            if (document.visibilityState == 'hidden') {
                dir.save();
            }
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

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    ENV['GREYHIDE_CONTENT_DIR'] = '/content';
    ENV['GREYHIDE_FONT_LIST'] = '/fonts/fonts.txt';
    ENV['GREYHIDE_DATA_DIR'] = GreyhideDataDir.path;
    GreyhideDataDir.restore();
});
