// The page's waits in headless Chromium: each way the game can be waiting for the browser
// (the frame loop's sleep, SDL's present between frames run back to back, a command of the
// script runner called through std::function, the built-in player's level, a committed save
// copied to IndexedDB, a reload reading it back) runs through code Asyncify must have made able
// to unwind. A function left out shows as a wasm trap ("unreachable") or a command that never
// answers, which these catch.
//
//   GREYHIDE_WEB_BUILD=build/web node --test tools/web/page_asyncify_tests.mjs
import assert from 'node:assert/strict';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';

import {Browser} from './page_test/browser.mjs';
import {GamePage} from './page_test/game_page.mjs';
import {readLayout} from './page_test/layout.mjs';
import {serve} from './page_test/static_server.mjs';

const build = resolve(process.env.GREYHIDE_WEB_BUILD || 'build/web');
const out = join(resolve(process.env.GREYHIDE_PAGE_TEST_OUT || join(build, 'page-tests')), 'asyncify');
const kSuiteMs = 240000;
// A command that has not answered by then is taken as a wait that never returned.
const kCommandMs = 60000;

let server;
let browser;
let game;

async function answer(line) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`'${line}' never answered`)), kCommandMs);
    });
    try {
        return await Promise.race([game.command(line), timeout]);
    } finally {
        clearTimeout(timer);
    }
}

async function dump() {
    return JSON.parse((await answer('dump')).find((text) => text.startsWith('{')));
}

// No trap, abort or uncaught error so far.
function expectNoFault(after) {
    assert.deepEqual(game.page.errors, [], `after ${after} the page logged an error`);
    const traps = game.page.console.filter((line) => /unreachable|RuntimeError|Aborted/.test(line));
    assert.deepEqual(traps, [], `after ${after} the wasm trapped`);
}

describe('the page\'s waits in headless Chromium', {timeout: kSuiteMs}, () => {
    before(async () => {
        mkdirSync(out, {recursive: true});
        const layout = readLayout(join(build, 'greyhide-node'));
        server = await serve(join(build, 'site'));
        browser = await Browser.launch({profileDir: join(out, 'profile'), width: 1280, height: 720});
        game = new GamePage({page: browser.page, url: `${server.url}/`, layout, outDir: out});
        await game.open();
        await answer('set pref PrivacyPolicyApplyWindow.Appear int 1');
    });

    after(async () => {
        if (browser) {
            await browser.close();
            writeFileSync(join(out, 'console.log'), browser.page.console.join('\n') + '\n');
        }
        if (server) await server.close();
    });

    it('runs frames back to back and in its own loop, each command answering', async () => {
        const cases = [['wait 2', 120], ['frames 30', 30], ['play 1', 1]];
        for (const [line, atLeast] of cases) {
            const before = (await dump()).frame;
            await answer(line);
            const ran = (await dump()).frame - before;
            assert.ok(ran >= atLeast, `'${line}' ran ${ran} frames`);
            expectNoFault(line);
        }
    });

    it('plays a level to its end window by the built-in player', async () => {
        await answer('load Game');
        const reply = await answer('autoplay 0-0');
        const result = JSON.parse(reply.find((text) => text.startsWith('{')));
        assert.equal(result.won, result.levels, `the level was not won: ${reply.join(' ')}`);
        expectNoFault('the level');
    });

    it('keeps a committed setting over a reload, stored and read back between frames', async () => {
        await answer('set pref AsyncifyCheck int 7');
        await answer('frames 10');
        await game.reload();
        assert.equal((await dump()).prefs.AsyncifyCheck, 7, 'the setting was not kept');
        expectNoFault('the reload');
    });
});
