// Makes the page's site from the web build's output: the game's script, wasm and data under
// names that carry their content's hash, the page (index.html) with its loader and messages
// written in, the web app manifest, icons and favicon, the service worker listing this build's
// files, and a .br and a .gz beside each file for servers that send them as they are.
//
//   node tools/web/package_page.mjs BUILD SITE [--uncompressed]   (e.g. build/web build/web/site)
//
// The files' names and sizes are listed in SITE-files.json beside the folder.
//
// GREYHIDE_PAGE_STAMP, when set, is written into the game's script: a build that differs from
// the last by that alone, for the tests that deploy a new build over an old one.
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const [buildArg, siteArg, ...options] = process.argv.slice(2);
// Without the .br and .gz, which take most of the time: for a test's throwaway build.
const compressed = !options.includes('--uncompressed');
if (!buildArg || !siteArg) {
    console.error('usage: node tools/web/package_page.mjs BUILD SITE');
    process.exit(2);
}
const build = resolve(buildArg);
const site = resolve(siteArg);
const web = join(root, 'platform/web');

// The colours of the field and of the page around the game.
const kThemeColour = '#3c3c3c';
const kIconField = '#9a9a9a';

function hashOf(bytes) {
    return createHash('sha256').update(bytes).digest('hex').slice(0, 12);
}

// Writes `bytes` as `name` in the site, under a name with its hash when `hashed`; gives the
// name written.
function put(name, bytes, hashed = false) {
    const dot = name.indexOf('.');
    const written = hashed ? `${name.slice(0, dot)}.${hashOf(bytes)}${name.slice(dot)}` : name;
    writeFileSync(join(site, written), bytes);
    return written;
}

function svgToPng(svg, size) {
    return execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size)],
                        {input: svg, maxBuffer: 64 << 20});
}

// The desktop icon's picture inside a full square of the field's grey: a maskable icon's
// launcher may cut any shape from its middle 80%.
function maskableSvg(svg) {
    const inner = svg.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
    return `<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">` +
        `<rect width="256" height="256" fill="${kIconField}"/>` +
        `<g transform="translate(38.4 38.4) scale(0.7)">${inner}</g></svg>`;
}

// The same picture on an opaque square: home screens fill a clear corner with black.
function opaqueSvg(svg) {
    const inner = svg.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
    return `<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">` +
        `<rect width="256" height="256" fill="${kThemeColour}"/>${inner}</svg>`;
}

// An .ico holding PNG images (every browser reads those), one per size.
function icoOf(pngs) {
    const header = Buffer.alloc(6);
    header.writeUInt16LE(0, 0);
    header.writeUInt16LE(1, 2);
    header.writeUInt16LE(pngs.length, 4);
    let offset = 6 + 16 * pngs.length;
    const entries = pngs.map(({size, png}) => {
        const entry = Buffer.alloc(16);
        entry.writeUInt8(size >= 256 ? 0 : size, 0);
        entry.writeUInt8(size >= 256 ? 0 : size, 1);
        entry.writeUInt16LE(1, 4);   // colour planes
        entry.writeUInt16LE(32, 6);  // bits per pixel
        entry.writeUInt32LE(png.length, 8);
        entry.writeUInt32LE(offset, 12);
        offset += png.length;
        return entry;
    });
    return Buffer.concat([header, ...entries, ...pngs.map(({png}) => png)]);
}

function icons() {
    const svg = readFileSync(join(root, 'packaging/org.greyhide.Greyhide.svg'), 'utf8');
    const written = {
        'icon-192.png': put('icon-192.png', svgToPng(svg, 192)),
        'icon-512.png': put('icon-512.png', svgToPng(svg, 512)),
        'icon-maskable-512.png': put('icon-maskable-512.png', svgToPng(maskableSvg(svg), 512)),
        'apple-touch-icon.png': put('apple-touch-icon.png', svgToPng(opaqueSvg(svg), 180)),
        'favicon.ico': put('favicon.ico',
                           icoOf([16, 32, 48].map((size) => ({size, png: svgToPng(svg, size)})))),
    };
    return written;
}

function manifest() {
    const body = {
        id: './',
        name: 'Greyhide',
        short_name: 'Greyhide',
        description: 'Hide the grey enemies: one bar sets the grey of the field.',
        start_url: './',
        scope: './',
        display: 'fullscreen',
        display_override: ['fullscreen', 'standalone'],
        orientation: 'landscape',
        theme_color: kThemeColour,
        background_color: kThemeColour,
        categories: ['games'],
        icons: [
            {src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any'},
            {src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any'},
            {src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable'},
        ],
    };
    return put('greyhide.webmanifest', JSON.stringify(body, null, 2) + '\n');
}

function game() {
    let script = readFileSync(join(build, 'greyhide-page.js'));
    if (process.env.GREYHIDE_PAGE_STAMP) {
        script = Buffer.concat([script, Buffer.from(`\n// ${process.env.GREYHIDE_PAGE_STAMP}\n`)]);
    }
    const wasm = readFileSync(join(build, 'greyhide-page.wasm'));
    const data = readFileSync(join(build, 'greyhide-page.data'));
    return {
        script: {name: put('greyhide-page.js', script, true), bytes: script.length},
        wasm: {name: put('greyhide-page.wasm', wasm, true), bytes: wasm.length},
        data: {name: put('greyhide-page.data', data, true), bytes: data.length},
    };
}

// The packed list's lines, each as its words.
function listedFaces() {
    const list = readFileSync(join(build, 'fonts/fonts.txt'), 'utf8');
    return list.split('\n').map((line) => line.replace(/#.*/, '').trim().split(/\s+/))
        .filter((words) => words.length >= 3);
}

// The font files `packed` (as the list names them, each once) in one file of the site named
// from `name`: {name, bytes, files: [{path, start, end}]}, each path where the font library
// looks for it; null for none.
function packFaces(name, packed) {
    const parts = [];
    const files = [];
    let offset = 0;
    for (const file of new Set(packed)) {
        const bytes = readFileSync(join(build, 'fonts', file));
        parts.push(bytes);
        files.push({path: `/fonts/${file}`, start: offset, end: offset + bytes.length});
        offset += bytes.length;
    }
    if (files.length === 0) return null;
    const all = Buffer.concat(parts);
    return {name: put(name, all, true), bytes: all.length, files};
}

// The faces the page's data leaves out (tools/web/fonts.txt marks them "apart"), which the page
// fetches only for a device whose language they draw: packFaces' and `languages`, the devices'
// language subtags ("ja", "zh") that need them.
function faces() {
    const apart = listedFaces().filter(([, , file]) => file.startsWith('apart/'));
    const packed = packFaces('greyhide-faces.data', apart.map(([, , file]) => file));
    if (!packed) return null;
    const languages = new Set(apart.map(([language]) => language.split('-')[0]));
    return {...packed, languages: [...languages].sort()};
}

// The whole faces for what a player types ("typing" in tools/web/fonts.txt: the data holds
// them cut to the game's texts, the list names each whole one after its index), which the page
// fetches once a player can type.
function typingFaces() {
    return packFaces('greyhide-typing.data',
                     listedFaces().filter((words) => words[4]).map((words) => words[4]));
}

// Replaces each @KEY@ of `template` by its value, and fails on any left unfilled.
function fill(template, values) {
    const filled = template.replace(/@([A-Z]+)@/g, (whole, key) => {
        if (!(key in values)) throw new Error(`nothing to write in for ${whole}`);
        return values[key];
    });
    return filled;
}

function page(files) {
    const template = readFileSync(join(web, 'page.html'), 'utf8');
    const html = fill(template, {
        SCRIPT: files.script.name,
        FILES: JSON.stringify(files),
        MESSAGES: readFileSync(join(web, 'page_messages.js'), 'utf8').trim(),
        LOADER: readFileSync(join(web, 'page_loader.js'), 'utf8').trim(),
    });
    return put('index.html', html);
}

function worker(cached) {
    const template = readFileSync(join(web, 'page_worker.js'), 'utf8');
    const list = ['./', ...cached];
    const cache = `greyhide-${hashOf(Buffer.from(list.join('\n') + readFileSync(join(site, 'index.html'))))}`;
    const apart = files.faces ? {name: files.faces.name, languages: files.faces.languages} : null;
    return put('sw.js', fill(template, {CACHE: JSON.stringify(cache), FILES: JSON.stringify(list, null, 4),
                                        FACES: JSON.stringify(apart),
                                        TYPING: JSON.stringify(files.typing ? files.typing.name : null)}));
}

// A .gz and a .br beside every file: a server that has them sends them without compressing.
function compressAll() {
    for (const name of readdirSync(site)) {
        const path = join(site, name);
        if (!statSync(path).isFile() || /\.(gz|br)$/.test(name)) continue;
        const bytes = readFileSync(path);
        writeFileSync(`${path}.gz`, gzipSync(bytes, {level: 9}));
        writeFileSync(`${path}.br`, brotliCompressSync(bytes, {
            params: {
                [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
                [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
                [constants.BROTLI_PARAM_LGWIN]: 24,
            },
        }));
    }
}

rmSync(site, {recursive: true, force: true});
mkdirSync(site, {recursive: true});
const files = game();
const apartFaces = faces();
if (apartFaces) files.faces = apartFaces;
const typing = typingFaces();
if (typing) files.typing = typing;
const pictures = icons();
const manifestName = manifest();
const pageName = page(files);
worker([pageName, files.script.name, files.wasm.name, files.data.name, manifestName,
        ...Object.values(pictures)]);
if (compressed) compressAll();
const sizes = {};
for (const name of readdirSync(site).sort()) sizes[name] = statSync(join(site, name)).size;
writeFileSync(`${site}-files.json`, JSON.stringify({files, sizes}, null, 2) + '\n');
console.log(`page site in ${site}: ${Object.keys(sizes).length} files`);
