// The page's site from a loopback server, as a web host would give it (docs/web.md): each type
// its own, the .br or .gz beside a file sent when the browser takes that encoding, hashed files
// kept for a year and the rest asked again each time. The folder served can change (a new
// build deployed) and the server can stop and start again on the same port (a lost network).
// Every request is remembered with the time its last byte went.
import {existsSync, readFileSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize} from 'node:path';

export const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
};

// The name carries the content's hash: it never changes under that name.
export const isHashed = (path) => /\.[0-9a-f]{12}\.[a-z]+$/.test(path);

// Serves `root` on 127.0.0.1; resolves with {url, bytesSent(), requests, setRoot(dir),
// stop(), start(), close(), throttle(bytesPerSecond), holdBack(test)}. holdBack keeps the
// answers to the paths `test` takes (each request is still listed) until the function it gives
// is called.
export async function serve(root, {port = 0} = {}) {
    let sent = 0;
    let folder = root;
    let rate = 0;  // bytes per second; 0: as fast as the socket takes them
    const requests = [];
    const connections = new Set();
    let heldPaths = null;  // test of the paths held back, with the answers kept meanwhile
    let heldAnswers = [];
    const server = createServer((request, response) => {
        let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        if (path.endsWith('/')) path += 'index.html';
        const file = join(folder, path);
        if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const accepted = String(request.headers['accept-encoding'] || '');
        let body = file;
        let encoding = null;
        for (const [token, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
            if (new RegExp(`\\b${token}\\b`).test(accepted) && existsSync(file + suffix)) {
                body = file + suffix;
                encoding = token;
                break;
            }
        }
        const bytes = readFileSync(body);
        const headers = {
            'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
            'Content-Length': bytes.length,
            'Cache-Control': isHashed(path) ? 'public, max-age=31536000, immutable' : 'no-cache',
            'Vary': 'Accept-Encoding',
        };
        if (encoding) headers['Content-Encoding'] = encoding;
        response.writeHead(200, headers);
        const entry = {path, bytes: bytes.length, encoding, at: Date.now(), doneAt: null};
        requests.push(entry);
        sent += bytes.length;
        const finish = () => {
            entry.doneAt = Date.now();
        };
        if (heldPaths && heldPaths(path)) {
            heldAnswers.push(() => response.end(bytes, finish));
            return;
        }
        if (!rate) {
            response.end(bytes, finish);
            return;
        }
        // A slow link: a slice every 50 ms.
        const slice = Math.max(1, Math.round(rate / 20));
        let offset = 0;
        const next = () => {
            if (response.destroyed) return;
            const end = Math.min(bytes.length, offset + slice);
            const last = end == bytes.length;
            response.write(bytes.subarray(offset, end));
            offset = end;
            if (last) {
                response.end(finish);
            } else {
                setTimeout(next, 50);
            }
        };
        next();
    });
    server.on('connection', (socket) => {
        connections.add(socket);
        socket.on('close', () => connections.delete(socket));
    });
    const listen = (at) => new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(at, '127.0.0.1', () => {
            server.off('error', reject);
            resolve();
        });
    });
    const stop = () => new Promise((resolve) => {
        for (const socket of connections) socket.destroy();
        server.close(() => resolve());
    });
    await listen(port);
    const boundPort = server.address().port;
    return {
        url: `http://127.0.0.1:${boundPort}`,
        bytesSent: () => sent,
        requests,
        setRoot: (dir) => {
            folder = dir;
        },
        throttle: (bytesPerSecond) => {
            rate = bytesPerSecond;
        },
        holdBack: (test) => {
            heldPaths = test;
            return () => {
                heldPaths = null;
                heldAnswers.forEach((answer) => answer());
                heldAnswers = [];
            };
        },
        stop,
        start: () => listen(boundPort),
        close: stop,
    };
}

// The site's file list as tools/web/package_page.mjs wrote it, beside the site's folder.
export function siteFiles(siteDir) {
    return JSON.parse(readFileSync(`${siteDir}-files.json`, 'utf8'));
}
