// The page's core in another browser engine than Chromium's, under an X server: it draws, a
// level is played by touch, the progress is kept over a reload, and after a first load the
// page plays with the server stopped. The engine is GREYHIDE_ENGINE: firefox (Firefox ESR over
// WebDriver BiDi) or webkit (WebKitGTK's MiniBrowser through WebKitWebDriver). Screenshots and
// the console go to OUT/ENGINE/.
//
//   GREYHIDE_ENGINE=firefox GREYHIDE_WEB_BUILD=build/web xvfb-run -a \
//       node --experimental-websocket --test tools/web/page_engine_tests.mjs
import assert from 'node:assert/strict';
import {mkdirSync, rmSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';

import {FirefoxBrowser} from './page_test/bidi_browser.mjs';
import {WebKitBrowser} from './page_test/webdriver_browser.mjs';
import {sleep} from './page_test/browser.mjs';
import {GamePage} from './page_test/game_page.mjs';
import {readLayout} from './page_test/layout.mjs';
import {screenLooks} from './page_test/screens.mjs';
import {serve} from './page_test/static_server.mjs';

const engines = {firefox: FirefoxBrowser, webkit: WebKitBrowser};
const engine = process.env.GREYHIDE_ENGINE || 'firefox';
const build = resolve(process.env.GREYHIDE_WEB_BUILD || 'build/web');
const out = join(resolve(process.env.GREYHIDE_PAGE_TEST_OUT || join(build, 'page-tests')), engine);
const kViewport = {width: 1280, height: 720};
const kSuiteMs = 240000;

let server;
let browser;
let game;
let looks;

async function expectShot(name, look, timeoutMs, what) {
    const {image, held} = await game.shootUntil(name, look, timeoutMs);
    assert.ok(held, `${engine}: ${what} (see ${out}/*-${name}.png)`);
    return image;
}

describe(`the page in ${engine}`, {timeout: kSuiteMs}, () => {
    before(async () => {
        assert.ok(engines[engine], `no driver for ${engine}`);
        rmSync(out, {recursive: true, force: true});
        mkdirSync(out, {recursive: true});
        server = await serve(join(build, 'site'));
        browser = await engines[engine].launch({profileDir: join(out, 'profile'), ...kViewport});
        game = new GamePage({page: browser.page, url: `${server.url}/`,
                             layout: readLayout(join(build, 'greyhide-node')), outDir: out});
        looks = screenLooks(game);
    });

    after(async () => {
        if (browser) {
            await browser.page.readLog?.();
            writeFileSync(join(out, 'console.log'), browser.page.console.join('\n') + '\n');
            writeFileSync(join(out, 'browser.log'), browser.log());
            await browser.close();
        }
        if (server) await server.close();
    });

    it('draws its first frame, asking a first start for consent', async () => {
        const ms = await game.open();
        await expectShot('first-frame', looks.consentAsked, 8000, 'a first start shows the consent window');
        console.log(`${engine}: first frame ${ms} ms after navigation`);
    });

    it('plays level 0 by touch past its lesson', async () => {
        // The touches the canvas gets: a driver that sent a mouse instead would play on.
        await game.page.evaluate(`(window.touchesSeen = 0, document.getElementById('canvas')
            .addEventListener('touchstart', () => ++window.touchesSeen, true), 0)`);
        await game.tap('PolicyToggle', 'touch');
        await sleep(300);
        await game.tap('ApplyButton', 'touch');
        await expectShot('start-screen', looks.startScreen, 8000, 'accepting uncovers the start screen');
        await game.tap('Play', 'touch');
        await expectShot('level-map', looks.levelMap, 10000, 'Play leads to the level map');
        await game.tap('LoadLevel0', 'touch');
        await expectShot('countdown', looks.playScreen, 10000, 'level 0 opens the play screen');
        await expectShot('lesson-stop', looks.lessonHint, 20000, 'the lesson stops the run with its hint');
        await game.dragBar(0.5, 0.2, 'touch', 'dragged');
        await expectShot('lesson-resumed', (image) => !looks.lessonHint(image), 5000,
                         'matching the enemy\'s grey by touch ends the lesson\'s stop');
        const bar = await game.query('inspect GradientScrollbar');
        assert.ok(Math.abs(bar.value - 0.2) < 0.03, `${engine}: the bar reads ${bar.value}`);
        const touches = await game.page.evaluate('window.touchesSeen');
        assert.equal(touches, 5, `${engine}: the canvas got ${touches} of the 5 touches`);
    });

    it('keeps its progress over a reload', async () => {
        await game.page.evaluate('Module.dataDirSaved()');
        await game.reload();
        await sleep(500);
        const image = await game.shoot('reloaded');
        assert.ok(!looks.consentAsked(image) && looks.startScreen(image),
                  `${engine}: after a reload the consent is asked again: the progress was lost`);
    });

    it('plays offline after a first load', async () => {
        const controlled = async () => game.page.evaluate(
            'navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)');
        const deadline = Date.now() + 15000;
        while (!(await controlled()) && Date.now() < deadline) await sleep(200);
        assert.ok(await controlled(), `${engine}: the service worker controls the page`);
        await server.stop();
        try {
            await game.reload();
            await sleep(500);
            await expectShot('offline', looks.startScreen, 8000,
                             'with the server stopped the page reloads and shows the start screen');
            await game.tap('Play', 'touch');
            await expectShot('offline-level-map', looks.levelMap, 10000, 'offline, Play leads on');
        } finally {
            await server.start();
        }
    });
});
