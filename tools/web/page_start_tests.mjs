// The page as a site in headless Chromium: its loading screen on a slow link, the installable
// app (manifest, icons, favicon), offline play from the service worker and a new build taking
// over the cached one, every start that cannot go as usual showing its message instead of a
// black page (site data blocked, a second tab, the wasm missing or broken), the software
// drawing without WebGL in the right colours, and the automation's time. Each case starts a
// browser of its own on a fresh profile. Screenshots and logs go to OUT/start/.
//
//   GREYHIDE_WEB_BUILD=build/web node --test tools/web/page_start_tests.mjs
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, describe, it} from 'node:test';

import {Browser, sleep, until} from './page_test/browser.mjs';
import {GamePage} from './page_test/game_page.mjs';
import {readLayout} from './page_test/layout.mjs';
import {decodePng} from './page_test/png.mjs';
import {screenLooks} from './page_test/screens.mjs';
import {serve, siteFiles} from './page_test/static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.env.GREYHIDE_WEB_BUILD || 'build/web');
const site = join(build, 'site');
const out = join(resolve(process.env.GREYHIDE_PAGE_TEST_OUT || join(build, 'page-tests')), 'start');
const kViewport = {width: 1280, height: 720};
// 20 Mbit/s.
const kSlowLinkBytesPerSecond = 2500000;
const kSuiteMs = 300000;

let server;
let layout;
let profiles = 0;
const browsers = [];
const scratch = mkdtempSync(join(tmpdir(), 'greyhide-page-start-'));

async function launch(options = {}) {
    profiles += 1;
    const browser = await Browser.launch(
        {profileDir: join(out, `profile-${profiles}`), ...kViewport, ...options});
    browsers.push(browser);
    return browser;
}

function gameOn(page, name) {
    const game = new GamePage({page, url: `${server.url}/`, layout, outDir: out});
    game.shots = browsers.length * 10;
    game.name = name;
    return game;
}

// The page's message over everything, or null when none shows.
const kMessage = `(() => {
    const box = document.getElementById('message');
    return box.hidden ? null : {text: box.querySelector('.text').textContent,
                                button: box.querySelector('button').hidden ? null :
                                        box.querySelector('button').textContent};
})()`;
const kNotice = `(() => {
    const box = document.getElementById('notice');
    return box.hidden ? null : box.querySelector('.text').textContent;
})()`;

// A copy of the site with `change(folder, files)` made to it.
function siteCopy(name, change) {
    const folder = join(scratch, name);
    mkdirSync(folder, {recursive: true});
    for (const file of readdirSync(site)) copyFileSync(join(site, file), join(folder, file));
    change(folder, siteFiles(site).files);
    return folder;
}

// Pixels of two screenshots that differ by more than `tolerance` in a channel, as a share.
function shareApart(first, second, tolerance) {
    let apart = 0;
    for (let y = 0; y < first.height; y += 2) {
        for (let x = 0; x < first.width; x += 2) {
            const a = first.at(x, y);
            const b = second.at(x, y);
            if (a.some((c, i) => Math.abs(c - b[i]) > tolerance)) apart += 1;
        }
    }
    return apart / (Math.ceil(first.height / 2) * Math.ceil(first.width / 2));
}

// Opens the page on a fresh browser and waits for the consent window of a first start.
async function firstStart(name, options = {}) {
    const browser = await launch(options);
    const game = gameOn(browser.page, name);
    const firstFrameMs = await game.open();
    const looks = screenLooks(game);
    const {image, held} = await game.shootUntil(`${name}-consent`, looks.consentAsked, 5000);
    assert.ok(held, `${name}: a first start shows the consent window`);
    return {browser, game, image, firstFrameMs, looks};
}

describe('the page as a site in headless Chromium', {timeout: kSuiteMs}, () => {
    before(async () => {
        rmSync(out, {recursive: true, force: true});
        mkdirSync(out, {recursive: true});
        layout = readLayout(join(build, 'greyhide-node'));
        server = await serve(site);
    });

    after(async () => {
        for (const [i, browser] of browsers.entries()) {
            await browser.close();
            writeFileSync(join(out, `console-${i + 1}.log`), browser.page.console.join('\n') + '\n');
        }
        if (server) await server.close();
        rmSync(scratch, {recursive: true, force: true});
    });

    it('shows its loading screen with progress by the bytes on a slow link', async () => {
        server.throttle(kSlowLinkBytesPerSecond);
        try {
            const browser = await launch();
            const page = browser.page;
            await page.send('Page.addScriptToEvaluateOnNewDocument', {
                source: `window.__progress = [];
                    new MutationObserver(() => {
                        const box = document.getElementById('loading');
                        if (box) window.__progress.push({at: performance.now(),
                            value: Number(box.getAttribute('aria-valuenow')),
                            status: document.getElementById('loading-status').textContent,
                            shown: !box.classList.contains('gone')});
                    }).observe(document, {subtree: true, attributes: true, childList: true,
                                          characterData: true});`,
            });
            // A browser's first page waits for its own start (about 0.4 s here, as long for
            // a blank page): the page's time is measured on a browser already running.
            await page.navigate(`${server.url}/favicon.ico`);
            await sleep(500);
            const game = gameOn(page, 'slow');
            await game.open();
            const seen = await page.evaluate('window.__progress');
            const paint = await page.evaluate(
                'performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? null');
            assert.ok(paint !== null && paint < 300,
                      `the loading screen is drawn ${paint} ms after navigation, not within 300`);
            const title = await page.evaluate('document.querySelector("#loading h1").textContent');
            assert.equal(title, 'Greyhide');
            const values = seen.filter((s) => s.shown).map((s) => s.value);
            const steps = new Set(values).size;
            assert.ok(steps >= 5, `the bar moved in ${steps} steps: ${values.join(' ')}`);
            assert.ok(values.every((v, i) => i == 0 || v >= values[i - 1]), 'the bar only grows');
            assert.equal(Math.max(...values), 100, 'the bar fills once every byte is in');
            const firstProgress = seen.find((s) => s.value > 0 && s.value < 100);
            assert.ok(firstProgress && firstProgress.at < 1000,
                      `progress first showed at ${firstProgress?.at} ms`);
            assert.ok(seen.some((s) => s.status == 'Starting' && s.shown),
                      'the screen says it is starting once the files are in');
            assert.equal(await page.evaluate('document.getElementById("loading").classList.contains("gone")'),
                         true, 'the first frame takes the loading screen away');
            console.log(`slow link: progress from ${Math.round(firstProgress.at)} ms, ` +
                        `${steps} steps`);
        } finally {
            server.throttle(0);
        }
    });

    it('is an installable app: manifest, icons, favicon and home-screen settings', async () => {
        const browser = await launch();
        const game = gameOn(browser.page, 'manifest');
        await game.open();
        const {url, errors, data} = await browser.page.send('Page.getAppManifest');
        assert.ok(url.endsWith('/greyhide.webmanifest'), `the page links its manifest (${url})`);
        assert.deepEqual(errors, [], 'the browser reads the manifest without errors');
        const manifest = JSON.parse(data);
        assert.equal(manifest.name, 'Greyhide');
        assert.equal(manifest.display, 'fullscreen');
        assert.equal(manifest.orientation, 'landscape');
        assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
        assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
        const pictures = [
            ...manifest.icons.map((icon) => ({src: icon.src, size: Number(icon.sizes.split('x')[0]),
                                               purpose: icon.purpose})),
            {src: 'apple-touch-icon.png', size: 180, purpose: 'home screen'},
        ];
        for (const need of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
            assert.ok(pictures.some((p) => p.size == need[0] && p.purpose == need[1]),
                      `an icon of ${need[0]} px for ${need[1]}`);
        }
        for (const picture of pictures) {
            const response = await fetch(`${server.url}/${picture.src}`);
            assert.equal(response.status, 200, picture.src);
            const image = decodePng(Buffer.from(await response.arrayBuffer()));
            assert.deepEqual([image.width, image.height], [picture.size, picture.size], picture.src);
            if (picture.purpose != 'any') {
                // Home screens and maskable shapes show every corner: they must be opaque.
                assert.equal(image.alpha(0, 0), 255, `${picture.src}: an opaque corner`);
            }
        }
        const favicon = Buffer.from(await (await fetch(`${server.url}/favicon.ico`)).arrayBuffer());
        assert.deepEqual([...favicon.subarray(0, 4)], [0, 0, 1, 0], 'favicon.ico is an icon');
        const head = await browser.page.evaluate(`({
            apple: document.querySelector('link[rel=apple-touch-icon]')?.href,
            capable: document.querySelector('meta[name=apple-mobile-web-app-capable]')?.content,
            title: document.querySelector('meta[name=apple-mobile-web-app-title]')?.content,
            theme: document.querySelector('meta[name=theme-color]')?.content })`);
        assert.ok(head.apple.endsWith('/apple-touch-icon.png'));
        assert.equal(head.capable, 'yes');
        assert.equal(head.title, 'Greyhide');
        assert.equal(head.theme, manifest.theme_color);
    });

    it('plays offline after a first load, and a new build replaces the cached one', async () => {
        const {browser, game, looks} = await firstStart('offline');
        const page = browser.page;
        const files = siteFiles(site).files;
        await until('the service worker controls the page', () => page.evaluate(
            'navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)'),
            10000, page);
        const cached = await page.evaluate(`caches.keys().then(async (names) => {
            const cache = await caches.open(names[0]);
            return {names, urls: (await cache.keys()).map((r) => new URL(r.url).pathname)};
        })`);
        assert.equal(cached.names.length, 1, 'one cache, of this build');
        for (const file of [files.script.name, files.wasm.name, files.data.name]) {
            assert.ok(cached.urls.includes(`/${file}`), `${file} is kept for offline play`);
        }

        await server.stop();
        try {
            await game.reload();
            const {held} = await game.shootUntil('offline-consent', looks.consentAsked, 5000);
            assert.ok(held, 'with the server stopped the page reloads and draws the game');
            await game.tap('PolicyToggle', 'touch');
            await sleep(200);
            await game.tap('ApplyButton', 'touch');
            const started = await game.shootUntil('offline-start', looks.startScreen, 5000);
            assert.ok(started.held, 'offline, the game plays: the consent leads on');
        } finally {
            await server.start();
        }

        // A new build: another script, so new names, a new worker and a new cache.
        const stamped = join(scratch, 'stamped');
        execFileSync('node', [join(here, 'package_page.mjs'), build, stamped, '--uncompressed'],
                     {env: {...process.env, GREYHIDE_PAGE_STAMP: 'the next build'}});
        const next = siteFiles(stamped);
        assert.notEqual(next.files.script.name, files.script.name, 'the new build has new names');
        server.setRoot(stamped);
        try {
            await game.reload();
            const loaded = await page.evaluate(
                `[...document.scripts].map((s) => s.src).filter((s) => s.includes('greyhide-page'))`);
            assert.ok(loaded.some((src) => src.endsWith(next.files.script.name)),
                      `the reload runs the new build's script (${loaded})`);
            const caches = await until('the old cache is dropped', async () => {
                const names = await page.evaluate('caches.keys()');
                return names.length == 1 && names[0] != cached.names[0] ? names : null;
            }, 10000, page);
            const urls = await page.evaluate(`caches.open(${JSON.stringify(caches[0])})
                .then((cache) => cache.keys()).then((keys) => keys.map((r) => new URL(r.url).pathname))`);
            assert.ok(urls.includes(`/${next.files.script.name}`), 'the new build is kept');
            assert.ok(!urls.includes(`/${files.script.name}`), 'the old build is gone');
        } finally {
            server.setRoot(site);
        }
    });

    // The Chinese, Japanese and Korean faces are a file of their own, fetched only by a browser
    // of those languages, and kept by the worker for its offline play.
    it('fetches the faces of a language only for a browser of that language, and keeps them offline', async () => {
        const faces = siteFiles(site).files.faces;
        assert.ok(faces, 'the site has faces apart from its data');
        const fetchedFaces = (from) =>
            server.requests.slice(from).filter((r) => r.path.endsWith(faces.name)).length;

        let from = server.requests.length;
        const english = await firstStart('english-faces');
        assert.equal(fetchedFaces(from), 0, 'an English browser fetches no faces');
        await english.browser.close();

        from = server.requests.length;
        const browser = await launch();
        const page = browser.page;
        await page.send('Network.enable');
        await page.send('Network.setUserAgentOverride', {
            userAgent: await page.evaluate('navigator.userAgent'), acceptLanguage: 'ja-JP,ja',
        });
        const game = gameOn(page, 'japanese-faces');
        await game.open();
        const looks = screenLooks(game);
        assert.ok((await game.shootUntil('japanese-consent', looks.consentAsked, 5000)).held,
                  'a Japanese browser draws the consent window');
        await sleep(1500);  // the consent window's texts laid out
        const online = await game.shoot('japanese-consent-drawn');
        assert.equal(fetchedFaces(from), 1, 'a Japanese browser fetches the faces once');
        await until('the worker keeps the faces', () => page.evaluate(`caches.keys().then(async (names) =>
            names.length == 1 && (await caches.open(names[0])).match(${JSON.stringify(faces.name)})
                .then((kept) => !!kept))`), 10000, page);

        await server.stop();
        try {
            await game.reload();
            assert.ok((await game.shootUntil('japanese-offline-consent', looks.consentAsked, 5000)).held,
                      'offline, the Japanese page draws the consent window');
            await sleep(1500);
            const offline = await game.shoot('japanese-offline-consent-drawn');
            assert.ok(shareApart(online, offline, 24) < 0.002,
                      'offline, its Japanese texts are drawn as online');
            assert.ok(!page.console.some((line) => /Fonts: cannot open/.test(line)),
                      'every face it needs is there');
        } finally {
            await server.start();
        }
        assert.deepEqual(page.errors, []);
        await browser.close();
    });

    // Each way the store can be out of reach: the game plays from memory and says so, in the
    // browser's language.
    const unkeptCases = [
        {name: 'blocked', what: 'site data blocked', options: {blockSiteData: true},
         language: 'de-DE,de', text: /Fortschritt wird nicht gespeichert/},
        {name: 'no-indexeddb', what: 'no IndexedDB', options: {}, language: 'fr-FR,fr',
         before: 'Object.defineProperty(window, "indexedDB", {value: undefined});',
         text: /progression ne sera pas gardée/},
        {name: 'failing-indexeddb', what: 'an IndexedDB that fails', options: {}, language: 'en-US',
         before: 'IDBFactory.prototype.open = function () { throw new DOMException("refused", "UnknownError"); };',
         text: /^This browser keeps no data for this page: you can play, but your progress will not be kept\.$/},
    ];
    for (const c of unkeptCases) {
        it(`plays with ${c.what}, saying in the browser's language that progress is not kept`, async () => {
            const browser = await launch(c.options);
            await browser.page.send('Network.enable');
            await browser.page.send('Network.setUserAgentOverride', {
                userAgent: await browser.page.evaluate('navigator.userAgent'), acceptLanguage: c.language,
            });
            if (c.before) {
                await browser.page.send('Page.addScriptToEvaluateOnNewDocument', {source: c.before});
            }
            const game = gameOn(browser.page, c.name);
            await game.open();
            const looks = screenLooks(game);
            const {held} = await game.shootUntil(`${c.name}-consent`, looks.consentAsked, 5000);
            assert.ok(held, `with ${c.what} the game starts and asks for consent`);
            const notice = await until('the notice', () => browser.page.evaluate(kNotice), 3000);
            assert.match(notice, c.text, `the notice reads "${notice}"`);
            assert.equal(await browser.page.evaluate(kMessage), null, 'nothing covers the game');
            await game.tap('PolicyToggle', 'touch');
            await sleep(200);
            await game.tap('ApplyButton', 'touch');
            assert.ok((await game.shootUntil(`${c.name}-start`, looks.startScreen, 5000)).held,
                      'the game plays on: the consent leads to the start screen');
            assert.deepEqual(browser.page.errors, []);
            await browser.close();
        });
    }

    it('shows a second tab a message and lets it take the game over', async () => {
        const {browser, game: first} = await firstStart('first-tab');
        const second = gameOn(await browser.openPage(kViewport.width, kViewport.height, true),
                              'second-tab');
        await second.page.navigate(second.url);
        const message = await until('the second tab\'s message',
                                    () => second.page.evaluate(kMessage), 10000, second.page);
        assert.equal(message.text, 'Greyhide is open in another tab.');
        assert.equal(message.button, 'Play here');
        assert.equal(await first.page.evaluate(kMessage), null, 'the first tab plays on');

        const from = second.page.console.length;
        await second.page.evaluate('document.querySelector("#message button").click()');
        await second.awaitFirstFrame(from);
        assert.equal(await second.page.evaluate(kMessage), null, 'the message goes');
        const taken = await until('the first tab\'s message', () => first.page.evaluate(kMessage),
                                  5000, first.page);
        assert.equal(taken.text, 'Greyhide is now played in another tab.');
        assert.equal(taken.button, 'Play here');
        await until('the first tab\'s loop stops', () => first.page.evaluate(
            'Module.greyhide.halted === true'), 5000, first.page);
        assert.deepEqual([...first.page.errors, ...second.page.errors], []);
    });

    it('draws the same picture without WebGL as with it', async () => {
        const withGl = await firstStart('webgl');
        await sleep(500);
        const glShot = await withGl.game.shoot('webgl-consent-settled');
        await withGl.browser.close();
        const without = await firstStart('no-webgl', {args: ['--disable-webgl', '--disable-webgl2']});
        assert.equal(await without.browser.page.evaluate(
            'document.createElement("canvas").getContext("webgl") === null'), true,
                     'the browser really has no WebGL');
        await sleep(500);
        const softShot = await without.game.shoot('no-webgl-consent-settled');
        const apart = shareApart(glShot, softShot, 24);
        assert.ok(apart < 0.01, `${(apart * 100).toFixed(2)}% of the pixels differ`);
        // The Accept button, whose red and blue were once swapped.
        const button = without.game.rect('ApplyButton');
        const at = [button[0] + button[2] * 0.2, button[1] + button[3] * 0.5];
        const gl = withGl.game.colourAt(glShot, at);
        const soft = without.game.colourAt(softShot, at);
        assert.ok(gl.every((c, i) => Math.abs(c - soft[i]) <= 6),
                  `the Accept button is ${soft} without WebGL, ${gl} with it`);
    });

    it('says why when the wasm is missing or broken', async () => {
        const cases = [
            {name: 'missing', change: (folder, files) => rmSync(join(folder, files.wasm.name)),
             text: /^The game could not be loaded: .*HTTP 404/},
            {name: 'broken', change: (folder, files) => {
                 writeFileSync(join(folder, files.wasm.name), Buffer.from('not a wasm module'));
                 for (const suffix of ['.br', '.gz']) rmSync(join(folder, files.wasm.name + suffix));
             }, text: /^The game could not start: .*(CompileError|magic|wasm)/i},
        ];
        for (const c of cases) {
            server.setRoot(siteCopy(c.name, c.change));
            try {
                const browser = await launch();
                await browser.page.navigate(`${server.url}/`);
                const message = await until(`the message for a ${c.name} wasm`,
                                            () => browser.page.evaluate(kMessage), 10000, browser.page);
                assert.match(message.text, c.text, `${c.name}: "${message.text}"`);
                assert.equal(message.button, 'Try again');
                await browser.close();
            } finally {
                server.setRoot(site);
            }
        }
    });

    it('counts game time in `wait` and real time in `play`', async () => {
        const {game} = await firstStart('automation');
        await game.command('set pref PrivacyPolicyApplyWindow.Appear int 1');
        await game.command('load Game');
        await game.command('wait 5');  // the countdown
        // Given together, the three run in one turn of the game's loop: no frame of its own
        // comes between them.
        const started = Date.now();
        const [before, , afterWait] = await game.page.evaluate(`Promise.all(
            ['dump', 'wait 2', 'dump'].map((line) => Module.greyhide.command(line)))
            .then((replies) => replies.map((lines) => lines.find((l) => l.startsWith('{')))
                                      .map((json) => json && JSON.parse(json)))`);
        const waitedMs = Date.now() - started;
        assert.ok(Math.abs(afterWait.realTime - before.realTime - 2) < 0.001,
                  `wait 2 moved the real clock by ${afterWait.realTime - before.realTime}`);
        assert.equal(afterWait.frame - before.frame, 120, 'wait 2 ran 2 s of frames at 60 a second');
        if (before.timeScale == 1 && afterWait.timeScale == 1) {
            assert.ok(Math.abs(afterWait.time - before.time - 2) < 0.001, 'and the game clock by 2 s');
        }
        const playStarted = Date.now();
        const played = JSON.parse((await game.command('play 1')).find((l) => l.startsWith('{')));
        const playedMs = Date.now() - playStarted;
        assert.ok(playedMs >= 950 && playedMs < 2500, `play 1 took ${playedMs} ms`);
        assert.ok(played.frames >= 20, `play 1 ran ${played.frames} frames`);
        console.log(`wait 2: ${waitedMs} ms of real time; play 1: ${playedMs} ms, ${played.frames} frames`);
    });
});
