// Work handed to the lab's worker (worker.js): made from the page's own scripts, the
// WebAssembly module's and the worker's, so that the one file works opened from disk.

let worker = null;

function make() {
  const core = document.getElementById('lab-core').textContent;
  const script = document.getElementById('lab-worker').textContent;
  const url = URL.createObjectURL(new Blob([core, '\n', script], {type: 'text/javascript'}));
  const made = new Worker(url);
  URL.revokeObjectURL(url);
  return made;
}

// Runs `task` with the page's `settings` in the worker, one task at a time; `progress(fraction)`
// as it goes. Resolves with what the task made, rejects with what went wrong or when cancelled.
export function run(task, settings, progress = () => {}) {
  cancel();
  worker ??= make();
  const current = worker;
  return new Promise((resolve, reject) => {
    current.onmessage = ({data}) => {
      if ('progress' in data) {
        progress(data.progress);
      } else if ('error' in data) {
        reject(new Error(data.error));
      } else {
        resolve(data.done);
      }
    };
    current.onerror = (event) => {
      event.preventDefault();
      reject(new Error(event.message || 'the worker failed'));
    };
    current.cancelled = () => reject(new Error('cancelled'));
    current.postMessage({task, settings: {...settings}});
  });
}

// Ends the task under way, if any: the worker goes, and the next task makes a new one.
export function cancel() {
  if (!worker || !worker.cancelled) return;
  const cancelled = worker.cancelled;
  worker.terminate();
  worker = null;
  cancelled();
}

// Whether a task is under way.
export const busy = () => worker !== null && worker.cancelled !== undefined;
