// Opens a .glb in the viewer page in headless Chromium and prints, as JSON,
// what the page reports it drew (or why it drew nothing). Stops by itself.
//   node browser_check.mjs FILE.glb WIDTH HEIGHT SECONDS [IMAGE.png|-] [flatten,mask]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { startServer } from './server.mjs';

const [glb, width, height, seconds, imageArgument, how] = process.argv.slice(2);
const image = imageArgument && imageArgument !== '-' ? imageArgument : undefined;
if (!seconds) {
  console.error('usage: node browser_check.mjs FILE.glb WIDTH HEIGHT SECONDS [IMAGE.png]');
  process.exit(2);
}

function onPath(name) {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    try {
      accessSync(join(dir || '.', name), constants.X_OK);
      return join(dir || '.', name);
    } catch {}
  }
  return null;
}

const chromium = onPath('chromium') ?? onPath('chromium-browser');
if (!chromium) {
  console.log(JSON.stringify({ ok: false, missing: 'chromium' }));
  process.exit(0);
}

let settle;
const reported = new Promise((r) => { settle = r; });
const server = await startServer(resolve(glb), (report) => settle(report));
const profile = mkdtempSync(join(tmpdir(), 'vorn-chromium-'));
const url = `http://127.0.0.1:${server.address().port}/view.html?check=1&w=${width}&h=${height}` +
  (image ? '&image=1' : '') + ((how ?? '').split(',').includes('flatten') ? '&flatten=1' : '') +
  ((how ?? '').split(',').includes('mask') ? '&mask=1' : '');
const flags = [
  '--headless', '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader',
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  `--window-size=${width},${height}`,
];
// Chromium's sandbox does not start for root.
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const started = Date.now();
const browser = spawn(chromium, [...flags, url], { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
let log = '';
browser.stderr.on('data', (d) => { log = (log + d).slice(-4000); });
const exited = new Promise((r) => browser.once('exit', (code) => r({ ok: false, error: `chromium exited (${code})` })));
const timeout = new Promise((r) => setTimeout(() => r({ ok: false, error: `no report within ${seconds} s` }), Number(seconds) * 1000));

const result = await Promise.race([reported, exited, timeout]);
result.browserMs = Date.now() - started;
try { process.kill(-browser.pid, 'SIGKILL'); } catch {}
server.close();
if (image && result.image) writeFileSync(image, Buffer.from(result.image.split(',')[1], 'base64'));
delete result.image;
if (!result.ok) result.log = log;
console.log(JSON.stringify(result));
setTimeout(() => { rmSync(profile, { recursive: true, force: true }); process.exit(0); }, 200);
