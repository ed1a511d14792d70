// The page around the game: its commands for the page's own JavaScript (Module.greyhide), sound
// once the player first touches the page, fullscreen on request, and a sign to turn a phone
// held upright.

// Module.greyhide.command(line): one automation command, run by the game between two frames
// through the same runner as a script. A promise of its reply lines (["ok"] for most commands);
// rejected with an Error whose message is the reason when it fails, its `lines` holding any
// replies written before. Commands run one after another in the order they were given.
(function () {
    var waiting = [];  // given, not yet taken by the game
    var running = [];  // taken, awaiting their replies, in order
    var stopped = null;  // why no more commands can run, once the game has ended

    function failure(reason, lines) {
        var error = new Error(reason);
        error.lines = lines || [];
        return error;
    }

    function stop(reason) {
        if (stopped !== null) {
            return;
        }
        stopped = reason;
        waiting.concat(running).forEach(function (command) {
            command.reject(failure(reason));
        });
        waiting = [];
        running = [];
    }

    Module['greyhide'] = {
        'command': function (line) {
            return new Promise(function (resolve, reject) {
                if (stopped !== null) {
                    reject(failure(stopped));
                    return;
                }
                waiting.push({line: String(line), resolve: resolve, reject: reject});
            });
        },
        // The game's side (platform/sdl/outside_commands_web.cpp).
        '_peek': function () {
            return waiting.length > 0 ? waiting[0].line : null;
        },
        '_take': function () {
            var command = waiting.shift();
            running.push(command);
            return command.line;
        },
        '_answer': function (replies, reason) {
            var command = running.shift();
            var lines = replies === '' ? [] : replies.replace(/\n$/, '').split('\n');
            if (reason === null) {
                command.resolve(lines);
            } else {
                command.reject(failure(reason, lines));
            }
        },
        '_stop': stop,
        // Set when another tab has taken the game over: the frame loop sleeps from then on.
        'halted': false,
    };

    var previousAbort = Module['onAbort'];
    Module['onAbort'] = function (what) {
        stop('the game aborted: ' + what);
        if (previousAbort) {
            previousAbort(what);
        }
    };
})();

// Browsers start sound only on a gesture, and SDL opens its AudioContext before any. SDL asks
// Emscripten to resume it on the first keydown, mousedown or touchstart, once each; but a
// touchstart is no gesture to the browser, and a touch's mousedown is held back, so on a phone
// the sound would never start. Every gesture the browser counts resumes it while it is
// suspended, also later (a phone may suspend it again, for a call). Sound the game started
// before then waits in SDL's channels and is heard from that moment.
(function () {
    function resume() {
        var sdl = Module['SDL2'];
        var audio = sdl && sdl.audioContext;  // none while sound is not open, or is off
        if (audio && audio.state !== 'running' && audio.state !== 'closed') {
            audio.resume().catch(function () {});
        }
    }
    ['pointerup', 'pointerdown', 'touchend', 'mousedown', 'keydown', 'click'].forEach(
        function (name) {
            document.addEventListener(name, resume, true);
        });
})();

// Fullscreen needs a gesture: the page's fullscreen control, or F11, which the page takes before
// the game (the game's own F11 would ask from its frame loop, outside the gesture). The whole
// page goes fullscreen; the canvas fills it, so the game sees a resize as from a window.
(function () {
    var page = document.documentElement;
    var button = document.getElementById('fullscreen');
    var request = page.requestFullscreen || page.webkitRequestFullscreen;
    var exit = document.exitFullscreen || document.webkitExitFullscreen;

    function current() {
        return document.fullscreenElement || document.webkitFullscreenElement || null;
    }

    // A phone in fullscreen may be held to landscape, the game's own shape; browsers that
    // cannot lock refuse quietly.
    function lockLandscape() {
        var orientation = screen.orientation;
        if (orientation && orientation.lock) {
            orientation.lock('landscape').catch(function () {});
        }
    }

    function toggle() {
        var leaving = current() !== null;
        var asked = leaving ? exit.call(document) : request.call(page, {navigationUI: 'hide'});
        if (asked && asked.then) {
            asked.then(leaving ? null : lockLandscape, function () {});
        }
    }

    // Phones' browsers without the fullscreen interface (an iPhone's) show no control.
    if (!request || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
        if (button) {
            button.hidden = true;
        }
        return;
    }
    function shown() {
        if (button) {
            button.classList.toggle('leave', current() !== null);
            button.title = current() ? 'Leave fullscreen (F11)' : 'Fullscreen (F11)';
        }
    }
    document.addEventListener('fullscreenchange', shown);
    document.addEventListener('webkitfullscreenchange', shown);
    shown();
    if (button) {
        button.addEventListener('click', function (event) {
            event.preventDefault();
            toggle();
            button.blur();  // the keys go on reaching the game
        });
    }
    window.addEventListener('keydown', function (event) {
        if (event.key === 'F11' && !event.repeat) {
            event.preventDefault();
            event.stopPropagation();
            toggle();
        }
    }, true);
})();

// The game's screens are landscape: held upright, a phone would show only their middle. The
// page then covers the game with a sign to turn the phone, and pauses a level in play as when
// the page is left, so nothing is lost while the phone turns.
(function () {
    var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
    function changed() {
        if (upright.matches && Module['greyhide']) {
            Module['greyhide'].command('app pause').catch(function () {});
        }
    }
    if (upright.addEventListener) {
        upright.addEventListener('change', changed);
    } else if (upright.addListener) {
        upright.addListener(changed);
    }
    changed();
})();
