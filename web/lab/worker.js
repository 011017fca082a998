// The lab's long work off the page's main thread: a run's CSV traces and the sweep, each in a
// WebAssembly module of the worker's own, reporting how far it got. The page ends a task by
// ending the worker.

import {loadCore, TrackNames} from './core.js';
import {GifEncoding} from './movie.js';
import {Languages} from './words.js';

// The browser compiles a function of the module when it is first called, and compiles it
// again, faster, once it ran a while: a sweep and a short trace of the default set-up on every
// track, made before the worker says it is ready, leave the first task nothing to compile.
function warmUp(core) {
  const settings = {...core.readQuery('').settings, tracks: TrackNames};
  core.setUp(settings);
  const share = core.sweepShare(0, 1);
  core.sweepFinish(1, [share]);
  core.sweepFigures(0);
  core.sweepCsv();
  core.sweepNoArrival();
  core.runCsv(0, 0, Math.min(settings.steps, 300));
}

const ready = loadCore().then((core) => {
  if (!self.cycloidCold) warmUp(core);
  self.postMessage({ready: true});
  return core;
});

let encoding = null;  // the GIF being encoded

self.onmessage = async ({data}) => {
  if (data.task === 'gifFrame') {
    encoding ??= new GifEncoding();
    encoding.frame(data.picture, data.width, data.height, data.delay);
    self.postMessage({done: true});
    return;
  }
  if (data.task === 'gifFinish') {
    const bytes = encoding ? encoding.finish() : new Uint8Array();
    encoding = null;
    self.postMessage({done: bytes}, [bytes.buffer]);
    return;
  }
  const core = await ready;
  try {
    core.setUp(data.settings);
    if (data.task === 'csv') {
      // Pieces of the traces, each a file of the rows of its steps, as cycloid-trace --track
      // NAME writes them: the page puts a track's pieces together.
      const files = data.pieces.map(({row, first, last}, i) => core.runCsv(row, first, last, (done) => {
        self.postMessage({progress: (i + done) / data.pieces.length});
      }));
      self.postMessage({done: files});
    } else if (data.task === 'stepCheck') {
      self.postMessage({done: core.stepCheck()});
    } else if (data.task === 'sweepShare') {
      self.postMessage({done: core.sweepShare(data.part, data.parts)});
    } else if (data.task === 'sweepFinish') {
      // After this worker's own share: every share given, and the figures worked out.
      core.sweepFinish(data.parts, data.shares);
      // Its words in every language, for the page may switch.
      const inEach = (text) => Object.fromEntries(Object.keys(Languages).map((code) => {
        core.setLanguage(code);
        return [code, text()];
      }));
      // Its figures and command against each axis the page may chart it on.
      const axes = [0, 1];
      self.postMessage({done: {figures: axes.map((axis) => core.sweepFigures(axis)),
                               command: axes.map((axis) => core.sweepCommand(axis)),
                               csv: core.sweepCsv(), none: inEach(core.sweepNoArrival),
                               damping: inEach(core.sweepDampingText)}});
    }
  } catch (error) {
    self.postMessage({error: error.message});
  }
};
