// Serves the browser build (build-web/) on localhost, gzip-compressed as a web host would send it,
// so what a phone downloads can be measured here. A service worker needs a secure context:
// localhost is one, plain http on another address is not.
//
//   node tools/web/serve.mjs [folder] [port]      (make serve-web)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.json': 'application/json',
};
// The build folders beside the page are not part of the site.
const PRIVATE = new Set(['deps', 'game', 'test-shots']);

export function startServer(folder, port = 0, host = '127.0.0.1') {
    const root = resolve(folder);
    const cache = new Map();  // path -> { mtime, gzipped }
    const server = createServer(async (request, response) => {
        try {
            const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
            const relative = normalize(path === '/' ? '/index.html' : path).replace(/^[/\\]+/, '');
            const file = join(root, relative);
            if (!file.startsWith(root + sep) || PRIVATE.has(relative.split(/[/\\]/)[0])) {
                response.writeHead(404).end();
                return;
            }
            const info = await stat(file);
            if (!info.isFile()) throw new Error('not a file');
            let entry = cache.get(file);
            if (!entry || entry.mtime !== info.mtimeMs) {
                entry = { mtime: info.mtimeMs, gzipped: gzipSync(await readFile(file), { level: 9 }) };
                cache.set(file, entry);
            }
            const headers = {
                'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-cache',
            };
            if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
                headers['Content-Encoding'] = 'gzip';
                response.writeHead(200, headers).end(entry.gzipped);
            } else {
                response.writeHead(200, headers).end(await readFile(file));
            }
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolveStart, rejectStart) => {
        server.once('error', rejectStart);
        server.listen(port, host, () => resolveStart(server));
    });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const folder = process.argv[2] || join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', 'build-web');
    const port = Number(process.argv[3] || process.env.PORT || 8080);
    try {
        await stat(join(folder, 'index.html'));
    } catch {
        console.error(`serve-web: ${folder} has no index.html: build it first with make web`);
        process.exit(1);
    }
    startServer(folder, port, '127.0.0.1').then(
        (server) => {
            console.log(`serve-web: the game is at http://localhost:${server.address().port}/ (Ctrl+C stops)`);
            console.log('serve-web: on a phone, forward the port (for example adb reverse tcp:' + server.address().port +
                        ' tcp:' + server.address().port + ') so the page stays on localhost');
        },
        (error) => {
            console.error(`serve-web: cannot listen on port ${port}: ${error.message}; try make serve-web PORT=8081`);
            process.exit(1);
        });
}
