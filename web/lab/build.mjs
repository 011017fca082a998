// Builds lab.html: the page's template with its style, the WebAssembly module (lab-core.js, and
// beside it lab-core.wasm, gzipped and in base64, which the page compiles as it unzips it) and
// the page's script bundled by esbuild with its libraries, all in one file.
// With DEPFILE, also writes there every file that went into it (each script esbuild bundled, from
// node_modules too, and every file inlined), as a Make rule the build reads to know when to
// build the page again.
//   node build.mjs LAB_CORE.js OUT.html [DEPFILE]
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const [coreFile, outFile, depFile] = process.argv.slice(2);
if (!coreFile || !outFile) {
  console.error('usage: node build.mjs LAB_CORE.js OUT.html [DEPFILE]');
  process.exit(2);
}

let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  console.error('esbuild is missing: run `npm ci` in web/ (./web.sh does)');
  process.exit(2);
}

// Every file the page is made of, by its absolute path.
const inputs = new Set([fileURLToPath(import.meta.url), path.resolve(coreFile)]);

// A script and what it imports, in one text.
async function bundled(entry, format) {
  const result = await esbuild.build({
    entryPoints: [path.join(here, entry)],
    bundle: true,
    format,
    target: 'es2022',
    minify: true,
    write: false,
    metafile: true,
    absWorkingDir: here,
    legalComments: 'none',
    logLevel: 'warning',
  });
  // The metafile names its inputs relative to the working folder; one that is no file on disk
  // (a module esbuild makes up itself) has nothing to depend on.
  for (const input of Object.keys(result.metafile.inputs)) {
    const file = path.resolve(here, input);
    if (fs.existsSync(file)) inputs.add(file);
  }
  return result.outputFiles[0].text;
}
const script = await bundled('main.js', 'esm');
// The worker's script, as the page hands it to a worker beside the WebAssembly module's.
const workerScript = await bundled('worker.js', 'iife');
// What the page sets going while it is still being read.
const earlyScript = await bundled('early.js', 'iife');
const read = (file) => {
  inputs.add(path.resolve(file));
  return fs.readFileSync(file, 'utf8');
};
const uplotCss = read(path.join(here, '..', 'node_modules', 'uplot', 'dist', 'uPlot.min.css'));
// The module's code, beside its script.
const wasmFile = coreFile.replace(/\.js$/, '.wasm');
inputs.add(path.resolve(wasmFile));
const wasm = zlib.gzipSync(fs.readFileSync(wasmFile), {level: 9}).toString('base64');

// A script's text as it can stand inside a script element.
function inlineScript(text, what) {
  if (/<!--/.test(text)) throw new Error(`${what} holds "<!--", which a script element cannot`);
  return text.replace(/<\/script/gi, '<\\/script');
}

const page = read(path.join(here, 'lab.html'))
    .replace('/*STYLE*/', () => `${uplotCss}\n${read(path.join(here, 'lab.css'))}`)
    .replace('<script id="lab-core">/*CORE*/</script>',
             () => `<script id="lab-core">${inlineScript(read(coreFile), 'lab-core.js')}</script>`)
    .replace('<script id="lab-wasm" type="application/octet-stream">/*WASM*/</script>',
             () => `<script id="lab-wasm" type="application/octet-stream">${wasm}</script>`)
    .replace('<script>/*EARLY*/</script>',
             () => `<script>${inlineScript(earlyScript, 'the early script')}</script>`)
    .replace('<script id="lab-worker" type="text/plain">/*WORKER*/</script>',
             () => `<script id="lab-worker" type="text/plain">${
                 inlineScript(workerScript, 'the worker')}</script>`)
    .replace('<script>/*SCRIPT*/</script>',
             () => `<script type="module">${inlineScript(script, 'the bundle')}</script>`);

// Written whole or not at all.
function writeWhole(file, text) {
  const temporary = `${file}.tmp`;
  fs.writeFileSync(temporary, text);
  fs.renameSync(temporary, file);
}
writeWhole(outFile, page);

// The page's inputs as a Make rule, one path a line, a space, '#' or '$' in a path escaped.
if (depFile) {
  const escaped = (file) => file.replace(/[ #]/g, '\\$&').replace(/\$/g, '$$$$');
  writeWhole(depFile, `${escaped(path.resolve(outFile))}: \\\n` +
                      [...inputs].sort().map((file) => `  ${escaped(file)}`).join(' \\\n') + '\n');
}
