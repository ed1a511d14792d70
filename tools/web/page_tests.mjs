// The page in headless Chromium, played as a player would: a first start's consent, the way to
// level 0 and past its countdown by synthetic touches and clicks, the grey bar dragged by mouse
// and by touch with the field's grey read from screenshots, and a reload that keeps the
// progress, as does a browser killed just after a setting was switched, and a phone turned
// upright covering the game with a sign and pausing it. Then the faces for what a player types,
// which the page fetches only once the rating prompt's comment field takes the focus: typed text
// kept and drawn while they come and drawn with them once in, kept for offline play, and a game
// that plays on where they cannot be fetched. Screenshots and the console go to OUT
// (build/web/page-tests by default).
//
//   GREYHIDE_WEB_BUILD=build/web node --test tools/web/page_tests.mjs
import assert from 'node:assert/strict';
import {mkdirSync, rmSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';

import {Browser, sleep, until} from './page_test/browser.mjs';
import {GamePage} from './page_test/game_page.mjs';
import {readLayout} from './page_test/layout.mjs';
import {isGrey, screenLooks} from './page_test/screens.mjs';
import {serve, siteFiles} from './page_test/static_server.mjs';

const build = resolve(process.env.GREYHIDE_WEB_BUILD || 'build/web');
const out = resolve(process.env.GREYHIDE_PAGE_TEST_OUT || join(build, 'page-tests'));
// A phone held sideways at the layout's shape.
const kViewport = {
    width: 1280,
    height: 720
};
// The countdown holds the field for four seconds; the lesson stops it two seconds later.
const kCountdownMs = 5000;
const kLessonStopMs = 15000;
// After the lesson's grey is matched, its enemy passes and the lesson is stored.
const kLessonEndMs = 14000;
// The whole suite, waits for the game's own clock included, ends within this.
const kSuiteMs = 240000;

let server;
let layout;
const browsers = [];  // every browser started, the last one in use
let game;
let looks;

// Starts a browser on the suite's profile and points `game` at its page.
async function startBrowser() {
    const browser = await Browser.launch({profileDir: join(out, 'profile'), ...kViewport});
    browsers.push(browser);
    const shotsTaken = game ? game.shots : 0;  // a later browser's screenshots follow on
    game =
        new GamePage({page: browser.page, url: `${server.url}/`, layout, outDir: out});
    game.shots = shotsTaken;
    looks = screenLooks(game);
}

// Screenshots until `look` holds, or fails saying what was awaited.
async function expectShot(name, look, timeoutMs, what) {
    const {image, held} = await game.shootUntil(name, look, timeoutMs);
    assert.ok(held, `${what} (see ${out}/*-${name}.png)`);
    return image;
}

// The game's own view of itself, through the page's commands.
async function state() {
    assert.ok(await game.hasScriptRunner(), 'the page offers the script runner to its JavaScript');
    return game.query('dump');
}

// After a start the stored consent must hold: the start screen shows, no consent window over
// it. Resolves with the screenshot.
async function expectConsentKept(name, after) {
    await sleep(300);
    const image = await game.shoot(name);
    assert.ok(
        !looks.consentAsked(image) && looks.startScreen(image),
        `after ${after} the consent window asks again: the stored progress was lost`);
    return image;
}

// The stored values as the game reads them.
async function expectStored(prefs) {
    const dump = await state();
    for (const [key, value] of Object.entries(prefs)) {
        assert.equal(dump.prefs[key], value, `the stored ${key}`);
    }
}

describe('the page in headless Chromium', {timeout: kSuiteMs}, () => {
    before(async () => {
        rmSync(out, {recursive: true, force: true});
        mkdirSync(out, {recursive: true});
        layout = readLayout(join(build, 'greyhide-node'));
        server = await serve(join(build, 'site'));
        await startBrowser();
    });

    after(async () => {
        for (const [i, browser] of browsers.entries()) {
            await browser.close();
            writeFileSync(
                join(out, `console-${i + 1}.log`), browser.page.console.join('\n') + '\n');
            writeFileSync(join(out, `browser-${i + 1}.log`), browser.log());
        }
        if (server) await server.close();
    });

    it('draws its first frame, asking a first start for consent, without aborting', async () => {
        const firstFrameMs = await game.open();
        await sleep(300);
        await expectShot(
            'first-frame', looks.consentAsked, 5000, 'a first start shows the consent window');
        assert.deepEqual(game.page.errors, [], 'the page logged no abort or uncaught error');
        console.log(`first frame ${firstFrameMs} ms after navigation`);
    });

    it('reaches level 0 by touch and mouse and plays past its countdown', async () => {
        await game.tap('PolicyToggle', 'touch');
        await sleep(200);
        await game.tap('ApplyButton', 'mouse');
        await expectShot(
            'start-screen', looks.startScreen, 5000, 'accepting uncovers the start screen');
        await game.tap('Play', 'touch');
        await expectShot(
            'level-map', looks.levelMap, 8000, 'Play leads to the level map, level 0 next');
        await game.tap('LoadLevel0', 'mouse');
        const countdown =
            await expectShot('countdown', looks.playScreen, 8000, 'level 0 opens the play screen');
        assert.ok(!looks.lessonHint(countdown), 'the lesson waits for the countdown');
        await expectShot(
            'lesson-stop', looks.lessonHint, kLessonStopMs,
            'past the countdown the run starts and the lesson stops it with its hint');
        const dump = await state();
        assert.equal(dump.screen, 'Game');
        assert.equal(dump.timeScale, 0, 'the lesson holds the game');
        assert.deepEqual(game.page.errors, []);
    });

    // The lesson's stop holds the bar at 0.5 until its enemy's grey (0.2) is matched: the
    // drags stay clear of its window (0.05 to 0.35) but the last. Each drag's screenshot is taken
    // while the pointer still holds the handle and again after it lets go.
    const drags = [
        {input: 'touch', to: 1, grey: 255},
        {input: 'mouse', to: 0.45, grey: 115},
        {input: 'touch', to: 0.8, grey: 204},
        {input: 'mouse', to: 0.2, grey: 51},
    ];
    it('drags the grey bar by mouse and touch, the field following it', async () => {
        let value = 0.5;
        let previous = looks.fieldGrey(await game.shoot('before-drags'));
        for (const drag of drags) {
            const label = `${drag.input}-to-${drag.to}`;
            const held = await game.dragBar(value, drag.to, drag.input, `${label}-held`);
            await sleep(200);
            const released = await game.shoot(`${label}-released`);
            for (const [when, image] of [['held', held], ['released', released]]) {
                const field = looks.fieldGrey(image);
                field.forEach(
                    (colour) => assert.ok(
                        isGrey(drag.grey)(colour),
                        `${label} (${when}): the field reads ${JSON.stringify(field)}, not grey ${
                            drag.grey}`));
                const lighter = drag.to > value;
                field.forEach(
                    (colour, i) => assert.ok(
                        lighter ? colour[0] > previous[i][0] : colour[0] < previous[i][0],
                        `${label} (${when}): the field did not turn ${
                            lighter ? 'lighter' : 'darker'}`));
            }
            const bar = await game.query('inspect GradientScrollbar');
            assert.ok(Math.abs(bar.value - drag.to) < 0.02, `${label}: the bar reads ${bar.value}`);
            previous = looks.fieldGrey(released);
            value = drag.to;
        }
        const dump = await state();
        assert.ok(
            Math.abs(dump.vars['GameController.gradientValue'] - 0.2) < 0.02,
            'the game holds the last value');
        await expectShot(
            'lesson-resumed', (image) => !looks.lessonHint(image), 3000,
            'matching the enemy\'s grey ends the lesson\'s stop');
    });

    it('keeps the consent and the finished lesson across a reload', async () => {
        // The lesson is stored once its enemy has passed.
        const stored = async () => (await state()).prefs.TutorialIsDone_SaveKey0 === 1;
        const deadline = Date.now() + 2 * kLessonEndMs;
        while (!(await stored()) && Date.now() < deadline) await sleep(250);
        assert.ok(await stored(), 'the lesson was stored before the reload');
        await game.reload();
        await expectConsentKept('reloaded', 'the reload');
        await expectStored({'PrivacyPolicyApplyWindow.Appear': 1, TutorialIsDone_SaveKey0: 1});
        await game.tap('Play', 'touch');
        await expectShot(
            'level-map-again', looks.levelMap, 8000, 'Play leads to the level map again');
        await game.tap('LoadLevel0', 'touch');
        await expectShot('replay', looks.playScreen, 8000, 'level 0 opens again');
        // A finished lesson does not stop the replay: no hint through the time it came before.
        const {held} = await game.shootUntil('replay-running', looks.lessonHint, 9000);
        assert.ok(!held, 'the replay stops for the lesson again: its end was not kept');
        assert.deepEqual(game.page.errors, []);
    });

    // A write the page makes just before it is killed: nothing runs at its end, so only what
    // the store flushed as each write was committed can be there.
    it('keeps a setting switched just before the browser is killed', async () => {
        await game.reload();
        await sleep(300);
        const soundOn = await expectShot(
            'sound-on', looks.startScreen, 5000,
            'a reload shows the start screen: the consent was kept');
        await game.tap('SwitchSound', 'touch');
        await sleep(300);
        const soundOff = await game.shoot('sound-off');
        const icon = game.rect('SoundImg');
        assert.ok(
            game.differenceOver(soundOn, soundOff, icon) > 10, 'the switch turns the sound off');
        await sleep(700);
        await browsers.at(-1).kill();
        await startBrowser();
        await game.open();
        const restarted = await expectConsentKept('restarted', 'the browser was killed');
        assert.ok(
            game.differenceOver(soundOff, restarted, icon) < 4,
            'after the browser was killed the sound is on again: the switch was lost');
        await expectStored({SoundSettings_SaveKey: 0, TutorialIsDone_SaveKey0: 1});
        assert.deepEqual(game.page.errors, []);
    });

    // The game is landscape: a phone turned upright gets a sign to turn it back over the game,
    // and a level in play is paused as when the page is left.
    it('covers a level with a sign and pauses it when the phone is turned upright', async () => {
        await game.tap('Play', 'touch');
        await expectShot('level-map-upright', looks.levelMap, 8000, 'Play leads to the level map');
        await game.tap('LoadLevel0', 'touch');
        await expectShot('before-turning', looks.playScreen, 8000, 'level 0 opens');
        await sleep(kCountdownMs);
        const turnShown = 'getComputedStyle(document.getElementById("turn")).display !== "none"';
        assert.equal(await game.page.evaluate(turnShown), false, 'no sign while held sideways');

        await game.page.setViewport({width: 412, height: 915, mobile: true});
        await sleep(500);
        assert.equal(await game.page.evaluate(turnShown), true, 'upright, the sign covers the game');
        await game.shoot('upright');
        const paused = async () => (await game.query('inspect PauseWindow')).activeSelf === true;
        const deadline = Date.now() + 3000;
        while (!(await paused()) && Date.now() < deadline) await sleep(100);
        assert.ok(await paused(), 'turning upright opens the pause window');
        assert.equal((await state()).timeScale, 0, 'the level waits while the phone is upright');

        await game.page.setViewport({...kViewport, mobile: false});
        await sleep(500);
        assert.equal(await game.page.evaluate(turnShown), false, 'turned back, the sign goes');
        await game.shoot('turned-back');
        assert.deepEqual(game.page.errors, []);
    });
});

// A Danish player's words: the game's own texts have no "ø", so the faces a start has draw it
// as a box, and the faces for typing draw it.
const kTyped = 'Søren: god ø';
const kUnshownLetter = /no font draws U\+00F8/;

describe('the faces for typing in headless Chromium', {timeout: kSuiteMs}, () => {
    const typingOut = join(out, 'typing');
    let typingServer;
    let typing;
    let profiles = 0;
    const typingBrowsers = [];

    before(async () => {
        mkdirSync(typingOut, {recursive: true});
        layout = layout || readLayout(join(build, 'greyhide-node'));
        typingServer = await serve(join(build, 'site'));
        typing = siteFiles(join(build, 'site')).files.typing;
    });

    after(async () => {
        for (const [i, browser] of typingBrowsers.entries()) {
            await browser.close();
            writeFileSync(
                join(typingOut, `console-${i + 1}.log`), browser.page.console.join('\n') + '\n');
        }
        if (typingServer) await typingServer.close();
    });

    const typingFetches = (from) =>
        typingServer.requests.slice(from).filter((r) => r.path.endsWith(`/${typing.name}`)).length;

    // A browser on a fresh profile, past a first start's consent to the start screen.
    async function startScreenOnFreshProfile(name) {
        profiles += 1;
        const browser = await Browser.launch(
            {profileDir: join(typingOut, `profile-${profiles}`), ...kViewport});
        typingBrowsers.push(browser);
        const typingGame =
            new GamePage({page: browser.page, url: `${typingServer.url}/`, layout, outDir: typingOut});
        typingGame.shots = profiles * 20;
        await typingGame.open();
        const typingLooks = screenLooks(typingGame);
        assert.ok((await typingGame.shootUntil(`${name}-consent`, typingLooks.consentAsked, 5000)).held,
                  'a first start shows the consent window');
        await typingGame.tap('PolicyToggle', 'touch');
        await sleep(200);
        await typingGame.tap('ApplyButton', 'touch');
        assert.ok((await typingGame.shootUntil(`${name}-start`, typingLooks.startScreen, 5000)).held,
                  'accepting uncovers the start screen');
        return {browser, game: typingGame, looks: typingLooks};
    }

    const shown = async (on, name) => (await on.query(`inspect ${name}`)).activeInHierarchy === true;
    const gone = (on, name) => on.query(`inspect ${name}`).then(() => false, () => true);

    // From the start screen: the rating prompt, a low rating, its comment field shown.
    async function openComment(on) {
        await on.tap('Rate', 'touch');
        await until('the rating prompt opens', () => shown(on, 'Star0'), 5000, on.page);
        await sleep(300);
        await on.tap('Star0', 'touch');
        await until('a low rating opens the comment field', () => shown(on, 'Comment'), 5000, on.page);
        await sleep(300);
    }

    // A tap on the comment field; the host takes typed text from the frame after the focus
    // moved, as no finger can type sooner.
    async function focusComment(on) {
        await on.tap('Comment', 'touch');
        await sleep(200);
    }

    // The comment field's picture once its text is `kTyped` and drawn.
    async function typedShot(on, name) {
        let text = null;
        await until(() => `the field holds every character typed (it holds ${JSON.stringify(text)})`,
                    async () => (text = (await on.query('inspect Comment/Text')).text) === kTyped,
                    5000, on.page);
        await sleep(300);
        return on.shoot(name);
    }

    it('fetches them once, when the comment field takes the focus, drawing what was typed before they came with them', async () => {
        assert.ok(typing, 'the site has the faces for typing apart from its data');
        const from = typingServer.requests.length;
        const {browser, game: on} = await startScreenOnFreshProfile('english');
        const page = browser.page;
        await openComment(on);
        const empty = await on.shoot('comment-open');
        assert.equal(typingFetches(from), 0, 'no faces for typing before a field takes the focus');

        const release = typingServer.holdBack((path) => path.endsWith(`/${typing.name}`));
        let arrived;
        try {
            await focusComment(on);
            await until('the focus asks for the faces', () => typingFetches(from) === 1, 5000, page);
            await page.type(kTyped);
            const before = await typedShot(on, 'typed-while-faces-come');
            assert.ok(on.pixelsApartOver(empty, before, on.rect('Comment'), 24) > 0,
                      'what is typed while the faces come is drawn at once');
            assert.ok(page.console.some((line) => kUnshownLetter.test(line)),
                      'the faces a start has lack the letter (the test would prove nothing)');
            const arrivedFrom = page.console.length;
            release();
            await page.waitForConsole(/^page: typing faces in at/, 10000, arrivedFrom);
            arrived = await typedShot(on, 'typed-with-faces');
            assert.ok(on.pixelsApartOver(before, arrived, on.rect('Comment'), 24) > 0,
                      'once the faces are in, the typed text is drawn again with them');
            assert.ok(!page.console.slice(arrivedFrom).some((line) => kUnshownLetter.test(line)),
                      'with the faces for typing every typed letter is drawn');
        } finally {
            release();
        }

        // Another prompt, another focus: the faces are in already.
        await on.tap('Destroy', 'touch');
        await until('the prompt closes', () => gone(on, 'RateWindow'), 5000, page);
        await openComment(on);
        await focusComment(on);
        await page.type(kTyped);
        const again = await typedShot(on, 'typed-again');
        assert.equal(on.pixelsApartOver(arrived, again, on.rect('Comment')), 0,
                     'a second comment draws the same');
        assert.equal(typingFetches(from), 1, 'the faces for typing are fetched once');
        await until('the worker keeps the faces for typing', () => page.evaluate(`caches.keys().then(
            async (names) => names.length == 1 &&
                !!(await (await caches.open(names[0])).match(${JSON.stringify(typing.name)})))`),
                    10000, page);

        await typingServer.stop();
        try {
            await on.reload();
            await sleep(300);
            await openComment(on);
            await focusComment(on);
            await page.type(kTyped);
            const offline = await typedShot(on, 'typed-offline');
            assert.equal(on.pixelsApartOver(arrived, offline, on.rect('Comment')), 0,
                         'offline after a first visit, the field draws the same');
        } finally {
            await typingServer.start();
        }
        assert.deepEqual(page.errors, []);
    });

    it('plays on with the faces it has where the faces for typing cannot be fetched', async () => {
        const {browser, game: on, looks: typingLooks} = await startScreenOnFreshProfile('blocked');
        const page = browser.page;
        await openComment(on);
        const empty = await on.shoot('blocked-comment-open');
        // Offline on a first visit: nothing was kept.
        await typingServer.stop();
        try {
            const from = page.console.length;
            await focusComment(on);
            await page.waitForConsole(/^page: no typing faces yet/, 10000, from);
            await page.type(kTyped);
            const typed = await typedShot(on, 'blocked-typed');
            assert.ok(on.pixelsApartOver(empty, typed, on.rect('Comment'), 24) > 0,
                      'the typed text is drawn with the faces there are');
            await on.tap('Destroy', 'touch');
            await until('the prompt closes', () => gone(on, 'RateWindow'), 5000, page);
            await on.tap('Play', 'touch');
            assert.ok((await on.shootUntil('blocked-level-map', typingLooks.levelMap, 8000)).held,
                      'the game plays on: Play leads to the level map');
        } finally {
            await typingServer.start();
        }
        assert.deepEqual(page.errors, []);
    });
});
