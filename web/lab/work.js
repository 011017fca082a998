// Work handed to the lab's workers (worker.js): made from the page's own scripts, the
// WebAssembly module's and the worker's, so that the one file works opened from disk. As many
// workers as the machine has cores (up to four) share a sweep.
//
// Every request carries an id, and every reply the id of its request, so that each reply settles
// its own request however many are under way, in whichever order they come back.

import {compiledModule, moduleBytes} from './core.js';
import {words} from './words.js';

const workers = [];  // each {worker, requests, ready} (make)
let lastId = 0;

// What a request ended by `cancel` is rejected with.
export class Cancelled extends Error {
  constructor() {
    super('cancelled');
    this.name = 'Cancelled';
  }
}
export const isCancelled = (error) => error instanceof Cancelled;

// How many workers the page uses.
export const size = () => Math.max(1, Math.min(4, navigator.hardwareConcurrency || 2));

// Rejects every request under way in `helper` with `error`.
function fail(helper, error) {
  const requests = [...helper.requests.values()];
  helper.requests.clear();
  for (const {reject} of requests) reject(error);
}

// A worker with what the page keeps of it: its requests under way (id → {resolve, reject,
// progress}) and whether its module is ready; `warm`, one that warms its module up before it
// says it is ready (a worker for short questions need not: it would only take the cores from the
// page as it opens).
function make(warm = true) {
  const core = document.getElementById('lab-core').textContent;
  const script = document.getElementById('lab-worker').textContent;
  const url = URL.createObjectURL(new Blob([core, '\n', warm ? '' : 'self.cycloidCold = true;\n',
                                            script], {type: 'text/javascript'}));
  const helper = {worker: new Worker(url), requests: new Map(), ready: false};
  URL.revokeObjectURL(url);
  // The module's code the page compiled, or (where an engine cannot hand a compiled module to a
  // worker) its bytes, which the worker compiles.
  compiledModule().then((wasm) => {
    try {
      helper.worker.postMessage({wasm});
    } catch {
      moduleBytes().then((bytes) => helper.worker.postMessage({wasm: bytes}, [bytes.buffer]));
    }
  }, () => helper.worker.postMessage({wasm: null}));
  helper.worker.onmessage = ({data}) => {
    // Its module is ready once it says so (before that, its first request waits for it).
    if (data.ready) {
      helper.ready = true;
      return;
    }
    const request = helper.requests.get(data.id);
    if (!request) return;  // one given up meanwhile
    if ('progress' in data) {
      request.progress(data.progress);
      return;
    }
    helper.requests.delete(data.id);
    if ('error' in data) request.reject(new Error(data.error));
    else request.resolve(data.done);
  };
  // A worker that fell over takes every request it had with it; a new one takes its place.
  helper.worker.onerror = (event) => {
    event.preventDefault();
    replace(helper);
    fail(helper, new Error(event.message || words.workerFailed));
  };
  return helper;
}

function replace(helper) {
  helper.worker.terminate();
  const at = workers.indexOf(helper);
  if (at >= 0) workers[at] = make();
  if (aside === helper) aside = null;
}

// How many workers have their module ready.
export const ready = () => workers.filter((helper) => helper.ready).length;

// Starts the workers ahead of their first task, so that it does not wait for their modules.
export function warm() {
  while (workers.length < size()) workers.push(make());
}

// Runs `task` with `settings` (and `more` of the task's own, with the buffers in `transfer`
// handed over rather than copied) in worker `index`; `progress(fraction)` as it goes. Resolves
// with what the task made, rejects with what went wrong, or with Cancelled.
export function run(task, settings, {index = 0, ...options} = {}) {
  warm();
  return post(workers[index], task, settings, options);
}

// A worker of its own for a short question asked beside the page's tasks (the step's error and a
// finer step, which may take seconds): a new question ends the one before, whose promise is
// rejected with Cancelled.
let aside = null;
export function ask(task, settings) {
  if (aside?.requests.size) {
    const before = aside;
    before.worker.terminate();
    aside = null;
    fail(before, new Cancelled());
  }
  aside ??= make(false);
  return post(aside, task, settings);
}

function post(helper, task, settings, {progress = () => {}, more = {}, transfer = []} = {}) {
  return new Promise((resolve, reject) => {
    const id = ++lastId;
    helper.requests.set(id, {resolve, reject, progress});
    helper.worker.postMessage({id, task, settings, ...more}, transfer);
  });
}

// Ends every task under way: those workers go, new ones take their place, and their requests
// are rejected with Cancelled.
export function cancel() {
  for (const helper of [...workers]) {
    if (!helper.requests.size) continue;
    replace(helper);
    fail(helper, new Cancelled());
  }
}
