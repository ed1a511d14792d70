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

// How long one look at the page may take before the page counts as not answering: a page
// whose script runs on without a break holds every call to it.
const kLookMs = 15000;

export class W3cPage {
    // These protocols give no console line before the game's: the page's own record of its
    // first frame stands in for the Chromium page's console line. A page that stops answering
    // is told apart from one still starting, since waiting longer cannot help it.
    async waitForConsole(pattern, timeoutMs) {
        const started = Date.now();
        const deadline = started + timeoutMs;
        let answeredAt = started;
        let lastState = 'nothing yet';
        for (;;) {
            const look = this.evaluate(
                '({frame: typeof GreyhidePage == "object" ? GreyhidePage.firstFrameMs() : null,' +
                ' shown: document.getElementById("message")?.hidden === false ?' +
                ' document.getElementById("message").textContent.trim() : null,' +
                ' status: document.getElementById("loading-status")?.textContent ?? null})');
            const state = await Promise.race([look.catch((error) => ({error: String(error)})),
                                              sleep(kLookMs).then(() => null)]);
            if (state && !state.error) {
                answeredAt = Date.now();
                lastState = JSON.stringify(state);
                if (state.frame !== null && state.frame !== undefined) {
                    const line = `page: first frame ${state.frame} ms after navigation`;
                    if (pattern.test(line)) return line;
                }
                if (state.shown) throw new Error(`the page shows its message: ${state.shown}`);
            }
            if (Date.now() > deadline) {
                const silent = Math.round((Date.now() - answeredAt) / 1000);
                throw new Error(silent * 1000 >= kLookMs
                    ? `the page stopped answering ${silent} s ago (its script never yields); ` +
                      `it last showed ${lastState}`
                    : `no first frame in ${timeoutMs} ms; the page shows ${lastState}`);
            }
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
