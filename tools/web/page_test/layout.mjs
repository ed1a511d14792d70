// Where the page's buttons are: the Node build lays the same screens out at the reference size
// and tells each object's rect (canvas units, origin bottom-left), so the tests press what a
// player sees without keeping positions of their own.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

// The canvas size the Node build lays out for; the page must be of the same shape.
export const kReference = {
    width: 1920,
    height: 1080
};

// One script through the screens a first start passes, inspecting what the tests touch.
const kScript = `
frames 1
inspect PolicyToggle
inspect ApplyButton
set pref PrivacyPolicyApplyWindow.Appear int 1
load StartScreen
frames 1
inspect Play
inspect SwitchSound
inspect SoundImg
inspect Rate
press Rate
frames 1
inspect Star0
press Star0
frames 1
inspect Comment
inspect BigWindow/Destroy
load Levels
frames 1
inspect LoadLevel0
load Game
frames 1
inspect SlidingArea
inspect Handle
inspect TextLine
`;

// { name: [x, y, width, height] } for every object the script inspects.
export function readLayout(nodeGame) {
    const dataDir = mkdtempSync(join(tmpdir(), 'greyhide-layout-'));
    try {
        const out = execFileSync(
            nodeGame,
            ['--headless', '--data-dir', dataDir, '--set', 'network=off', '--script', '-'],
            {input: kScript, encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe']});
        const rects = {};
        for (const line of out.split('\n')) {
            if (!line.startsWith('{')) continue;
            const reply = JSON.parse(line);
            if (reply.name && reply.rect) rects[reply.name] = reply.rect;
        }
        return rects;
    } finally {
        rmSync(dataDir, {recursive: true, force: true});
    }
}

// Canvas units to the page's CSS pixels, given the canvas element's box. The page's canvas
// must keep the reference shape, or the Node build's layout would not be the page's.
export function canvasToPage(box, [x, y]) {
    const scale = box.width / kReference.width;
    return {x: box.left + x * scale, y: box.top + box.height - y * scale};
}

export function centre([x, y, width, height]) {
    return [x + width / 2, y + height / 2];
}

// The canvas point of a horizontal scrollbar's handle centre at `value`, from its sliding
// area's rect and its handle's: the handle's width is taken off the area's travel.
export function scrollbarPoint([x, y, width, height], [, , handleWidth], value) {
    return [x + handleWidth / 2 + value * (width - handleWidth), y + height / 2];
}
