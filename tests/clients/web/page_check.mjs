// Drives the web page (built into build-web/web) in headless Chromium and
// compares what it does with the native program's runs. Prints one JSON
// line with the findings; stops by itself.
//   node page_check.mjs bytes PAGE VORN CASES.json      runs of the page against runs of VORN
//   node page_check.mjs ui PAGE VORN FOLDER              the page's form, messages, view and downloads
//   node page_check.mjs shot PAGE INPUT IMAGE.png        a picture of the page with INPUT converted
//   node page_check.mjs measure PAGE VORN INPUT [WORD...] seconds and memory of the page and of VORN j 1
// CASES.json: [{input: PATH, words: [...], output: NAME}, ...]; every
// run happens in a folder of its own with the input under its own name.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { accessSync, constants, copyFileSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, delimiter, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { startPageServer } from './server.mjs';

const [mode, pageFolder, ...rest] = process.argv.slice(2);
const scratch = mkdtempSync(join(tmpdir(), 'vorn-page-'));

// The report goes out as one line that begins with {"ok":.
function say(report) {
  console.log(JSON.stringify({ ok: report.ok, ...report }));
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

// Stops everything after `seconds`, whatever hangs.
function deadline(seconds) {
  const timer = setTimeout(() => {
    say({ ok: false, error: `no result within ${seconds} s` });
    process.exit(1);
  }, seconds * 1000);
  timer.unref();
}

async function openBrowser() {
  const chromium = onPath('chromium') ?? onPath('chromium-browser');
  if (!chromium) return null;
  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox does not start for root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: mkdtempSync(join(scratch, 'profile-')),
    args,
  });
}

async function openPage(browser, server, problems) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1000 });
  // Nothing may be asked of any other host, nor anything missing.
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.protocol !== 'data:' && url.protocol !== 'blob:' && url.host !== `127.0.0.1:${server.address().port}`) {
      problems.push(`request outside the page's folder: ${request.url()}`);
    }
  });
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.vornPage !== undefined);
  return page;
}

async function upload(page, path) {
  const input = await page.$('#file');
  await input.uploadFile(path);
  await page.waitForFunction((name) => document.getElementById('input-info').textContent.startsWith(name), {},
    basename(path));
  return settled(page);
}

function settled(page) {
  return page.evaluate(() => window.vornPage.settled());
}

function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// The native program in a folder of its own holding the input.
function nativeRun(vorn, input, words, output) {
  const dir = mkdtempSync(join(scratch, 'run-'));
  copyFileSync(input, join(dir, basename(input)));
  const run = spawnSync(vorn, words, { cwd: dir, maxBuffer: 1 << 30 });
  const path = join(dir, output);
  const bytes = run.status === 0 && output && existsSync(path) ? readFileSync(path) : null;
  rmSync(dir, { recursive: true, force: true });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, output: bytes };
}

async function pageRun(page, words, output) {
  return page.evaluate((w, o) => window.vornPage.convert(w, o, { digest: true }), words, output);
}

function sameRun(native, inPage) {
  const differences = [];
  if (native.status !== inPage.status) differences.push(`status ${native.status} against ${inPage.status}`);
  const stdout = Buffer.from(inPage.stdout, 'base64');
  const stderr = Buffer.from(inPage.stderr, 'base64');
  if (!native.stdout.equals(stdout)) differences.push(`stdout ${JSON.stringify(String(native.stdout))} against ${JSON.stringify(String(stdout))}`);
  if (!native.stderr.equals(stderr)) differences.push(`stderr ${JSON.stringify(String(native.stderr))} against ${JSON.stringify(String(stderr))}`);
  const nativeOutput = native.output ? { size: native.output.length, sha256: sha256(native.output) } : null;
  if (JSON.stringify(nativeOutput) !== JSON.stringify(inPage.output)) {
    differences.push(`file ${JSON.stringify(nativeOutput)} against ${JSON.stringify(inPage.output)}`);
  }
  return differences;
}

async function checkBytes(browser, server, vorn, casesPath) {
  const cases = JSON.parse(readFileSync(casesPath, 'utf8'));
  const problems = [];
  const page = await openPage(browser, server, problems);
  const differing = [];
  let compared = 0;
  let withFile = 0;
  let uploaded = null;
  for (const c of cases) {
    if (uploaded !== c.input) {
      await upload(page, c.input);
      uploaded = c.input;
    }
    const native = nativeRun(vorn, c.input, c.words, c.output);
    const inPage = await pageRun(page, c.words, c.output);
    const differences = sameRun(native, inPage);
    ++compared;
    if (native.output) ++withFile;
    if (differences.length > 0) differing.push({ words: c.words.join(' '), differences });
  }
  return { ok: problems.length === 0, compared, withFile, differing: differing.slice(0, 10), differingCount: differing.length, problems };
}

async function text(page, selector) {
  return page.$eval(selector, (e) => e.textContent);
}

async function checkUi(browser, server, vorn, folder) {
  const problems = [];
  const report = {};
  const page = await openPage(browser, server, problems);
  const cdp = await page.createCDPSession();
  const downloads = mkdtempSync(join(scratch, 'downloads-'));
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

  // A bad line: the message, the explanation and the line itself.
  const bad = join(folder, 'bad.vrn');
  await upload(page, bad);
  const badNative = nativeRun(vorn, bad, ['i', 'bad.vrn', 'o', 'bad.inc'], 'bad.inc');
  report.failure = {
    command: await text(page, '#command'),
    shown: !(await page.$eval('#failure', (e) => e.hidden)),
    stdout: await text(page, '#failure-stdout'),
    stderr: await text(page, '#failure-stderr'),
    nativeStdout: String(badNative.stdout).replace(/^\n/, ''),
    nativeStderr: String(badNative.stderr),
    located: await page.$$eval('#failure-lines li', (items) => {
      const list = items[0]?.parentElement;
      const at = items.findIndex((li) => li.classList.contains('located'));
      return at < 0 ? null : { line: list.start + at, text: items[at].textContent };
    }),
  };

  // Options that cannot be combined: the program's refusal.
  const helix = join(folder, 'helix.vrn');
  await upload(page, helix);
  await page.click('input[name="c"]');
  await page.click('input[name="m"]');
  await new Promise((r) => setTimeout(r, 400));
  await settled(page);
  const refusalNative = nativeRun(vorn, helix, ['i', 'helix.vrn', 'o', 'helix.inc', 'c', 'm'], 'helix.inc');
  report.refusal = {
    command: await text(page, '#command'),
    stdout: await text(page, '#failure-stdout'),
    nativeStdout: String(refusalNative.stdout).replace(/^\n/, ''),
    nativeStatus: refusalNative.status,
  };
  await page.click('input[name="c"]');
  await page.click('input[name="m"]');

  // A named, textured object: the view and both downloads.
  await page.type('input[name="n"]', 'Helix');
  await page.type('input[name="ts"]', 'Red');
  await page.type('input[name="tc"]', 'Gold');
  await new Promise((r) => setTimeout(r, 400));
  const state = await settled(page);
  report.view = { command: await text(page, '#command'), state, pixels: await page.evaluate(() => window.vornPage.viewPixels()) };
  const words = ['n', 'Helix', 'ts', 'Red', 'tc', 'Gold'];
  const sceneNative = nativeRun(vorn, helix, ['i', 'helix.vrn', 'o', 'helix.inc', ...words], 'helix.inc');
  const glbNative = nativeRun(vorn, helix, ['i', 'helix.vrn', 'o', 'helix.glb', 'glb', ...words], 'helix.glb');
  const fetched = {};
  for (const [id, name] of [['#download-scene', 'helix.inc'], ['#download-glb', 'helix.glb']]) {
    await page.click(id);
    const path = join(downloads, name);
    for (let i = 0; i < 100 && !existsSync(path); ++i) await new Promise((r) => setTimeout(r, 50));
    fetched[name] = existsSync(path) ? readFileSync(path) : null;
  }
  report.downloads = {
    files: readdirSync(downloads).sort(),
    sceneSame: fetched['helix.inc'] !== null && fetched['helix.inc'].equals(sceneNative.output),
    glbSame: fetched['helix.glb'] !== null && fetched['helix.glb'].equals(glbNative.output),
    glbPath: fetched['helix.glb'] ? join(downloads, 'helix.glb') : null,
  };
  if (report.downloads.glbPath) {
    const { default: validator } = await import('gltf-validator');
    const result = await validator.validateBytes(new Uint8Array(fetched['helix.glb']), {
      externalResourceFunction: (uri) => Promise.reject(new Error(`outside resource ${uri}`)),
    });
    report.downloads.validator = { errors: result.issues.numErrors, warnings: result.issues.numWarnings };
  }

  // Dots pasted in.
  await page.click('#paste-box summary');
  await page.type('#paste', '; pasted\n0 0 0 1\n3 0 0 1\n');
  await page.click('#use-paste');
  await page.waitForFunction(() => document.getElementById('input-info').textContent.startsWith('pasted.vrn'));
  report.paste = { state: await settled(page), command: await text(page, '#command') };

  // A file dropped on the page.
  await page.evaluate(() => {
    const files = new DataTransfer();
    files.items.add(new File(['0 0 0 1\n2 0 0 1\n4 0 0 1\n'], 'dropped.vrn'));
    document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.getElementById('input-info').textContent.startsWith('dropped.vrn'));
  report.drop = { state: await settled(page), command: await text(page, '#command') };

  // A long run: a cancel stops it, and the next one completes, its bar
  // moving as it goes.
  const big = join(folder, 'big.vrn');
  await upload(page, big);
  await page.click('#convert');
  await page.waitForFunction(() => !document.getElementById('cancel').hidden);
  await page.click('#cancel');
  await settled(page);
  const cancelled = await text(page, '#counts');
  await page.evaluate(() => {
    const bar = document.getElementById('bar');
    window.barSeen = 0;
    window.barWatch = setInterval(() => {
      if (!bar.hidden && bar.hasAttribute('value')) window.barSeen = Math.max(window.barSeen, Number(bar.value));
    }, 5);
  });
  await page.click('#convert');
  const after = await settled(page);
  const progressed = await page.evaluate(() => {
    clearInterval(window.barWatch);
    return { bar: window.barSeen };
  });
  report.cancel = { cancelled, progressed, after, summary: await text(page, '#summary') };
  report.problems = problems;
  report.ok = problems.length === 0;
  return report;
}

async function takeShot(browser, server, input, image) {
  const problems = [];
  const page = await openPage(browser, server, problems);
  await page.type('input[name="n"]', 'Helix');
  await page.type('input[name="ts"]', 'Red');
  await page.type('input[name="tc"]', 'Gold');
  await page.click('input[name="m"]');
  await upload(page, input);
  await page.screenshot({ path: image });
  return { ok: problems.length === 0, image, problems };
}

// The renderer processes of the browser (the page and its worker live in
// one), by their command lines.
function rendererPids(browser) {
  const pids = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      if (command.includes('--type=renderer') && command.includes(`--user-data-dir=`) && isDescendant(Number(entry), browser.process().pid)) pids.push(Number(entry));
    } catch {}
  }
  return pids;
}

function isDescendant(pid, ancestor) {
  for (let at = pid, guard = 0; at > 1 && guard < 64; ++guard) {
    if (at === ancestor) return true;
    try {
      at = Number(/PPid:\s+(\d+)/.exec(readFileSync(`/proc/${at}/status`, 'utf8'))[1]);
    } catch {
      return false;
    }
  }
  return false;
}

// Bytes of a field of /proc/PID/status for each process.
function memoryOf(pids, field) {
  const bytes = {};
  for (const pid of pids) {
    try {
      bytes[pid] = 1024 * Number(new RegExp(`${field}:\\s+(\\d+)`).exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
    } catch {}
  }
  return bytes;
}

// Resets the peak of resident memory (Linux: clear_refs 5), where allowed.
function resetPeaks(pids) {
  for (const pid of pids) {
    try {
      writeFileSync(`/proc/${pid}/clear_refs`, '5');
    } catch {}
  }
}

// The page's runs and VORN's at j 1, side by side, three times each: the
// run in the worker, the page's whole round (the words sent, the result in
// the page), and VORN's wall time with its file on disk. First the file is
// chosen, as a person would, and converted with the options as they stand:
// its time, and the renderer's resident bytes before and at their largest.
async function measure(browser, server, vorn, input, words) {
  const problems = [];
  const page = await openPage(browser, server, problems);
  const pids = rendererPids(browser);
  const name = basename(input);
  const output = 'out.inc';
  const runWords = ['i', name, 'o', output, ...words];
  const before = memoryOf(pids, 'VmRSS');
  resetPeaks(pids);
  const chosen = process.hrtime.bigint();
  const first = await upload(page, input);
  const flowSeconds = Number(process.hrtime.bigint() - chosen) / 1e9;
  const peak = memoryOf(pids, 'VmHWM');
  const rows = [];
  const dir = mkdtempSync(join(scratch, 'measure-'));
  copyFileSync(input, join(dir, name));
  for (let i = 0; i < 3; ++i) {
    const inPage = await page.evaluate(async (w, o) => {
      const t = performance.now();
      const r = await window.vornPage.convert(w, o, { keep: true });
      return { status: r.status, ms: r.ms, roundMs: performance.now() - t, size: r.size };
    }, runWords, output);
    const nativeStarted = process.hrtime.bigint();
    const native = spawnSync(vorn, [...runWords, 'j', '1'], { cwd: dir });
    const nativeSeconds = Number(process.hrtime.bigint() - nativeStarted) / 1e9;
    if (native.status !== 0 || inPage.status !== 0) problems.push(String(native.stdout));
    const nativeSize = statSync(join(dir, output)).size;
    if (nativeSize !== inPage.size) problems.push(`sizes ${nativeSize} and ${inPage.size}`);
    rows.push({ nativeSeconds, workerSeconds: inPage.ms / 1000, pageSeconds: inPage.roundMs / 1000, size: nativeSize });
  }
  rmSync(dir, { recursive: true, force: true });
  return {
    ok: problems.length === 0, input: statSync(input).size, words: runWords, first, flowSeconds, rows,
    // The page's renderer is the one that grew.
    memory: pids.map((pid) => ({ pid, before: before[pid], peak: peak[pid], grew: peak[pid] - before[pid] }))
      .sort((x, y) => y.grew - x.grew)[0],
    problems,
  };
}

deadline(Number(process.env.PAGE_CHECK_SECONDS ?? 600));
const browser = await openBrowser();
if (!browser) {
  say({ ok: false, missing: 'chromium' });
  process.exit(0);
}
const server = await startPageServer(pageFolder);
let report;
try {
  if (mode === 'bytes') report = await checkBytes(browser, server, resolve(rest[0]), rest[1]);
  else if (mode === 'ui') report = await checkUi(browser, server, resolve(rest[0]), resolve(rest[1]));
  else if (mode === 'shot') report = await takeShot(browser, server, resolve(rest[0]), resolve(rest[1]));
  else if (mode === 'measure') report = await measure(browser, server, resolve(rest[0]), resolve(rest[1]), rest.slice(2));
  else report = { ok: false, error: `unknown mode ${mode}` };
} catch (error) {
  report = { ok: false, error: String(error.stack ?? error) };
}
await browser.close();
server.close();
rmSync(scratch, { recursive: true, force: true });
say(report);
process.exit(0);
