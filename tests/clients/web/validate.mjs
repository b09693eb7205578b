// Validates .glb files with the Khronos glTF validator, all in one process:
//   node validate.mjs FILE...
// Prints one line a file: path, errors, warnings, infos, hints, and the
// first few errors and warnings as "code at pointer: message", tab-separated.
import { open } from 'node:fs/promises';
import validator from 'gltf-validator';

// Read in pieces: readFile refuses files over 2 GiB, which a .glb may be.
async function readBytes(path) {
  const file = await open(path);
  try {
    const { size } = await file.stat();
    const bytes = new Uint8Array(size);
    for (let at = 0; at < size; ) {
      const { bytesRead } = await file.read(bytes, at, Math.min(size - at, 1 << 30), at);
      if (bytesRead === 0) throw new Error(`${path} ended at ${at} of ${size} bytes`);
      at += bytesRead;
    }
    return bytes;
  } finally {
    await file.close();
  }
}

let failed = false;
for (const path of process.argv.slice(2)) {
  try {
    const bytes = await readBytes(path);
    const report = await validator.validateBytes(bytes, {
      uri: path,
      maxIssues: 50,
      // A .glb of vorn holds everything; any outside reference is a fault.
      externalResourceFunction: (uri) => Promise.reject(new Error(`outside resource ${uri}`)),
    });
    const issues = report.issues;
    const serious = issues.messages
      .filter((m) => m.severity <= 1)
      .slice(0, 5)
      .map((m) => `${m.code} at ${m.pointer ?? '?'}: ${m.message}`.replace(/[\t\n]/g, ' '));
    console.log([path, issues.numErrors, issues.numWarnings, issues.numInfos, issues.numHints, ...serious].join('\t'));
  } catch (error) {
    failed = true;
    console.log([path, 'unreadable', String(error).replace(/[\t\n]/g, ' ')].join('\t'));
  }
}
process.exitCode = failed ? 1 : 0;
