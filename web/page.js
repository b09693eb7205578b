// The page: a dots file in, the options as the program's words, the
// conversion in a worker (worker.js, the program as WebAssembly), and the
// result shown, in 3D from a .glb the same converter makes, and offered
// for download.
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { OrbitControls } from 'three/addons/controls/OrbitControls.js';

const $ = (id) => document.getElementById(id);
const form = $('options');

// Inputs up to this size convert again as soon as an option changes.
const liveBytes = 1 << 20;
// Above this many dots the 3D view waits to be asked for: drawing some
// millions of triangles takes a while without a fast GPU.
const viewDots = 50000;

// ---------------------------------------------------------------- words

const flagWords = ['gi', 'qs', 'qc', 'so', 'co', 'c', 'm', 'g', 'b', 'bs', 'bv'];
const laterFlags = ['sc', 'd'];
const keepWords = ['vxa', 'vxx', 'vxy', 'vxz', 'vxr'];
// What the 3D view's .glb keeps of the options: the rest shape only scene text.
const viewFlags = new Set(['gi', 'so', 'co', 'c', 'm', 'g']);

function text(name) {
  return form.elements[name].value.trim();
}

function checked(name) {
  return form.elements[name].checked;
}

function target() {
  return form.elements.target.value;
}

function stem(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

// The option words after i and o, in the order of the usage table.
function optionWords({ forView = false } = {}) {
  const words = [];
  const named = (name) => {
    if (text(name) !== '') words.push(name, text(name));
  };
  named('n');
  named('tu');
  named('ts');
  named('tc');
  if (forView) words.push('glb');
  else if (target() !== '') words.push(target());
  named('gs');
  for (const flag of flagWords) {
    if (checked(flag) && (!forView || viewFlags.has(flag))) words.push(flag);
  }
  if (forView) return words;
  named('f');
  for (const flag of laterFlags) if (checked(flag)) words.push(flag);
  if (form.elements.sv.value !== '') words.push(form.elements.sv.value);
  if (checked('cv')) words.push('cv');
  for (const flag of keepWords) if (checked(flag)) words.push(flag);
  if (form.elements.digits.value !== '') words.push(form.elements.digits.value);
  return words;
}

function outputName() {
  if (text('o') !== '') return text('o');
  return `${stem(source ? source.name : 'VORN.VRN')}${target() === 'glb' ? '.glb' : '.inc'}`;
}

function runWords() {
  return ['i', source ? source.name : 'VORN.VRN', 'o', outputName(), ...optionWords()];
}

function viewWords(output) {
  return ['i', source.name, 'o', output, ...optionWords({ forView: true })];
}

// As a shell would take it back.
function shellWord(word) {
  return /^[\w@%+=:,./-]+$/.test(word) ? word : `'${word.replaceAll("'", "'\\''")}'`;
}

function commandLine(words) {
  return ['vorn', ...words].map(shellWord).join(' ');
}

// --------------------------------------------------------- the worker

class Converter {
  constructor() {
    this.nextId = 1;
    this.start();
  }

  start() {
    this.worker = new Worker('./worker.js');
    this.waiting = new Map();
    this.ready = new Promise((resolve, reject) => {
      this.worker.onmessage = (event) => {
        const message = event.data;
        if (message.type === 'ready') resolve();
        else this.dispatch(message);
      };
      this.worker.onerror = (event) => {
        reject(new Error(event.message));
        for (const entry of this.waiting.values()) entry.reject(new Error(event.message || 'the converter stopped'));
        this.waiting.clear();
      };
    });
    this.inputSent = null;
  }

  dispatch(message) {
    const key = message.type === 'input' ? 'input' : message.id;
    const entry = this.waiting.get(key);
    if (!entry) return;
    if (message.type === 'progress') {
      entry.onProgress?.(message);
      return;
    }
    this.waiting.delete(key);
    entry.resolve(message);
  }

  // The file goes to the worker once; after a cancel, again.
  async setInput(file) {
    await this.ready;
    if (this.inputSent === file) return this.inputLines;
    const bytes = await file.blob.arrayBuffer();
    const reply = new Promise((resolve, reject) => this.waiting.set('input', { resolve, reject }));
    this.worker.postMessage({ type: 'input', name: file.name, bytes }, [bytes]);
    const answer = await reply;
    this.inputSent = file;
    this.inputLines = answer.lines;
    return answer.lines;
  }

  async run(file, words, output, onProgress) {
    await this.setInput(file);
    const id = this.nextId++;
    const done = new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, onProgress }));
    this.worker.postMessage({ type: 'run', id, words, output });
    return done;
  }

  // A run cannot be stopped from inside: the worker goes, and a new one
  // takes its place.
  cancel() {
    this.worker.terminate();
    for (const entry of this.waiting.values()) entry.reject(new Error('cancelled'));
    this.waiting.clear();
    this.start();
  }
}

const converter = new Converter();

// ------------------------------------------------------------ input

let source = null; // { name, blob, size }

function setSource(name, blob) {
  source = { name, blob, size: blob.size };
  $('input-info').textContent = `${name}: ${blob.size.toLocaleString('en')} bytes`;
  $('convert').disabled = false;
  refresh();
  convertNow();
}

$('file').addEventListener('change', () => {
  const file = $('file').files[0];
  if (file) setSource(file.name, file);
});

const drop = $('drop');
for (const name of ['dragenter', 'dragover']) {
  addEventListener(name, (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
}
addEventListener('dragleave', () => drop.classList.remove('over'));
addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  const file = event.dataTransfer.files[0];
  if (file) setSource(file.name, file);
});

$('use-paste').addEventListener('click', () => {
  setSource('pasted.vrn', new Blob([$('paste').value], { type: 'text/plain' }));
});

// ---------------------------------------------------------- running

const decoder = new TextDecoder();
// Every conversion has a number; what an older one brings back is dropped.
let generation = 0;
let running = false; // the conversion of the form's words
let busy = 0; // runs the worker has yet to answer: the conversion, the view's, a download's
let liveTimer = 0;
let result = null; // the last finished conversion
let viewReady = Promise.resolve();
let cancelledId = -1; // the conversion the cancel button stopped

function refresh() {
  $('command').textContent = commandLine(runWords());
}

async function inWorker(promise) {
  ++busy;
  try {
    return await promise;
  } finally {
    --busy;
  }
}

// Whatever the worker is doing, it stops: a run cannot be stopped from inside.
function stopWorker() {
  ++generation;
  if (busy > 0) converter.cancel();
}

form.addEventListener('input', () => {
  refresh();
  if (source && source.size <= liveBytes) {
    clearTimeout(liveTimer);
    liveTimer = setTimeout(convertNow, 250);
  }
});
$('convert').addEventListener('click', () => convertNow());
$('cancel').addEventListener('click', () => {
  if (!running) return;
  cancelledId = generation;
  stopWorker();
});

function showProgress(progress, lines) {
  const bar = $('bar');
  if (progress.dots > 0 && lines > 0) {
    // The dots written against the lines of the file: a file of dots alone
    // has one on each.
    bar.value = Math.min(1, progress.dots / lines);
    $('counts').textContent = `${progress.dots.toLocaleString('en')} dots, ${progress.links.toLocaleString('en')} links`;
  } else {
    bar.removeAttribute('value');
    $('counts').textContent = progress.ticks > 0 ? `${progress.ticks.toLocaleString('en')} lines read` : 'reading';
  }
}

async function convertNow() {
  if (!source) return;
  stopWorker();
  const id = generation;
  const words = runWords();
  const output = outputName();
  running = true;
  $('bar').hidden = false;
  $('bar').removeAttribute('value');
  $('cancel').hidden = false;
  $('counts').textContent = 'starting';
  let main;
  try {
    const lines = await inWorker(converter.setInput(source));
    main = await inWorker(converter.run(source, words, output, (p) => showProgress(p, lines)));
  } catch (error) {
    if (id === cancelledId) stopped('cancelled');
    else if (id === generation) stopped(`stopped: ${error.message}`);
    return;
  }
  if (id !== generation) return;
  const dots = main.status === 0 ? dotCount(main.output) : 0;
  finish({ words, output, main, dots, glb: target() === 'glb' ? main.output : null });
  if (main.status === 0) viewReady = prepareView(id, result, false);
}

function stopped(why) {
  running = false;
  $('bar').hidden = true;
  $('cancel').hidden = true;
  $('counts').textContent = why;
}

function dotCount(bytes) {
  if (!bytes) return 0;
  if (target() === 'glb') {
    const extras = glbExtras(bytes);
    return extras ? extras.total_coordinates : 0;
  }
  const head = decoder.decode(bytes.slice(0, 4096));
  const found = /Total coordinates:\s+(\d+)/.exec(head);
  return found ? Number(found[1]) : 0;
}

function finish(outcome) {
  running = false;
  $('bar').hidden = true;
  $('cancel').hidden = true;
  result = outcome;
  const { main } = outcome;
  $('counts').textContent = `${main.status === 0 ? 'done' : 'failed'} in ${Math.round(main.ms)} ms`;
  $('failure').hidden = main.status === 0;
  $('success').hidden = main.status !== 0;
  if (main.status !== 0) showFailure(main);
  else showSuccess(outcome);
}

function showFailure(main) {
  $('failure-stdout').textContent = decoder.decode(main.stdout).replace(/^\n/, '');
  $('failure-stderr').textContent = decoder.decode(main.stderr);
  const list = $('failure-lines');
  list.replaceChildren();
  list.hidden = main.context.length === 0;
  if (main.context.length > 0) list.start = main.context[0].line;
  for (const { line, bytes } of main.context) {
    const item = document.createElement('li');
    item.textContent = decoder.decode(bytes).replace(/\r$/, '') || ' ';
    if (line === main.line) item.className = 'located';
    list.append(item);
  }
}

// ----------------------------------------------------------- result

function glbExtras(bytes) {
  if (!bytes || bytes.length < 20) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const size = view.getUint32(12, true);
  try {
    // The header's facts stand in the scene's extras (the asset's in files
    // of earlier versions).
    const doc = JSON.parse(decoder.decode(bytes.slice(20, 20 + size)));
    return doc.scenes?.[0]?.extras ?? doc.asset?.extras;
  } catch {
    return null;
  }
}

// The header's comment block, as the program wrote it.
function headerFacts(bytes) {
  const lines = decoder.decode(bytes.slice(0, 16384)).split('\n');
  const facts = [];
  for (const line of lines) {
    if (line.startsWith('// *--[')) break;
    if (line !== '' && !line.startsWith('//')) break;
    if (/^\/\/-+ ?$/.test(line)) continue;
    const fact = line.replace(/^\/\/ ?/, '');
    if (fact !== '' || (facts.length > 0 && facts[facts.length - 1] !== '')) facts.push(fact);
  }
  return facts.join('\n');
}

function extrasFacts(extras) {
  if (!extras) return '';
  const lines = [];
  const walk = (value, path) => {
    if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
      for (const [key, inner] of Object.entries(value)) walk(inner, path ? `${path} ${key}` : key);
    } else {
      lines.push(`${path.replaceAll('_', ' ')}: ${Array.isArray(value) ? value.join(', ') : value}`);
    }
  };
  walk(extras, '');
  return lines.join('\n');
}

// The output arrives in the buffer it was written into, which may be a
// resizable one that a Blob or a TextDecoder refuses: they get copies, a
// Blob piece by piece, so that it never needs a second whole copy in the page.
function asBlob(bytes, type) {
  const size = 1 << 24;
  let blob = new Blob([], { type });
  for (let at = 0; at < bytes.length; at += size) blob = new Blob([blob, bytes.slice(at, at + size)], { type });
  return blob;
}

// A download's file is made when it is asked for: no second copy of the
// output meanwhile. `bytes` gives them, at once or after a run.
function offer(link, name, bytes, type) {
  link.hidden = false;
  link.textContent = `Download ${name}`;
  link.dataset.name = name;
  link.href = '#';
  link.onclick = async (event) => {
    event.preventDefault();
    const data = await bytes();
    if (!data) return;
    const url = URL.createObjectURL(asBlob(data, type));
    const save = document.createElement('a');
    save.href = url;
    save.download = name;
    save.click();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  };
}

function glbName() {
  return target() === 'glb' ? outputName() : `${stem(source.name)}.glb`;
}

function showSuccess(outcome) {
  const { output, main, dots } = outcome;
  const isGlb = outcome.glb !== null;
  const size = main.output ? main.output.length : 0;
  $('summary').textContent = `${output}: ${size.toLocaleString('en')} bytes, ${dots.toLocaleString('en')} dots, in ${Math.round(main.ms)} ms.`;
  $('download-scene').hidden = isGlb || !main.output;
  if (!isGlb && main.output) offer($('download-scene'), output, () => main.output, 'text/plain');
  // The .glb of the same options, as far as glTF takes them: made when
  // first asked for, unless the target is glTF.
  const id = generation;
  const name = glbName();
  const words = viewWords(name);
  offer($('download-glb'), name, async () => {
    if (outcome.glb === null && id === generation) {
      const link = $('download-glb');
      link.textContent = `Making ${name}…`;
      const made = await inWorker(converter.run(source, words, name)).catch(() => null);
      link.textContent = `Download ${name}`;
      if (!made || made.status !== 0 || id !== generation) return null;
      outcome.glb = made.output;
    }
    return outcome.glb;
  }, 'model/gltf-binary');
  $('facts').textContent = isGlb ? extrasFacts(glbExtras(main.output)) : headerFacts(main.output);
}

// The 3D view: the .glb written, or one made for the view with its spheres
// as GPU instances (gi), which a browser draws far sooner.
async function prepareView(id, outcome, asked) {
  clearView();
  viewTimes = null;
  $('show-view').hidden = true;
  if (outcome.dots > viewDots && !asked) {
    $('view-note').textContent = `${outcome.dots.toLocaleString('en')} dots: the 3D view waits to be asked for.`;
    $('show-view').hidden = false;
    $('show-view').onclick = () => {
      if (id === generation) viewReady = prepareView(id, outcome, true);
    };
    return;
  }
  if (outcome.glb !== null) {
    $('view-note').textContent = '';
    await show(outcome.glb);
    return;
  }
  const name = glbName();
  const words = viewWords(name);
  if (!words.includes('gi')) words.push('gi');
  $('view-note').textContent = 'Making the 3D view…';
  let view;
  try {
    view = await inWorker(converter.run(source, words, name));
  } catch {
    return;
  }
  if (id !== generation) return;
  if (view.status !== 0) {
    $('view-note').textContent = `No 3D view: ${decoder.decode(view.stdout).trim()}`;
    return;
  }
  $('view-note').textContent = `3D view from: ${commandLine(words)}`;
  await show(view.output);
}

// ---------------------------------------------------------------- 3D

const canvas = $('view');
// A renderer in software (no GPU, or none allowed) cannot afford
// multisampling: it would take seconds a frame.
function drawsInSoftware() {
  const gl = document.createElement('canvas').getContext('webgl2');
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
  gl?.getExtension('WEBGL_lose_context')?.loseContext();
  return /swiftshader|llvmpipe|software/i.test(name);
}
const renderer = new THREE.WebGLRenderer({ canvas, antialias: !drawsInSoftware(), preserveDrawingBuffer: true });
renderer.setPixelRatio(Math.min(devicePixelRatio, 2));
const scene = new THREE.Scene();
scene.background = new THREE.Color(0x000000);
scene.add(new THREE.HemisphereLight(0xffffff, 0x303040, 1.2));
const key = new THREE.DirectionalLight(0xffffff, 2.2);
scene.add(key);
const camera = new THREE.PerspectiveCamera(30, 4 / 3, 0.01, 100);
const controls = new OrbitControls(camera, canvas);
let shown = null;

function sizeView() {
  const width = canvas.clientWidth || 640;
  const height = canvas.clientHeight || 480;
  renderer.setSize(width, height, false);
  camera.aspect = width / height;
  camera.updateProjectionMatrix();
}

// From the front, a little from the right and above, the whole box in view.
function frame(object) {
  const box = new THREE.Box3().setFromObject(object);
  const centre = box.getCenter(new THREE.Vector3());
  const back = new THREE.Vector3(0.45, 0.35, 1.0).normalize();
  const across = new THREE.Vector3(0, 1, 0).cross(back).normalize();
  const up = back.clone().cross(across);
  const tanAcross = Math.tan(THREE.MathUtils.degToRad(20)) * 0.92;
  const tanUp = tanAcross / camera.aspect;
  let distance = 1e-6;
  for (let corner = 0; corner < 8; ++corner) {
    const p = new THREE.Vector3(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                corner & 4 ? box.max.z : box.min.z).sub(centre);
    const toward = p.dot(back);
    distance = Math.max(distance, toward + Math.abs(p.dot(across)) / tanAcross, toward + Math.abs(p.dot(up)) / tanUp);
  }
  camera.fov = THREE.MathUtils.radToDeg(2 * Math.atan(Math.tan(THREE.MathUtils.degToRad(20)) / camera.aspect));
  camera.near = distance * 1e-3;
  camera.far = distance * 10;
  camera.position.copy(centre).addScaledVector(back, distance);
  camera.lookAt(centre);
  camera.updateProjectionMatrix();
  key.position.copy(centre).add(new THREE.Vector3(-0.6, 1.1, 1.0).multiplyScalar(distance));
  key.target.position.copy(centre);
  key.target.updateMatrixWorld();
  controls.target.copy(centre);
  controls.update();
}

function clearView() {
  if (shown) {
    scene.remove(shown);
    shown.traverse((o) => {
      if (o.isMesh) {
        o.geometry.dispose();
        for (const m of [].concat(o.material)) m.dispose();
      }
    });
    shown = null;
  }
  renderer.render(scene, camera);
}

let viewLoaded = Promise.resolve();

// How long the last view took to read and to draw once, in ms.
let viewTimes = null;

function show(bytes) {
  sizeView();
  const started = performance.now();
  viewLoaded = new GLTFLoader().parseAsync(bytes.slice().buffer, './').then((gltf) => {
    const read = performance.now();
    clearView();
    shown = gltf.scene;
    scene.add(shown);
    frame(shown);
    renderer.render(scene, camera);
    // Reading a pixel back waits for the drawing to finish.
    renderer.getContext().readPixels(0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4));
    viewTimes = { readMs: read - started, drawMs: performance.now() - read };
  }, (error) => {
    clearView();
    $('view-note').textContent = `The 3D view could not read the .glb: ${error.message}`;
  });
  return viewLoaded;
}

controls.addEventListener('change', () => renderer.render(scene, camera));
addEventListener('resize', () => {
  sizeView();
  renderer.render(scene, camera);
});
sizeView();
renderer.render(scene, camera);
refresh();

// -------------------------------------------- for the page's own tests

function base64(bytes) {
  if (!bytes) return null;
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

let kept = null;

// What the tests read back: runs with given words, the state of the
// result and the pixels of the 3D view.
window.vornPage = {
  // With digest, the file as its size and SHA-256, not its bytes; with
  // keep, its size, the bytes kept as a result is.
  async convert(words, output, { digest = false, keep = false } = {}) {
    const r = await converter.run(source, words, output);
    if (keep) {
      kept = r.output;
      return { status: r.status, ms: r.ms, size: r.output ? r.output.length : 0 };
    }
    let file = null;
    if (r.output && digest) {
      const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', r.output.slice()));
      file = { size: r.output.length, sha256: [...hash].map((b) => b.toString(16).padStart(2, '0')).join('') };
    } else if (r.output) {
      file = base64(r.output);
    }
    return { status: r.status, stdout: base64(r.stdout), stderr: base64(r.stderr), output: file, ms: r.ms };
  },
  async settled() {
    while (running || busy > 0) await new Promise((r) => setTimeout(r, 20));
    await viewReady;
    await viewLoaded;
    return result ? { status: result.main.status, words: result.words, dots: result.dots, view: viewTimes } : null;
  },
  // Pixels of the 3D view unlike its black background.
  viewPixels() {
    renderer.render(scene, camera);
    const gl = renderer.getContext();
    const w = gl.drawingBufferWidth;
    const h = gl.drawingBufferHeight;
    const pixels = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    let lit = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] > 8 || pixels[i + 1] > 8 || pixels[i + 2] > 8) ++lit;
    }
    return { lit, width: w, height: h, meshes: shown ? shown.children.length : 0 };
  },
};
