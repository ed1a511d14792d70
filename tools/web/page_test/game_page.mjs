// The game's page as a player meets it: opened from the loopback server, pressed and dragged
// with synthetic mouse or touch input at the places the layout gives, and read back through
// screenshots (kept in the output folder) and, where the page offers it, its script runner.
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {sleep} from './browser.mjs';
import {canvasToPage, centre, kReference, scrollbarPoint} from './layout.mjs';
import {decodePng} from './png.mjs';

const kFirstFrameLine = /^page: first frame (\d+) ms after navigation$/;
// A drag's pointer moves, a frame or so apart, as a finger would send them.
const kDragMoves = 12;
const kMoveMs = 16;

export class GamePage {
    constructor({page, url, layout, outDir}) {
        this.page = page;
        this.url = url;
        this.layout = layout;
        this.outDir = outDir;
        this.box = null;
        this.shots = 0;
    }

    // Loads the page and waits for its first drawn frame; resolves with the page's own
    // navigation-to-frame time in ms.
    async open() {
        const from = this.page.console.length;
        await this.page.navigate(this.url);
        return this.awaitFirstFrame(from);
    }

    async reload() {
        const from = this.page.console.length;
        await this.page.reload();
        return this.awaitFirstFrame(from);
    }

    // A browser's first start of the page compiles the whole wasm with nothing cached: WebKitGTK
    // on a loaded machine has taken over 30 s for it, so the wait is generous.
    async awaitFirstFrame(from) {
        const line = await this.page.waitForConsole(kFirstFrameLine, 90000, from);
        this.box = await this.page.evaluate(
            'JSON.parse(JSON.stringify(document.getElementById("canvas").getBoundingClientRect()))');
        const shape = this.box.width / this.box.height;
        if (Math.abs(shape - kReference.width / kReference.height) > 0.01) {
            throw new Error(
                `the canvas is ${this.box.width}x${this.box.height}, not of the layout's shape`);
        }
        return Number(kFirstFrameLine.exec(line)[1]);
    }

    at(point) {
        return canvasToPage(this.box, point);
    }

    rect(name) {
        const rect = this.layout[name];
        if (!rect) throw new Error(`the layout has no ${name}`);
        return rect;
    }

    // A press and release on the named object's centre, by `input` ('mouse' or 'touch').
    async tap(name, input = 'mouse') {
        const {x, y} = this.at(centre(this.rect(name)));
        // A mouse comes to the button before it presses; a finger lands on it.
        if (input === 'mouse') await this.pointer(input, 'move', x, y);
        await this.pointer(input, 'down', x, y);
        await sleep(60);
        await this.pointer(input, 'up', x, y);
    }

    // The canvas point of the play screen's grey bar handle at `value`.
    barPoint(value) {
        return scrollbarPoint(this.rect('SlidingArea'), this.rect('Handle'), value);
    }

    // Drags the play screen's grey bar handle from `fromValue` to `toValue`; takes the
    // screenshot `heldShot` (if named) before letting go, and resolves with it.
    async dragBar(fromValue, toValue, input, heldShot) {
        const from = this.at(this.barPoint(fromValue));
        const to = this.at(this.barPoint(toValue));
        if (input === 'mouse') await this.pointer(input, 'move', from.x, from.y);
        await this.pointer(input, 'down', from.x, from.y);
        for (let i = 1; i <= kDragMoves; ++i) {
            const t = i / kDragMoves;
            await sleep(kMoveMs);
            await this.pointer(
                input, 'move', from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }
        await sleep(150);
        const held = heldShot ? await this.shoot(heldShot) : null;
        await this.pointer(input, 'up', to.x, to.y);
        return held;
    }

    async pointer(input, phase, x, y) {
        if (input === 'touch') {
            await this.page.touch(
                {down: 'touchStart', move: 'touchMove', up: 'touchEnd'}[phase], x, y);
        } else {
            await this.page.mouse(
                {down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased'}[phase], x, y);
        }
    }

    // A screenshot, kept as NN-name.png in the output folder; resolves with its pixels.
    async shoot(name) {
        this.shots += 1;
        return this.shootAs(`${String(this.shots).padStart(2, '0')}-${name}.png`);
    }

    async shootAs(file) {
        const bytes = await this.page.screenshot();
        writeFileSync(join(this.outDir, file), bytes);
        return decodePng(bytes);
    }

    // The mean [r, g, b] of a 5x5 block around a canvas point.
    colourAt(image, point) {
        const {x, y} = this.at(point);
        const sum = [0, 0, 0];
        for (let dy = -2; dy <= 2; ++dy) {
            for (let dx = -2; dx <= 2; ++dx) {
                image.at(x + dx, y + dy).forEach((c, i) => {
                    sum[i] += c;
                });
            }
        }
        return sum.map((c) => Math.round(c / 25));
    }

    // How far two screenshots differ over a canvas rect: the mean absolute difference of
    // its pixels' channels, sampled on a grid.
    differenceOver(first, second, [x, y, width, height]) {
        let sum = 0;
        let count = 0;
        for (let fy = 0.05; fy < 1; fy += 0.1) {
            for (let fx = 0.05; fx < 1; fx += 0.1) {
                const {x: px, y: py} = this.at([x + fx * width, y + fy * height]);
                const a = first.at(px, py);
                const b = second.at(px, py);
                sum += a.reduce((total, c, i) => total + Math.abs(c - b[i]), 0) / 3;
                count += 1;
            }
        }
        return sum / count;
    }

    // How many pixels of a canvas rect differ between two screenshots by more than
    // `tolerance` in a channel.
    pixelsApartOver(first, second, [x, y, width, height], tolerance = 0) {
        const topLeft = this.at([x, y + height]);
        const bottomRight = this.at([x + width, y]);
        let apart = 0;
        for (let py = Math.ceil(topLeft.y); py < Math.floor(bottomRight.y); ++py) {
            for (let px = Math.ceil(topLeft.x); px < Math.floor(bottomRight.x); ++px) {
                const a = first.at(px, py);
                const b = second.at(px, py);
                if (a.some((c, i) => Math.abs(c - b[i]) > tolerance)) apart += 1;
            }
        }
        return apart;
    }

    // Takes screenshots until `holds(image)` or `timeoutMs` pass; resolves with the last one
    // (the one kept) and whether it held.
    async shootUntil(name, holds, timeoutMs) {
        this.shots += 1;
        const file = `${String(this.shots).padStart(2, '0')}-${name}.png`;
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const image = await this.shootAs(file);
            if (holds(image)) return {image, held: true};
            if (Date.now() > deadline) return {image, held: false};
            await sleep(250);
        }
    }

    // Whether the page offers its script runner to JavaScript.
    async hasScriptRunner() {
        return this.page.evaluate(
            'typeof Module === "object" && typeof Module.greyhide?.command === "function"');
    }

    // The reply lines to one automation command, through the page's script runner.
    async command(line) {
        return this.page.evaluate(
            `Module.greyhide.command(${JSON.stringify(line)}).then((r) => Array.from(r))`);
    }

    // The JSON reply to one command that answers with JSON (dump, inspect).
    async query(line) {
        const reply = await this.command(line);
        const json = reply.find((text) => text.startsWith('{'));
        if (json === undefined) throw new Error(`'${line}' replied ${JSON.stringify(reply)}`);
        return JSON.parse(json);
    }
}
