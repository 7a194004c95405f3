// Writes the program's WebAssembly as a script, for a page opened from a
// file: browsers refuse to fetch a file beside such a page but run the
// scripts it names. The script sets FLASHCARDS_WASM to the WebAssembly,
// gzipped, in base64; index.html unpacks it (DecompressionStream).
//   node tools/wasm-script.mjs flashcards.wasm flashcards-wasm.js
import fs from 'node:fs';
import zlib from 'node:zlib';

const [wasm, script] = process.argv.slice(2);
const packed = zlib.gzipSync(fs.readFileSync(wasm), {level: 9}).toString('base64');
fs.writeFileSync(script + '.part', `var FLASHCARDS_WASM = '${packed}';\n`);
fs.renameSync(script + '.part', script);
