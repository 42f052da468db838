// Runs a test program built for WebAssembly (an emscripten module factory) under
// node with the given arguments; node ends with the program's exit code.
//   node web-node-run.js <program.js> [arguments...]
'use strict';
const path = require('path');

const [program, ...args] = process.argv.slice(2);
const createModule = require(path.resolve(program));
createModule({ arguments: args }).catch((error) => {
    console.error(error);
    process.exit(1);
});
