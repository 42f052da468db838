// Runs a test program built for WebAssembly (an emscripten module factory) under
// node with the given arguments; node ends with the program's exit code.
//   node web-node-run.js <program.js> [arguments...]
'use strict';
const fs = require('fs');
const path = require('path');

const [program, ...args] = process.argv.slice(2);
const createModule = require(path.resolve(program));
createModule({
    arguments: args,
    // The module's own loading would fetch() the file path, which node's fetch refuses.
    wasmBinary: fs.readFileSync(path.resolve(program).replace(/\.js$/, '.wasm')),
}).catch((error) => {
    console.error(error);
    process.exit(1);
});
