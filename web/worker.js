// The page's worker: the converter as WebAssembly, over files in memory.
// Messages in:
//   {type: 'input', name, bytes}            the dots file (bytes: an ArrayBuffer, handed over)
//   {type: 'run', id, words, output}        one run with these words; `output` is the file it writes
// Messages out:
//   {type: 'ready'} once, {type: 'input', name, lines}
//   {type: 'progress', id, ticks, dots, links} while a run goes on
//   {type: 'done', id, status, stdout, stderr, output, context, ms}
// stdout and stderr are the program's bytes; output the file's bytes, or
// null; context the input's lines around a line that standard error names.
'use strict';
importScripts('./vorn.js');

const folder = '/work';
let inputName = null;
let currentId = 0;
let stdout = new Uint8Array(0);
let stderr = new Uint8Array(0);

const ready = createVorn({
  onProgress(ticks, dots, links) {
    postMessage({ type: 'progress', id: currentId, ticks, dots, links });
  },
  onText(stream, bytes) {
    if (stream === 1) stdout = bytes;
    else stderr = bytes;
  },
  print: () => {},
  printErr: (text) => console.warn(text),
}).then((module) => {
  growInPlace(module.FS.filesystems.MEMFS);
  module.FS.mkdir(folder);
  module.FS.chdir(folder);
  postMessage({ type: 'ready' });
  return module;
});

// The file system grows a file by copying it into a new buffer an eighth
// larger, so that writing a large scene costs eight copies of it and more.
// A resizable buffer grows where it is instead: the output is written once.
// The reserve is address space only; a file beyond it moves once.
function growInPlace(MEMFS) {
  const reserve = 2 ** 32;
  MEMFS.expandFileStorage = (node, wanted) => {
    const had = node.contents;
    if (had && had.length >= wanted) return;
    if (had && had.buffer.resizable && had.byteOffset === 0 && wanted <= had.buffer.maxByteLength) {
      had.buffer.resize(wanted); // the length-tracking view follows
      return;
    }
    const grown = new Uint8Array(new ArrayBuffer(wanted, { maxByteLength: Math.max(reserve, 2 * wanted) }));
    if (had && node.usedBytes > 0) grown.set(had.subarray(0, node.usedBytes));
    node.contents = grown;
  };
}

function exists(FS, name) {
  return FS.analyzePath(`${folder}/${name}`).exists;
}

function countLines(bytes) {
  let lines = 0;
  for (let at = bytes.indexOf(10); at !== -1; at = bytes.indexOf(10, at + 1)) ++lines;
  if (bytes.length > 0 && bytes[bytes.length - 1] !== 10) ++lines;
  return lines;
}

// The bytes of a file the run wrote, taken from the file system without a
// copy (its buffer may be a resizable one): the file is removed at once.
function takeFile(FS, name) {
  const node = FS.lookupPath(`${folder}/${name}`).node;
  const size = node.usedBytes;
  let bytes = node.contents ? node.contents.subarray(0, size) : new Uint8Array(0);
  if (bytes.byteOffset !== 0 || bytes.buffer.byteLength !== size) bytes = bytes.slice();
  node.contents = null;
  FS.unlink(`${folder}/${name}`);
  return bytes;
}

// Lines first to last (from 1) of the input, as bytes.
function inputLines(FS, first, last) {
  const node = FS.lookupPath(`${folder}/${inputName}`).node;
  const bytes = node.contents ? node.contents.subarray(0, node.usedBytes) : new Uint8Array(0);
  const lines = [];
  let start = 0;
  for (let line = 1; line <= last && start <= bytes.length; ++line) {
    let end = bytes.indexOf(10, start);
    if (end === -1) end = bytes.length;
    if (line >= first) lines.push({ line, bytes: bytes.slice(start, Math.min(end, start + 4096)) });
    start = end + 1;
  }
  return lines;
}

// "vorn: NAME:LINE: ..." names a line of the input.
function locatedLine(text) {
  if (!inputName) return 0;
  const head = `vorn: ${inputName}:`;
  for (const line of text.split('\n')) {
    if (!line.startsWith(head)) continue;
    const number = /^(\d+):/.exec(line.slice(head.length));
    if (number) return Number(number[1]);
  }
  return 0;
}

onmessage = async (event) => {
  const module = await ready;
  const { FS } = module;
  const message = event.data;
  if (message.type === 'input') {
    if (inputName && exists(FS, inputName)) FS.unlink(`${folder}/${inputName}`);
    inputName = message.name;
    const bytes = new Uint8Array(message.bytes);
    // The file system keeps the buffer it is handed: no copy.
    FS.writeFile(`${folder}/${inputName}`, bytes, { canOwn: true });
    postMessage({ type: 'input', name: inputName, lines: countLines(bytes) });
    return;
  }
  if (message.type === 'run') {
    currentId = message.id;
    stdout = new Uint8Array(0);
    stderr = new Uint8Array(0);
    const words = new TextEncoder().encode(message.words.map((w) => `${w}\0`).join(''));
    const started = performance.now();
    const status = module.ccall('vorn_run', 'number', ['array', 'number'], [words, words.length]);
    const ms = performance.now() - started;
    let output = null;
    if (status === 0 && message.output && message.output !== inputName && exists(FS, message.output)) {
      output = takeFile(FS, message.output);
    }
    const errorText = new TextDecoder().decode(stderr);
    const line = status === 0 ? 0 : locatedLine(errorText);
    const context = line > 0 ? inputLines(FS, Math.max(1, line - 2), line + 2) : [];
    const transfer = [stdout.buffer, stderr.buffer];
    if (output) transfer.push(output.buffer);
    postMessage({ type: 'done', id: message.id, status, stdout, stderr, output, line, context, ms }, transfer);
  }
};
