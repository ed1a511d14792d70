// Firefox ESR driven over WebDriver BiDi (its own remote agent, no driver program): one page at
// a viewport with the calls the cross-engine tests need, under the same names as the Chromium
// page's (browser.mjs). Runs under an X server (xvfb-run). Needs Node's WebSocket
// (node --experimental-websocket on Node 20).
import {spawn} from 'node:child_process';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {endProcess, sleep} from './browser.mjs';
import {W3cPage, freePort} from './w3c_page.mjs';

const kFirefox = process.env.GREYHIDE_FIREFOX || '/usr/bin/firefox-esr';

class BidiConnection {
    constructor(socket) {
        this.socket = socket;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        socket.addEventListener('message', (event) => {
            const message = JSON.parse(event.data);
            if (message.id !== undefined && this.pending.has(message.id)) {
                const {resolve, reject, method} = this.pending.get(message.id);
                this.pending.delete(message.id);
                if (message.type === 'error') {
                    reject(new Error(`${method}: ${message.error}: ${message.message}`));
                } else {
                    resolve(message.result);
                }
            } else if (message.type === 'event') {
                for (const listener of this.listeners) listener(message);
            }
        });
    }

    send(method, params = {}) {
        const id = this.nextId++;
        this.socket.send(JSON.stringify({id, method, params}));
        return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject, method}));
    }
}

// The page's side: navigation, scripts, screenshots and a pointer, mouse or finger.
class BidiPage extends W3cPage {
    constructor(connection, context) {
        super();
        this.connection = connection;
        this.context = context;
        this.console = [];
        this.errors = [];
        connection.listeners.push((message) => {
            if (message.method === 'log.entryAdded') {
                const text = message.params.text ?? '';
                this.console.push(text);
                if (message.params.level === 'error' && /Aborted|Uncaught/.test(text)) {
                    this.errors.push(text);
                }
            }
        });
    }

    // The value of `expression` (awaited), carried across as JSON.
    async evaluate(expression) {
        const reply = await this.connection.send('script.evaluate', {
            expression: `(async () => JSON.stringify(await (${expression})))()`,
            target: {context: this.context},
            awaitPromise: true,
        });
        if (reply.type === 'exception') {
            throw new Error(`${expression}: ${reply.exceptionDetails.text}`);
        }
        const text = reply.result.value;
        return text === undefined ? undefined : JSON.parse(text);
    }

    async navigate(url) {
        await this.connection.send('browsingContext.navigate',
                                   {context: this.context, url, wait: 'complete'});
    }

    async reload() {
        await this.connection.send('browsingContext.reload', {context: this.context, wait: 'complete'});
    }

    async screenshot() {
        const {data} = await this.connection.send('browsingContext.captureScreenshot',
                                                  {context: this.context});
        return Buffer.from(data, 'base64');
    }

    async pointerActions(pointerType, steps) {
        await this.connection.send('input.performActions', {
            context: this.context,
            actions: [{type: 'pointer', id: pointerType, parameters: {pointerType}, actions: steps}],
        });
    }
}

export class FirefoxBrowser {
    static async launch({profileDir, width, height}) {
        mkdirSync(profileDir, {recursive: true});
        // A quiet profile: no first-run pages, no updates or reports, touch events on.
        writeFileSync(join(profileDir, 'user.js'), [
            'user_pref("browser.shell.checkDefaultBrowser", false);',
            'user_pref("browser.aboutwelcome.enabled", false);',
            'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
            'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
            'user_pref("app.update.disabledForTesting", true);',
            'user_pref("browser.startup.homepage_override.mstone", "ignore");',
            'user_pref("dom.w3c_touch_events.enabled", 1);',
            'user_pref("media.autoplay.default", 0);',
        ].join('\n') + '\n');
        const port = await freePort();
        const child = spawn(kFirefox, [
            '--remote-debugging-port', String(port), '--profile', profileDir, '--no-remote',
            '--new-instance', '-width', String(width), '-height', String(height + 100), 'about:blank',
        ], {stdio: ['ignore', 'pipe', 'pipe']});
        const log = [];
        child.stdout.on('data', (chunk) => log.push(chunk));
        child.stderr.on('data', (chunk) => log.push(chunk));
        let socket = null;
        const deadline = Date.now() + 30000;
        while (!socket) {
            if (Date.now() > deadline || child.exitCode !== null) {
                child.kill('SIGKILL');
                throw new Error(`${kFirefox} did not start:\n${Buffer.concat(log).toString().slice(-2000)}`);
            }
            await sleep(250);
            socket = await new Promise((resolve) => {
                const ws = new WebSocket(`ws://127.0.0.1:${port}/session`);
                ws.addEventListener('open', () => resolve(ws));
                ws.addEventListener('error', () => resolve(null));
            });
        }
        const connection = new BidiConnection(socket);
        await connection.send('session.new', {capabilities: {}});
        const {contexts} = await connection.send('browsingContext.getTree', {});
        const context = contexts[0].context;
        await connection.send('browsingContext.setViewport',
                              {context, viewport: {width, height}, devicePixelRatio: 1});
        await connection.send('session.subscribe', {events: ['log.entryAdded']});
        const browser = new FirefoxBrowser(child, connection, log);
        browser.page = new BidiPage(connection, context);
        return browser;
    }

    constructor(child, connection, log) {
        this.child = child;
        this.connection = connection;
        this.output = log;
        this.page = null;
    }

    log() {
        return Buffer.concat(this.output).toString('utf8');
    }

    async close() {
        await endProcess(this.child, () => this.connection.send('browser.close').catch(() => {}));
    }
}
