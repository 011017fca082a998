// Work handed to the lab's workers (worker.js): made from the page's own scripts, the
// WebAssembly module's and the worker's, so that the one file works opened from disk. As many
// workers as the machine has cores (up to four) share a sweep.

import {words} from './words.js';

const workers = [];

// How many workers the page uses.
export const size = () => Math.max(1, Math.min(4, navigator.hardwareConcurrency || 2));

// A worker; `warm`, one that warms its module up before it says it is ready (a worker for short
// questions need not: it would only take the cores from the page as it opens).
function make(warm = true) {
  const core = document.getElementById('lab-core').textContent;
  const script = document.getElementById('lab-worker').textContent;
  const url = URL.createObjectURL(new Blob([core, '\n', warm ? '' : 'self.cycloidCold = true;\n',
                                            script], {type: 'text/javascript'}));
  const made = new Worker(url);
  URL.revokeObjectURL(url);
  // Its module is ready once it says so (before that, its first task waits for it).
  made.onmessage = ({data}) => {
    if (data.ready) made.ready = true;
  };
  return made;
}

// How many workers have their module ready.
export const ready = () => workers.filter((worker) => worker.ready).length;

// Starts the workers ahead of their first task, so that it does not wait for their modules.
export function warm() {
  while (workers.length < size()) workers.push(make());
}

// Runs `task` with the page's `settings` (and `more` of the task's own, with the buffers in
// `transfer` handed over rather than copied) in worker `index`; `progress(fraction)` as it goes.
// Resolves with what the task made, rejects with what went wrong or when cancelled.
export function run(task, settings, {index = 0, ...options} = {}) {
  warm();
  return post(workers[index], task, settings, options);
}

// A worker of its own for a short question asked beside the page's tasks (the step's error and a
// finer step, which may take seconds): a new question ends the one before, whose promise is
// rejected as cancelled.
let aside = null;
export function ask(task, settings) {
  if (aside?.pending) {
    const pending = aside.pending;
    aside.terminate();
    aside = null;
    pending();
  }
  aside ??= make(false);
  return post(aside, task, settings);
}

function post(worker, task, settings, {progress = () => {}, more = {}, transfer = []} = {}) {
  return new Promise((resolve, reject) => {
    const finish = (settle, value) => {
      worker.pending = null;
      settle(value);
    };
    worker.onmessage = ({data}) => {
      if (data.ready) {
        worker.ready = true;
      } else if ('progress' in data) {
        progress(data.progress);
      } else if ('error' in data) {
        finish(reject, new Error(data.error));
      } else {
        finish(resolve, data.done);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      finish(reject, new Error(event.message || words.workerFailed));
    };
    worker.pending = () => finish(reject, new Error('cancelled'));
    worker.postMessage({task, settings: {...settings}, ...more}, transfer);
  });
}

// Ends every task under way: those workers go, and new ones take their place.
export function cancel() {
  workers.forEach((worker, i) => {
    if (!worker.pending) return;
    const pending = worker.pending;
    worker.terminate();
    workers[i] = make();
    pending();
  });
}
