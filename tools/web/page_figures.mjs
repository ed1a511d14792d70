// The page's figures: what a first visit transfers (the page, the game's script, wasm and data;
// as stored, and as the .br and .gz beside them; and with the faces a Japanese, Korean or Chinese
// browser fetches too; and the faces for typing, fetched once a text field takes the focus), the
// time from navigation to the first drawn frame in headless Chromium
// on loopback (a fresh browser profile each run; median of RUNS) beside the times the wasm and
// the data were in, and the play frame on level 0 in the page against the same stretch in the
// desktop build under the offscreen driver at the same window size. Prints one JSON object;
// screenshots of the play stretch go to BUILD/page-figures/.
//
//   node tools/web/page_figures.mjs BUILD NATIVE_GAME [RUNS]
//   e.g. node tools/web/page_figures.mjs build/web build/release/greyhide 5
// (BUILD holds site/, as make web leaves it)
//
// The page's frame: every timer and animation-frame callback the page runs is timed; the game's
// loop runs one frame per callback between two waits, so their spans over the stretch are its
// frames' work (the game's own `frametimes` is added where the page offers its commands). The
// native frame: `play SECONDS` in the desktop build, timing each frame from its start to the end
// of its present.
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';

import {Browser, sleep} from './page_test/browser.mjs';
import {GamePage} from './page_test/game_page.mjs';
import {readLayout} from './page_test/layout.mjs';
import {screenLooks} from './page_test/screens.mjs';
import {serve} from './page_test/static_server.mjs';

const [buildArg, nativeArg, runsArg] = process.argv.slice(2);
if (!buildArg || !nativeArg) {
    console.error('usage: node tools/web/page_figures.mjs BUILD NATIVE_GAME [RUNS]');
    process.exit(2);
}
const build = resolve(buildArg);
const site = join(build, 'site');
const nativeGame = resolve(nativeArg);
const runs = Number(runsArg || 5);
const out = join(build, 'page-figures');
const kViewport = {
    width: 1280,
    height: 720
};
const siteList = JSON.parse(readFileSync(`${site}-files.json`, 'utf8'));
const kPageFiles = ['index.html', siteList.files.script.name, siteList.files.wasm.name,
                    siteList.files.data.name];
// The stretch of play measured: level 0 from the moment its lesson's grey is matched.
const kPlaySeconds = 8;

// Times every timer and animation-frame callback once `__frameSpans` is an array.
const kCallbackTimer = `(() => {
    window.__frameSpans = null;
    const timed = (callback) => function (...args) {
        const start = performance.now();
        try {
            return callback.apply(this, args);
        } finally {
            if (window.__frameSpans) window.__frameSpans.push(performance.now() - start);
        }
    };
    const setTimer = window.setTimeout.bind(window);
    window.setTimeout = (callback, ...rest) =>
        setTimer(typeof callback === 'function' ? timed(callback) : callback, ...rest);
    const requestFrame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => requestFrame(timed(callback));
})();`;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, share) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

const round = (value) => Math.round(value * 100) / 100;

// Seconds of processor time used so far by the browser started as `rootPid` and its helper
// processes, by kind (browser, renderer, gpu-process, ...), from /proc.
function browserCpuSeconds(rootPid) {
    const ticks = 100;  // USER_HZ on Linux
    const processes = new Map();
    for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
        try {
            const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
            // The fields after the command's closing parenthesis, from the 3rd (state) on.
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const type = cmdline.find((arg) => arg.startsWith('--type='))?.slice(7) ?? 'browser';
            processes.set(Number(pid), {
                parent: Number(fields[1]),
                type,
                seconds: (Number(fields[11]) + Number(fields[12])) / ticks,
            });
        } catch {
            // gone meanwhile
        }
    }
    const byType = {};
    const family = new Set([rootPid]);
    for (let grew = true; grew;) {
        grew = false;
        for (const [pid, {parent}] of processes) {
            if (family.has(parent) && !family.has(pid)) {
                family.add(pid);
                grew = true;
            }
        }
    }
    for (const pid of family) {
        const entry = processes.get(pid);
        if (entry) byType[entry.type] = (byType[entry.type] ?? 0) + entry.seconds;
    }
    return byType;
}

// What a first visit transfers in a browser whose language draws with the faces apart (Japanese,
// Korean, Chinese): the same files and the faces' file.
function transferWithFaces(plain) {
    const faces = siteList.files.faces;
    if (!faces) return null;
    const size = (suffix) => readFileSync(join(site, `${faces.name}${suffix}`)).length;
    return {languages: faces.languages, faces: {bytes: size(''), br: size('.br'), gz: size('.gz')},
            totalBytes: plain.totalBytes + size(''), totalBrotli: plain.totalBrotli + size('.br'),
            totalGzip: plain.totalGzip + size('.gz')};
}

// The file of whole faces a page fetches once a player can type, as stored and compressed.
function typingFaces() {
    const typing = siteList.files.typing;
    if (!typing) return null;
    const size = (suffix) => readFileSync(join(site, `${typing.name}${suffix}`)).length;
    return {name: typing.name, bytes: size(''), br: size('.br'), gz: size('.gz'),
            faces: typing.files.map((file) => file.path)};
}

function transferSize() {
    const files = {};
    const totals = {bytes: 0, br: 0, gz: 0};
    for (const name of kPageFiles) {
        const sizes = {bytes: readFileSync(join(site, name)).length};
        for (const kind of ['br', 'gz']) {
            try {
                sizes[kind] = readFileSync(join(site, `${name}.${kind}`)).length;
            } catch {
                sizes[kind] = sizes.bytes;  // sent as it is
            }
        }
        files[name] = sizes;
        for (const kind of Object.keys(totals)) totals[kind] += sizes[kind];
    }
    return {files, totalBytes: totals.bytes, totalBrotli: totals.br, totalGzip: totals.gz,
            gzipped9: kPageFiles.reduce(
                (sum, name) => sum + gzipSync(readFileSync(join(site, name)), {level: 9}).length, 0)};
}

async function withPage(server, layout, profile, body) {
    mkdirSync(profile, {recursive: true});
    const browser = await Browser.launch({profileDir: profile, ...kViewport});
    try {
        await browser.page.send('Page.addScriptToEvaluateOnNewDocument', {source: kCallbackTimer});
        const game = new GamePage(
            {page: browser.page, url: `${server.url}/`, layout, outDir: out});
        return await body(game, browser);
    } finally {
        await browser.close();
        rmSync(profile, {recursive: true, force: true});
    }
}

// The page's own times (platform/web/page_loader.js): `page: data in at N ms` and so on.
function pageTimes(lines) {
    const times = {};
    for (const line of lines) {
        const match = /^page: (.+) at (\d+) ms$/.exec(line);
        if (match && !(match[1] in times)) times[match[1]] = Number(match[2]);
    }
    return times;
}

async function firstFrames(server, layout) {
    const times = [];
    const arrivals = [];
    let served = 0;
    for (let run = 0; run < runs; ++run) {
        const before = server.bytesSent();
        times.push(await withPage(server, layout, join(out, `profile-${run}`), async (game) => {
            const ms = await game.open();
            arrivals.push({firstFrameMs: ms, ...pageTimes(game.page.console)});
            return ms;
        }));
        served = server.bytesSent() - before;
    }
    return {runs: times, medianMs: median(times), arrivals, servedBytesPerLoad: served};
}

async function expectLook(game, name, look, timeoutMs) {
    const {held} = await game.shootUntil(name, look, timeoutMs);
    if (!held) throw new Error(`the page did not reach ${name} (see ${out})`);
}

// Level 0 from a first start to its lesson's stop by pointer, the grey matched, then the
// stretch of play timed.
async function pageFrame(server, layout) {
    return withPage(server, layout, join(out, 'profile-play'), async (game, browser) => {
        const looks = screenLooks(game);
        await game.open();
        await expectLook(game, 'consent', looks.consentAsked, 5000);
        await game.tap('PolicyToggle', 'touch');
        await sleep(200);
        await game.tap('ApplyButton', 'touch');
        await expectLook(game, 'start-screen', looks.startScreen, 5000);
        await game.tap('Play', 'touch');
        await expectLook(game, 'level-map', looks.levelMap, 8000);
        await game.tap('LoadLevel0', 'touch');
        await expectLook(game, 'lesson-stop', looks.lessonHint, 15000);
        await game.dragBar(0.5, 0.2, 'touch');
        const commands = await game.hasScriptRunner();
        if (commands) await game.command('frametimes');
        await game.page.evaluate('window.__frameSpans = []');
        const cpuBefore = browserCpuSeconds(browser.child.pid);
        const started = Date.now();
        await sleep(kPlaySeconds * 1000);
        const spans = await game.page.evaluate('window.__frameSpans');
        const cpuAfter = browserCpuSeconds(browser.child.pid);
        const seconds = (Date.now() - started) / 1000;
        const own = commands ? await game.query('frametimes') : null;
        await game.shoot('play-stretch-end');
        // Callbacks of a few microseconds are the page's own timers, not the game's frames.
        const callbacks = spans.filter((ms) => ms > 0.05);
        const frames = own ? own.frames : callbacks.length;
        const cpuMsPerFrame = {};
        for (const [type, after] of Object.entries(cpuAfter)) {
            cpuMsPerFrame[type] = round(((after - (cpuBefore[type] ?? 0)) * 1000) / frames);
        }
        return {
            framesPerSecond: round(frames / seconds),
            callbacks: {
                perSecond: round(callbacks.length / seconds),
                medianMs: round(median(callbacks)),
                p95Ms: round(percentile(callbacks, 0.95)),
                longestMs: round(Math.max(...callbacks)),
                msPerFrame: round(callbacks.reduce((a, b) => a + b, 0) / frames),
            },
            cpuMsPerFrame,
            gameFrameTimes: own,
        };
    });
}

// The same stretch in the desktop build: level 0 to its lesson's stop, the grey matched, then
// played in real time under the offscreen driver.
function nativeFrame() {
    const dataDir = mkdtempSync(join(tmpdir(), 'greyhide-figures-'));
    try {
        const script = [
            'set pref PrivacyPolicyApplyWindow.Appear int 1', 'load Game', 'wait 7',
            'drag GradientScrollbar 0.2', `play ${kPlaySeconds}`, ''
        ].join('\n');
        const reply = execFileSync(
            nativeGame,
            [
                '--data-dir', dataDir, '--set', 'network=off', '--set',
                `window.width=${kViewport.width}`, '--set', `window.height=${kViewport.height}`,
                '--screen', 'StartScreen', '--script', '-'
            ],
            {
                input: script,
                encoding: 'utf8',
                env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy'},
            });
        const played = reply.split('\n').filter((line) => line.startsWith('{')).pop();
        const times = JSON.parse(played);
        return {
            ...times,
            framesPerSecond: round(times.frames / kPlaySeconds),
            cpuMsPerFrame: round((times.cpuSeconds * 1000) / times.frames),
        };
    } finally {
        rmSync(dataDir, {recursive: true, force: true});
    }
}

rmSync(out, {recursive: true, force: true});
mkdirSync(out, {recursive: true});
const layout = readLayout(join(build, 'greyhide-node'));
const server = await serve(site);
try {
    const figures = {
        transfer: transferSize(),
        transferWithFaces: transferWithFaces(transferSize()),
        typingFaces: typingFaces(),
        firstFrame: await firstFrames(server, layout),
        playFrame: {page: await pageFrame(server, layout), native: nativeFrame()},
        viewport: kViewport,
        chromium: execFileSync('/usr/bin/chromium', ['--version'], {encoding: 'utf8'}).trim(),
    };
    console.log(JSON.stringify(figures, null, 2));
} finally {
    await server.close();
}
