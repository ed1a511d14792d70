// WebKitGTK's MiniBrowser driven by Debian's WebKitWebDriver (classic WebDriver over HTTP): one
// page at a viewport with the calls the cross-engine tests need, under the same names as the
// Chromium page's (browser.mjs). Runs under an X server (xvfb-run).
import {spawn} from 'node:child_process';

import {endProcess, sleep} from './browser.mjs';
import {W3cPage, freePort} from './w3c_page.mjs';

const kDriver = process.env.GREYHIDE_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const kMiniBrowser = process.env.GREYHIDE_WEBKIT_BROWSER ||
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebKitGTK 2.50's WebAssembly now and then runs the game's code with a wrong value in it once
// code compiled on its background threads takes over from the running code: a loop bound of a
// billion hangs the page after its first frame, or an index out of bounds stops it before.
// Compiled where it is asked for, the page starts every time (docs/web.md). With
// GREYHIDE_WEBKIT_JSC_OPTIONS='' the engine runs as shipped, to look again after an update; its
// words are JavaScriptCore options, NAME=VALUE apart.
const kJscOptions = process.env.GREYHIDE_WEBKIT_JSC_OPTIONS ?? 'useConcurrentJIT=false';

function jscEnvironment(options) {
    const environment = {...process.env};
    for (const option of options.split(/\s+/).filter(Boolean)) {
        const [name, value] = option.split('=');
        environment[`JSC_${name}`] = value;
    }
    return environment;
}

// How long a page may take to load, a script to answer, and any call to come back.
const kPageLoadMs = 30000;
const kScriptMs = 30000;
const kCallMs = 45000;

// Runs in the page: one touch event of a finger, made in the page at (x, y) and sent to the
// element the finger came down on, as a browser sends it.
function sendTouch(type, x, y) {
    const finger = window.greyhideTestFinger ?? (window.greyhideTestFinger = {});
    if (type == 'touchstart') finger.target = document.elementFromPoint(x, y);
    if (type != 'touchend') Object.assign(finger, {x, y});
    const touch = document.createTouch(window, finger.target, 1, finger.x + scrollX,
                                       finger.y + scrollY, finger.x, finger.y);
    const changed = document.createTouchList(touch);
    const down = type == 'touchend' ? document.createTouchList() : changed;
    finger.target.dispatchEvent(new TouchEvent(type, {
        touches: down, targetTouches: down, changedTouches: changed,
        bubbles: true, cancelable: true, composed: true,
    }));
}

class WebDriverPage extends W3cPage {
    constructor(base) {
        super();
        this.base = base;
        this.errors = [];
        // WebDriver gives no console: the page's own log (GreyhidePage.log()) stands in, read
        // before each navigation and at the end.
        this.earlierLog = [];
        this.currentLog = [];
    }

    get console() {
        return this.earlierLog.concat(this.currentLog);
    }

    // Reads in the current document's log; a page that does not answer keeps what was read.
    async readLog() {
        const lines = await Promise.race([
            this.evaluate('typeof GreyhidePage == "object" ? GreyhidePage.log() : []').catch(() => null),
            sleep(5000).then(() => null)]);
        if (Array.isArray(lines)) this.currentLog = lines;
    }

    async leaveDocument() {
        await this.readLog();
        if (this.currentLog.length) this.earlierLog.push(...this.currentLog, '--- next document');
        this.currentLog = [];
    }

    async call(method, path, body) {
        // A call the browser never answers fails the test instead of holding it.
        const response = await fetch(`${this.base}${path}`, {
            method,
            headers: {'Content-Type': 'application/json'},
            body: body === undefined ? undefined : JSON.stringify(body),
            signal: AbortSignal.timeout(kCallMs),
        });
        const reply = await response.json();
        if (!response.ok) {
            throw new Error(`${method} ${path}: ${reply.value?.error}: ${reply.value?.message}`);
        }
        return reply.value;
    }

    // The value of `expression` (awaited), carried across as JSON.
    async evaluate(expression) {
        const text = await this.call('POST', '/execute/async', {
            script: `const done = arguments[arguments.length - 1];
                (async () => JSON.stringify(await (${expression})))().then(done,
                    (error) => done(JSON.stringify({__failed: String(error)})));`,
            args: [],
        });
        const value = text === undefined || text === null ? undefined : JSON.parse(text);
        if (value && value.__failed) throw new Error(`${expression}: ${value.__failed}`);
        return value;
    }

    async navigate(url) {
        await this.leaveDocument();
        await this.call('POST', '/url', {url});
    }

    async reload() {
        await this.leaveDocument();
        await this.call('POST', '/refresh', {});
    }

    async screenshot() {
        return Buffer.from(await this.call('GET', '/screenshot'), 'base64');
    }

    // WebKitGTK's WebDriver turns a touch pointer into a mouse, and an X server has no touch
    // device to give it real touches: the page gets a finger's touch events made in the page.
    async touch(type, x, y) {
        await this.evaluate(
            `(${sendTouch})(${JSON.stringify(type.toLowerCase())}, ${Math.round(x)}, ${Math.round(y)})`);
    }

    async pointerActions(pointerType, steps) {
        await this.call('POST', '/actions', {
            actions: [{type: 'pointer', id: pointerType, parameters: {pointerType}, actions: steps}],
        });
    }
}

export class WebKitBrowser {
    static async launch({width, height}) {
        const port = await freePort();
        const child = spawn(kDriver, [`--port=${port}`],
                            {stdio: ['ignore', 'pipe', 'pipe'], env: jscEnvironment(kJscOptions)});
        const log = [];
        child.stdout.on('data', (chunk) => log.push(chunk));
        child.stderr.on('data', (chunk) => log.push(chunk));
        const base = `http://127.0.0.1:${port}`;
        let session = null;
        const deadline = Date.now() + 30000;
        while (!session) {
            if (Date.now() > deadline || child.exitCode !== null) {
                child.kill('SIGKILL');
                throw new Error(`${kDriver} did not start:\n${Buffer.concat(log).toString().slice(-2000)}`);
            }
            await sleep(250);
            session = await fetch(`${base}/session`, {
                method: 'POST',
                headers: {'Content-Type': 'application/json'},
                body: JSON.stringify({capabilities: {alwaysMatch: {
                    'webkitgtk:browserOptions': {binary: kMiniBrowser, args: ['--automation']},
                }}}),
            }).then((response) => response.json()).then((reply) => reply.value?.sessionId ?? null,
                                                         () => null);
        }
        const page = new WebDriverPage(`${base}/session/${session}`);
        await page.call('POST', '/timeouts', {pageLoad: kPageLoadMs, script: kScriptMs});
        // The window so sized that its page is the viewport asked for.
        await page.call('POST', '/window/rect', {width, height});
        const inner = await page.evaluate('[innerWidth, innerHeight]');
        await page.call('POST', '/window/rect',
                        {width: 2 * width - inner[0], height: 2 * height - inner[1]});
        const browser = new WebKitBrowser(child, base, session, log);
        browser.page = page;
        return browser;
    }

    constructor(child, base, session, log) {
        this.child = child;
        this.base = base;
        this.session = session;
        this.output = log;
        this.page = null;
    }

    log() {
        return Buffer.concat(this.output).toString('utf8');
    }

    async close() {
        if (this.child.exitCode !== null || this.child.signalCode !== null) return;
        await fetch(`${this.base}/session/${this.session}`, {method: 'DELETE'}).catch(() => {});
        await endProcess(this.child, () => this.child.kill('SIGTERM'));
    }
}
