// What the page's screenshots are read for: which screen shows and the field's grey, each
// found from the layout, so that a test or a measurement knows where the game stands.

// Open field on the play screen, in canvas units: right of the hero, under the clouds, over the
// hills, clear of the hint and the banner.
const kFieldPoints = [[1056, 367], [1632, 432]];

const isPaper = ([r, g, b]) =>
    Math.min(r, g, b) > 230 && Math.max(r, g, b) - Math.min(r, g, b) < 10;
const isTeal = ([r, g, b]) => g - r > 40 && b - r > 30;
const isGold = ([r, g, b]) => r > 200 && g > 140 && b < 120;

export const isGrey = (value) => ([r, g, b]) => [r, g, b].every((c) => Math.abs(c - value) <= 8);

// Tests on a screenshot of `game` (a GamePage), each true when the screen shows it.
export function screenLooks(game) {
    // Whether any pixel on the horizontal line through `point`, `reach` canvas units either
    // side, passes `test` (thin outlines, wherever their anti-aliasing falls).
    const anyAcross = (image, [x, y], reach, test) => {
        for (let dx = -reach; dx <= reach; dx += 2) {
            const {x: px, y: py} = game.at([x + dx, y]);
            if (test(image.at(px, py))) return true;
        }
        return false;
    };
    return {
        consentAsked: (image) => {
            // The panel's paper just left of the policy's tick box.
            const [x, y, , height] = game.rect('PolicyToggle');
            return isPaper(game.colourAt(image, [x - 40, y + height / 2]));
        },
        startScreen: (image) => {
            const [x, y, width, height] = game.rect('Play');
            return isTeal(game.colourAt(image, [x + width * 0.15, y + height * 0.3]));
        },
        levelMap: (image) => {
            // The frame that marks level 0 as the next to play.
            const [x, y, , height] = game.rect('LoadLevel0');
            return anyAcross(image, [x + 12, y + height / 2], 14, isGold);
        },
        playScreen: (image) => {
            // The grey bar's track, black at one end and white at the other.
            return game.colourAt(image, game.barPoint(0)).every((c) => c < 40) &&
                game.colourAt(image, game.barPoint(1)).every((c) => c > 215);
        },
        lessonHint: (image) => {
            const [x, y, , height] = game.rect('TextLine');
            return anyAcross(image, [x, y + height / 2], 20, isGold);
        },
        fieldGrey: (image) => kFieldPoints.map((point) => game.colourAt(image, point)),
    };
}
