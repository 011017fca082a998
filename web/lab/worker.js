// The lab's long work off the page's main thread: a run's CSV traces and the sweep, each in a
// WebAssembly module of the worker's own, reporting how far it got. The page ends a task by
// ending the worker.

import {Description, loadCore} from './core.js';
import {GifEncoding} from './movie.js';
import {Languages} from './words.js';

// The browser compiles a function of the module when it is first called, and compiles it
// again, faster, once it ran a while: a sweep and a short trace of the default set-up on every
// track, made before the worker says it is ready, leave the first task nothing to compile.
function warmUp(core) {
  const settings = {...core.defaultSettings(), tracks: Description.tracks};
  core.setUp(settings);
  const share = core.sweepShare(0, 1);
  core.sweepFinish(1, [share]);
  core.sweepFigures(Description.sweepAxes[0]);
  core.sweepCsv();
  core.sweepNoArrival();
  core.runCsv(0, 0, Math.min(settings.steps, 300));
}

// The module's code, as the page hands it over: compiled, or its bytes.
let given;
const code = new Promise((resolve) => {
  given = resolve;
});
const ready = code.then((wasm) => loadCore(undefined, wasm)).then((core) => {
  if (!self.cycloidCold) warmUp(core);
  self.postMessage({ready: true});
  return core;
});
// A module that cannot start is each task's answer (below), not an error of its own.
ready.catch(() => {});

const encodings = new Map();  // the GIFs being encoded, by the page's movie id

// A piece of the tool's trace (its text) as a spreadsheet of the page's language reads it: its columns
// named in the language, its separator and decimal mark, the balls 1 to 4, and the figures
// rounded to the millimetre as the stopwatch shows them, the times to the millisecond or to as
// many digits as a step needs (`timeDigits`).
function toSheet(text, {separator, decimal, columns, timeDigits}) {
  const figure = (value, digits = 3) => (value === '' ? '' : Number(value).toFixed(digits)
      .replace('.', decimal).replace(/^-(0[.,]0*)$/, '$1'));
  return text.split('\n').map((line) => {
    if (!line) return line;
    const cells = line.split(',');
    if (cells[0] === 'step') return columns.join(separator);
    return [cells[0], figure(cells[1], timeDigits), String(Number(cells[2]) + 1),
            ...cells.slice(3, 8).map((cell) => figure(cell)),
            cells[8]].join(separator);
  }).join('\n');
}

// Each request's reply carries its id, so that the page settles the request it answers.
self.onmessage = async ({data}) => {
  if ('wasm' in data) {
    given(data.wasm);
    return;
  }
  const {id} = data;
  const reply = (message, transfer = []) => self.postMessage({id, ...message}, transfer);
  // Whatever goes wrong, the module's start included, is the request's answer: the page says the
  // task failed rather than wait for ever.
  try {
    await answer(data, reply);
  } catch (error) {
    reply({error: error?.message ?? String(error)});
  }
};

// Each task by its name: what it answers with, from what its request carries alone. The GIF's
// frames go to its encoding, kept by the movie's id; every other task sets the module up anew
// from the request's settings.
const Tasks = {
  gifFrame(data, reply) {
    if (!encodings.has(data.movie)) encodings.set(data.movie, new GifEncoding());
    encodings.get(data.movie).frame(data.picture, data.width, data.height, data.delay);
    reply({done: true});
  },
  gifFinish(data, reply) {
    const bytes = encodings.get(data.movie)?.finish() ?? new Uint8Array();
    encodings.delete(data.movie);
    reply({done: bytes}, [bytes.buffer]);
  },
  gifDrop(data, reply) {
    encodings.delete(data.movie);
    reply({done: true});
  },
  // Pieces of the traces, each a file of the rows of its steps, as cycloid-trace --track NAME
  // writes them: the page puts a track's pieces together.
  async csv(data, reply, core) {
    const files = [];
    for (const [i, {row, first, last}] of data.pieces.entries()) {
      const bytes = core.runCsv(row, first, last, (done) => {
        reply({progress: (i + done) / data.pieces.length});
      });
      // Read as bytes, not from a Blob, which WebKit's workers cannot read on a page from disk.
      files.push(new Blob([data.sheet ? toSheet(new TextDecoder().decode(bytes), data.sheet) : bytes],
                          {type: 'text/csv'}));
    }
    reply({done: files});
  },
  stepCheck(data, reply, core) {
    reply({done: core.stepCheck()});
  },
  sweepShare(data, reply, core) {
    reply({done: core.sweepShare(data.part, data.parts)});
  },
  // Every share given (this worker's own among them, whatever it did since), and the figures
  // worked out.
  sweepFinish(data, reply, core) {
    core.sweepFinish(data.parts, data.shares);
    // Its words in every language, for the page may switch.
    const inEach = (text) => Object.fromEntries(Object.keys(Languages).map((code) => {
      core.setLanguage(code);
      return [code, text()];
    }));
    // Its figures and command against each axis the page may chart it on.
    const byAxis = (made) =>
      Object.fromEntries(Description.sweepAxes.map((axis) => [axis, made(axis)]));
    reply({done: {figures: byAxis(core.sweepFigures), command: byAxis(core.sweepCommand),
                  csv: core.sweepCsv(), none: inEach(core.sweepNoArrival),
                  damping: inEach(core.sweepDampingText)}});
  },
};
// The tasks that need no module.
const Unset = new Set(['gifFrame', 'gifFinish', 'gifDrop']);

async function answer(data, reply) {
  const task = Object.hasOwn(Tasks, data.task) ? Tasks[data.task] : null;
  if (!task) {
    reply({error: `no task ${data.task}`});
    return;
  }
  if (Unset.has(data.task)) {
    task(data, reply);
    return;
  }
  const core = await ready;
  core.setUp(data.settings);
  await task(data, reply, core);
}
