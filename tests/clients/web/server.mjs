// A tiny server on 127.0.0.1 only, in two modes. For the viewer page: the
// page and three.js from this folder, one .glb file as model.glb, and POST
// /report for the page's account of what it drew. For the web page built
// from web/: every file of its folder, and nothing outside it.
//   node server.mjs FILE.glb [PORT]        serves until stopped, and prints the page's address
//   node server.mjs --page FOLDER [PORT]   the same for the web page (FOLDER: build-web/web)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.glb': 'model/gltf-binary',
};

export function startServer(glbPath, onReport = () => {}, port = 0) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (request.method === 'POST' && path === '/report') {
      const chunks = [];
      for await (const chunk of request) chunks.push(chunk);
      response.end('ok');
      onReport(JSON.parse(Buffer.concat(chunks).toString('utf8')));
      return;
    }
    // Only the page, its script and three.js: nothing else of the disk.
    const file = path === '/model.glb' ? glbPath : normalize(join(here, path === '/' ? 'view.html' : path));
    const allowed = file === glbPath || file === join(here, 'view.html') || file === join(here, 'view.js') ||
      file.startsWith(join(here, 'node_modules', 'three') + sep);
    try {
      if (!allowed) throw new Error('not served');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

// Every file under `folder`, index.html for the folder itself.
export function startPageServer(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
    try {
      if (request.method !== 'GET' || !file.startsWith(root + sep)) throw new Error('not served');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((done, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  if (process.argv[2] === '--page' && process.argv.length >= 4) {
    const server = await startPageServer(process.argv[3], Number(process.argv[4] ?? 8124));
    console.log(`http://127.0.0.1:${server.address().port}/`);
  } else if (process.argv.length >= 3 && process.argv[2] !== '--page') {
    const server = await startServer(normalize(process.argv[2]), () => {}, Number(process.argv[3] ?? 8123));
    console.log(`http://127.0.0.1:${server.address().port}/view.html`);
  } else {
    console.error('usage: node server.mjs FILE.glb [PORT]\n       node server.mjs --page FOLDER [PORT]');
    process.exit(2);
  }
}
