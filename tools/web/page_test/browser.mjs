// Headless Chromium driven over the DevTools protocol on a pipe (no port, no downloads): the
// system's browser, one page, its console and uncaught errors kept, and the input, screenshot
// and script calls the page tests need.
import {spawn} from 'node:child_process';
import {once} from 'node:events';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const kChromium = process.env.GREYHIDE_CHROMIUM || '/usr/bin/chromium';

// One DevTools connection: commands by id, events to listeners, all over fds 3 and 4.
class Connection {
    constructor(toBrowser, fromBrowser) {
        this.toBrowser = toBrowser;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        this.closedError = null;
        let buffered = '';
        fromBrowser.setEncoding('utf8');
        fromBrowser.on('data', (chunk) => {
            buffered += chunk;
            let end;
            while ((end = buffered.indexOf('\0')) >= 0) {
                this.dispatch(JSON.parse(buffered.slice(0, end)));
                buffered = buffered.slice(end + 1);
            }
        });
        fromBrowser.on('close', () => this.close(new Error('the browser closed its pipe')));
        fromBrowser.on('error', (error) => this.close(error));
        toBrowser.on('error', (error) => this.close(error));
    }

    dispatch(message) {
        if (message.id !== undefined) {
            const waiting = this.pending.get(message.id);
            this.pending.delete(message.id);
            if (!waiting) return;
            if (message.error) {
                waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
            } else {
                waiting.resolve(message.result);
            }
            return;
        }
        for (const listener of [...this.listeners]) {
            if (listener.method === message.method && listener.sessionId === message.sessionId) {
                listener.handler(message.params);
            }
        }
    }

    send(method, params = {}, sessionId = undefined) {
        if (this.closedError) return Promise.reject(this.closedError);
        const id = this.nextId++;
        const message = {id, method, params};
        if (sessionId) message.sessionId = sessionId;
        this.toBrowser.write(JSON.stringify(message) + '\0');
        return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject, method}));
    }

    on(method, sessionId, handler) {
        const listener = {method, sessionId, handler};
        this.listeners.push(listener);
        return () => {
            this.listeners = this.listeners.filter((l) => l !== listener);
        };
    }

    close(error) {
        if (this.closedError) return;
        this.closedError = error;
        for (const waiting of this.pending.values()) waiting.reject(error);
        this.pending.clear();
    }
}

// The page's side of the connection: what it logged and threw, and the calls made on it.
export class Page {
    constructor(connection, sessionId) {
        this.connection = connection;
        this.sessionId = sessionId;
        this.console = [];  // every console line and uncaught error, in order
        this.errors = [];   // the uncaught ones and aborts alone
        connection.on('Runtime.consoleAPICalled', sessionId, (params) => {
            const text =
                params.args
                    .map((a) => (a.value !== undefined ? String(a.value) : a.description ?? ''))
                    .join(' ');
            this.console.push(text);
            if (/Aborted/.test(text)) this.errors.push(text);
        });
        connection.on('Runtime.exceptionThrown', sessionId, (params) => {
            const details = params.exceptionDetails;
            const text = 'Uncaught ' + (details.exception?.description ?? details.text);
            this.console.push(text);
            this.errors.push(text);
        });
    }

    send(method, params = {}) {
        return this.connection.send(method, params, this.sessionId);
    }

    // Resolves with the first console line from now on (or already logged after `from`) that
    // matches; rejects after `timeoutMs`.
    async waitForConsole(pattern, timeoutMs, from = this.console.length) {
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const line = this.console.slice(from).find((text) => pattern.test(text));
            if (line !== undefined) return line;
            if (this.errors.length > 0)
                throw new Error(`the page failed: ${this.errors.join('; ')}`);
            if (Date.now() > deadline) {
                throw new Error(
                    `no console line matched ${pattern} in ${timeoutMs} ms; last lines:\n  ` +
                    this.console.slice(-5).join('\n  '));
            }
            await sleep(20);
        }
    }

    // The viewport's size in CSS pixels; `mobile` emulates a phone's screen (its orientation
    // follows the shape).
    async setViewport({width, height, mobile}) {
        await this.send('Emulation.setDeviceMetricsOverride', {
            width,
            height,
            deviceScaleFactor: 1,
            mobile,
            screenOrientation: width >= height ? {type: 'landscapePrimary', angle: 90} :
                                                 {type: 'portraitPrimary', angle: 0},
        });
    }

    async evaluate(expression) {
        const reply = await this.send(
            'Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
        if (reply.exceptionDetails) {
            throw new Error(`${expression}: ${
                reply.exceptionDetails.exception?.description ?? reply.exceptionDetails.text}`);
        }
        return reply.result.value;
    }

    async navigate(url) {
        const loaded = this.waitForEvent('Page.loadEventFired');
        await this.send('Page.navigate', {url});
        await loaded;
    }

    async reload() {
        const loaded = this.waitForEvent('Page.loadEventFired');
        await this.send('Page.reload', {ignoreCache: false});
        await loaded;
    }

    waitForEvent(method) {
        return new Promise((resolve) => {
            const stop = this.connection.on(method, this.sessionId, (params) => {
                stop();
                resolve(params);
            });
        });
    }

    // A PNG of the viewport, as bytes.
    async screenshot() {
        const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
        return Buffer.from(data, 'base64');
    }

    async mouse(type, x, y) {
        await this.send('Input.dispatchMouseEvent', {
            type,
            x,
            y,
            button: 'left',
            buttons: type === 'mouseReleased' ? 0 : 1,
            clickCount: 1,
        });
    }

    // Types `text` as a keyboard does, a key for each character.
    async type(text) {
        for (const key of text) {
            await this.send('Input.dispatchKeyEvent', {type: 'keyDown', key, text: key, unmodifiedText: key});
            await this.send('Input.dispatchKeyEvent', {type: 'keyUp', key});
        }
    }

    async touch(type, x, y) {
        await this.send('Input.dispatchTouchEvent', {
            type,
            touchPoints: type === 'touchEnd' ? [] :
                                               [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}],
        });
    }
}

// The browser process and its page at a given viewport, with touch events on; `args` are more
// switches (e.g. no WebGL), `blockSiteData` makes the profile refuse every site's storage as
// the privacy setting does.
export class Browser {
    static async launch({profileDir, width, height, args = [], blockSiteData = false}) {
        if (blockSiteData) {
            mkdirSync(join(profileDir, 'Default'), {recursive: true});
            writeFileSync(
                join(profileDir, 'Default', 'Preferences'),
                JSON.stringify({profile: {default_content_setting_values: {cookies: 2}}}));
        }
        const child = spawn(
            kChromium,
            [
                '--headless=new',
                '--no-sandbox',
                '--remote-debugging-pipe',
                '--no-first-run',
                '--no-default-browser-check',
                '--disable-background-networking',
                '--disable-extensions',
                '--autoplay-policy=user-gesture-required',
                '--mute-audio',
                // SwiftShader gives the headless browser WebGL without a GPU.
                '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader',
                `--user-data-dir=${profileDir}`,
                `--window-size=${width},${height}`,
                ...args,
                'about:blank',
            ],
            {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
        const stderr = [];
        child.stderr.on('data', (chunk) => stderr.push(chunk));
        const connection = new Connection(child.stdio[3], child.stdio[4]);
        const browser = new Browser(child, connection, stderr);
        // A browser that cannot start closes its pipe: say why, from its own log.
        child.on('error', (error) => connection.close(error));
        try {
            browser.page = await browser.openPage(width, height);
        } catch (error) {
            child.kill('SIGKILL');
            throw new Error(
                `${kChromium} did not start: ${error.message}\n${browser.log().slice(-2000)}`);
        }
        return browser;
    }

    // Attaches to the browser's first tab (or a new one) at the viewport, touch events on.
    async openPage(width, height, newTab = false) {
        const {targetInfos} = await this.connection.send('Target.getTargets');
        const blank = newTab ? null : targetInfos.find((t) => t.type === 'page');
        const targetId = blank ?
            blank.targetId :
            (await this.connection.send('Target.createTarget', {url: 'about:blank'})).targetId;
        const {sessionId} =
            await this.connection.send('Target.attachToTarget', {targetId, flatten: true});
        const page = new Page(this.connection, sessionId);
        await page.send('Page.enable');
        await page.send('Runtime.enable');
        await page.setViewport({width, height, mobile: false});
        await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
        return page;
    }

    constructor(child, connection, stderr) {
        this.child = child;
        this.connection = connection;
        this.stderr = stderr;
        this.page = null;
    }

    log() {
        return Buffer.concat(this.stderr).toString('utf8');
    }

    exited() {
        return this.child.exitCode !== null || this.child.signalCode !== null;
    }

    // Ends the browser at once, as a phone ends a tab it reclaims: no unload, no shutdown.
    async kill() {
        if (this.exited()) return;
        const exited = once(this.child, 'exit');
        this.child.kill('SIGKILL');
        await exited;
    }

    async close() {
        await endProcess(this.child, () => this.connection.send('Browser.close').catch(() => {}));
    }
}

// Ends a browser's process: asks it to close, and kills it if it is still there after 5 s.
export async function endProcess(child, askToClose) {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = once(child, 'exit');
    askToClose();
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
}

export function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls `test` every 100 ms until it gives a truthy value, which it resolves with; after
// `timeoutMs` it fails, saying `what` (a text, or a function that makes one from what is known
// by then) and the page's last console lines.
export async function until(what, test, timeoutMs, page) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() > deadline) {
            const said = typeof what === 'function' ? what() : what;
            throw new Error(`${said} did not happen in ${timeoutMs} ms; last console lines:\n  ` +
                            (page ? page.console.slice(-6).join('\n  ') : ''));
        }
        await sleep(100);
    }
}
