// Validates .glb files with the Khronos glTF validator, all in one process:
//   node validate.mjs FILE...
// Prints one line a file: path, errors, warnings, infos, hints, and the
// first few errors and warnings as "code at pointer: message", tab-separated.
import { readFile } from 'node:fs/promises';
import validator from 'gltf-validator';

let failed = false;
for (const path of process.argv.slice(2)) {
  try {
    const bytes = new Uint8Array(await readFile(path));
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
