// Where the page's cold start spends its time: one first visit (a fresh browser profile) in
// headless Chromium on loopback, sampled by the browser's own profiler (CDP Profiler) from
// navigation to the first drawn frame. Prints one JSON object: the first frame's time, the
// page's own file times, and the sampled time by kind (the game's wasm, the game's script, the
// page's loader, the browser's compiling and collecting) and by function, the most first; the
// whole profile goes to BUILD/page-profile/start.cpuprofile, for Chromium's DevTools. The
// page's wasm carries no names; SYMBOLS, a map Emscripten writes with --emit-symbol-map
// ("INDEX:NAME" lines) from a link of the same build, names its functions.
//
//   node tools/web/page_profile.mjs BUILD [TOP [SYMBOLS]]      (e.g. build/web 30)
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';

import {Browser} from './page_test/browser.mjs';
import {GamePage} from './page_test/game_page.mjs';
import {readLayout} from './page_test/layout.mjs';
import {serve} from './page_test/static_server.mjs';

const [buildArg, topArg, symbolsArg] = process.argv.slice(2);
if (!buildArg) {
    console.error('usage: node tools/web/page_profile.mjs BUILD [TOP]');
    process.exit(2);
}
const build = resolve(buildArg);
const out = join(build, 'page-profile');
const top = Number(topArg || 30);
const kViewport = {width: 1280, height: 720};
const kSampleMicroseconds = 200;
const symbols = new Map(symbolsArg ? readFileSync(symbolsArg, 'utf8').split('\n')
    .map((line) => /^(\d+):(.*)$/.exec(line)).filter(Boolean).map(([, index, name]) => [index, name]) : []);

// A wasm function's name from the map, where there is one.
function nameOf(functionName) {
    const index = /^(?:wasm-function\[|\$)(\d+)\]?$/.exec(functionName);
    return index && symbols.has(index[1]) ? symbols.get(index[1]) : functionName;
}

// The kind of code a profile node's function is.
function kindOf({url, functionName}) {
    if (/\.wasm$/.test(url) || /^(wasm-function|\$)/.test(functionName)) return 'game wasm';
    if (/greyhide-page\.[0-9a-f]+\.js$/.test(url)) return 'game script (Emscripten glue)';
    if (/\/(index\.html)?$/.test(url)) return 'page loader';
    if (functionName.startsWith('(')) return functionName;
    return url ? 'other script' : 'browser built-in';
}

// Self time in ms of each node, from the samples' time deltas, over the first `untilMs` of the
// profile (the game runs on while the profiler is stopped).
function selfTimes(profile, untilMs) {
    const self = new Map();
    let at = 0;
    profile.samples.forEach((id, i) => {
        at += profile.timeDeltas[i] / 1000;
        if (at <= untilMs) self.set(id, (self.get(id) ?? 0) + profile.timeDeltas[i] / 1000);
    });
    return self;
}

function summary(profile, untilMs) {
    const self = selfTimes(profile, untilMs);
    const byKind = {};
    const byFunction = new Map();
    for (const node of profile.nodes) {
        const ms = self.get(node.id) ?? 0;
        if (!ms) continue;
        const frame = node.callFrame;
        const kind = kindOf(frame);
        byKind[kind] = (byKind[kind] ?? 0) + ms;
        const name = `${nameOf(frame.functionName) || '(anonymous)'} [${kind}]`;
        byFunction.set(name, (byFunction.get(name) ?? 0) + ms);
    }
    const round = (ms) => Math.round(ms * 10) / 10;
    return {
        byKindMs: Object.fromEntries(
            Object.entries(byKind).sort((a, b) => b[1] - a[1]).map(([k, ms]) => [k, round(ms)])),
        topFunctionsMs: [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, top)
                            .map(([name, ms]) => [name, round(ms)]),
    };
}

rmSync(out, {recursive: true, force: true});
mkdirSync(out, {recursive: true});
const layout = readLayout(join(build, 'greyhide-node'));
const server = await serve(join(build, 'site'));
const browser = await Browser.launch({profileDir: join(out, 'profile'), ...kViewport});
try {
    const page = browser.page;
    await page.send('Profiler.enable');
    await page.send('Profiler.setSamplingInterval', {interval: kSampleMicroseconds});
    await page.send('Profiler.start');
    const game = new GamePage({page, url: `${server.url}/`, layout, outDir: out});
    const startedAt = Date.now();
    const firstFrameMs = await game.open();
    const {profile} = await page.send('Profiler.stop');
    writeFileSync(join(out, 'start.cpuprofile'), JSON.stringify(profile));
    // The profile starts before the navigation, by as much as the navigation's own start came
    // after the profiler's.
    const navigationStart = await page.evaluate('performance.timeOrigin');
    const untilMs = navigationStart - startedAt + firstFrameMs;
    const pageLines = page.console.filter((line) => /^page: .* at \d+ ms$/.test(line));
    console.log(JSON.stringify({firstFrameMs, profiledMs: Math.round(untilMs), pageLines,
                                ...summary(profile, untilMs)}, null, 2));
} finally {
    await browser.close();
    await server.close();
}
