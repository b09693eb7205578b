// A tiny server for the viewer page, on 127.0.0.1 only: the page and
// three.js from this folder, one .glb file as model.glb, and POST /report
// for the page's account of what it drew.
//   node server.mjs FILE.glb [PORT]   serves until stopped, and prints the page's address
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.glb': 'model/gltf-binary' };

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

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  if (process.argv.length < 3) {
    console.error('usage: node server.mjs FILE.glb [PORT]');
    process.exit(2);
  }
  const server = await startServer(normalize(process.argv[2]), () => {}, Number(process.argv[3] ?? 8123));
  console.log(`http://127.0.0.1:${server.address().port}/view.html`);
}
