// What the pages driven through the W3C protocols (WebDriver BiDi for Firefox, classic WebDriver
// for WebKitGTK) share: the first-frame wait and pointer input as W3C actions. A subclass gives
// evaluate(expression) and pointerActions(pointerType, steps).

import {createServer} from 'node:net';

import {sleep} from './browser.mjs';

// A port nothing listens on now, for a driver to take.
export async function freePort() {
    const probe = createServer();
    await new Promise((done) => probe.listen(0, '127.0.0.1', done));
    const {port} = probe.address();
    await new Promise((done) => probe.close(done));
    return port;
}

export class W3cPage {
    // These protocols give no console line before the game's: the page's own record of its
    // first frame stands in for the Chromium page's console line.
    async waitForConsole(pattern, timeoutMs) {
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const ms = await this.evaluate(
                'typeof GreyhidePage == "object" ? GreyhidePage.firstFrameMs() : null').catch(() => null);
            if (ms !== null && ms !== undefined) {
                const line = `page: first frame ${ms} ms after navigation`;
                if (pattern.test(line)) return line;
            }
            if (Date.now() > deadline) throw new Error(`no first frame in ${timeoutMs} ms`);
            await sleep(100);
        }
    }

    async mouse(type, x, y) {
        const at = {type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0};
        const steps = {
            mouseMoved: [at],
            mousePressed: [at, {type: 'pointerDown', button: 0}],
            mouseReleased: [at, {type: 'pointerUp', button: 0}],
        }[type];
        await this.pointerActions('mouse', steps);
    }

    async touch(type, x, y) {
        const at = {type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0};
        const steps = {
            touchStart: [at, {type: 'pointerDown', button: 0}],
            touchMove: [at],
            touchEnd: [{type: 'pointerUp', button: 0}],
        }[type];
        await this.pointerActions('touch', steps);
    }
}
