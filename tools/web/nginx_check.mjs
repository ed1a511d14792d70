// Serves the page's site with nginx from Debian and the example configuration of docs/web.md
// (docs/nginx-greyhide.conf) on loopback, and checks what a browser gets: each file's type,
// the .br or .gz sent for a browser that takes it (and the same bytes when decoded), the
// hashed files cached for a year, the rest asked again each time, a missing file a 404.
//
//   node tools/web/nginx_check.mjs BUILD      (e.g. build/web)
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = resolve(process.argv[2] || 'build/web');
const site = join(build, 'site');
const {files} = JSON.parse(readFileSync(`${site}-files.json`, 'utf8'));
const kBrotliModule = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';

async function freePort() {
    const probe = createServer();
    await new Promise((done) => probe.listen(0, '127.0.0.1', done));
    const {port} = probe.address();
    await new Promise((done) => probe.close(done));
    return port;
}

function get(port, path, encoding) {
    return new Promise((done, fail) => {
        const headers = encoding ? {'Accept-Encoding': encoding} : {};
        request({host: '127.0.0.1', port, path, headers}, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => done({status: response.statusCode, headers: response.headers,
                                           body: Buffer.concat(chunks)}));
        }).on('error', fail).end();
    });
}

const folder = mkdtempSync(join(tmpdir(), 'greyhide-nginx-'));
const port = await freePort();
const example = readFileSync(join(root, 'docs/nginx-greyhide.conf'), 'utf8')
    .replace('listen 80;', `listen 127.0.0.1:${port};`)
    .replace('root /srv/greyhide;', `root ${site};`);
writeFileSync(join(folder, 'greyhide.conf'), example);
writeFileSync(join(folder, 'nginx.conf'), `load_module ${kBrotliModule};
daemon off;
master_process off;
pid ${folder}/nginx.pid;
error_log ${folder}/error.log;
events {}
http {
    access_log off;
    client_body_temp_path ${folder}/body;
    proxy_temp_path ${folder}/proxy;
    fastcgi_temp_path ${folder}/fastcgi;
    uwsgi_temp_path ${folder}/uwsgi;
    scgi_temp_path ${folder}/scgi;
    include ${folder}/greyhide.conf;
}
`);
const nginx = spawn('/usr/sbin/nginx', ['-p', folder, '-c', join(folder, 'nginx.conf'), '-e',
                                         join(folder, 'error.log')], {stdio: 'inherit'});
let failed = false;
try {
    let up = false;
    for (let i = 0; i < 50 && !up; ++i) {
        await new Promise((done) => setTimeout(done, 100));
        up = await get(port, '/', 'identity').then(() => true, () => false);
    }
    assert.ok(up, `nginx did not answer on port ${port}`);
    const cases = [
        {path: '/', file: 'index.html', type: 'text/html; charset=utf-8', cache: 'no-cache'},
        {path: `/${files.script.name}`, type: 'text/javascript; charset=utf-8', cache: 'immutable'},
        {path: `/${files.wasm.name}`, type: 'application/wasm', cache: 'immutable'},
        {path: `/${files.data.name}`, type: 'application/octet-stream', cache: 'immutable'},
        {path: '/sw.js', type: 'text/javascript; charset=utf-8', cache: 'no-cache'},
        {path: '/greyhide.webmanifest', type: 'application/manifest+json; charset=utf-8',
         cache: 'no-cache'},
        {path: '/icon-512.png', type: 'image/png', cache: 'no-cache'},
        {path: '/favicon.ico', type: 'image/x-icon', cache: 'no-cache'},
        // The faces fetched apart: a language's, and those for typing.
        ...[files.faces, files.typing].filter(Boolean).map((apart) => (
            {path: `/${apart.name}`, type: 'application/octet-stream', cache: 'immutable'})),
    ];
    for (const c of cases) {
        const plain = readFileSync(join(site, c.file || c.path.slice(1)));
        for (const [asked, sent, decode] of [['identity', undefined, (b) => b],
                                             ['gzip', 'gzip', gunzipSync],
                                             ['gzip, deflate, br', 'br', brotliDecompressSync]]) {
            const reply = await get(port, c.path, asked);
            const what = `${c.path} asking ${asked}`;
            assert.equal(reply.status, 200, what);
            assert.equal(reply.headers['content-type'], c.type, what);
            assert.equal(reply.headers['content-encoding'], sent, `${what}: the encoding`);
            assert.ok(reply.headers['cache-control'].includes(c.cache), `${what}: the caching`);
            assert.ok(decode(reply.body).equals(plain), `${what}: the same bytes once decoded`);
            if (sent) assert.match(reply.headers.vary ?? '', /Accept-Encoding/i, `${what}: Vary`);
        }
    }
    assert.equal((await get(port, '/greyhide-page.000000000000.wasm')).status, 404);
    console.log(`nginx: ${cases.length} files served as docs/web.md says, each plain, gzip and br`);
} catch (error) {
    failed = true;
    console.error(`nginx check failed: ${error.message}`);
    try {
        console.error(readFileSync(join(folder, 'error.log'), 'utf8').slice(-2000));
    } catch {}
} finally {
    nginx.kill('SIGTERM');
    await new Promise((done) => nginx.once('exit', done));
    rmSync(folder, {recursive: true, force: true});
}
process.exit(failed ? 1 : 0);
