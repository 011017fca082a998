// The long tasks (the sweep and the files the workers make), one at a time. Each works on a copy
// of the set-up as it was pressed, which its files, its status and its charts describe whatever
// the page is set to meanwhile. The tasks' buttons wait while one runs, `Cancel` ends it, and a
// task that failed or was cancelled says so and saves nothing. The task under way is the store's
// `task`: its kind, whether it was cancelled, and `said()`, its status in the page's language
// (said anew when the language changes); null while none is.

import {toQuery} from './settings.js';
import {page} from './store.js';
import {status} from './views.js';
import * as work from './work.js';
import {words} from './words.js';

const $ = (id) => document.getElementById(id);

export const TaskButtons = {sweep: 'sweep', csv: 'download-csv', sheet: 'download-sheet',
                            sweepCsv: 'download-sweep', gif: 'download-gif'};

// The set-up a task works on, and what the page says of it, as they are now.
export function taskSetUp() {
  const {core} = page;
  const {settings} = page.store.state;
  return {settings: structuredClone(settings), query: toQuery(core, settings),
          experiment: core.queryText(), dampingText: core.dampingText(),
          tracks: Array.from({length: core.rows()}, (_, r) => core.trackName(r)),
          base: `cycloid-lab-${settings.tracks.length > 1 ? 'all' : settings.tracks[0]}`};
}

// Runs `body(setUp)` as the task `kind` for a press (`event`), unless another is under way; the
// second click of a double click is the same press.
export async function runTask(kind, body, event) {
  if (event.detail > 1) return;
  const {store} = page;
  if (store.state.task) {
    const waiting = store.state.task.kind;
    status(() => words.taskWaits(waiting));
    return;
  }
  store.set({task: {kind, cancelled: false, said: () => ''}});
  try {
    await body(taskSetUp());
  } finally {
    store.set({task: null});
  }
}
// Says the task's progress, now and in whichever language the page switches to.
export function say(said) {
  page.store.set({task: {...page.store.state.task, said}});
  status(said);
}
// Throws once the task under way was cancelled (for a task whose own work is the page's).
export function goOn() {
  if (page.store.state.task.cancelled) throw new work.Cancelled();
}

// While a task runs, the tasks' buttons wait and Cancel is offered. The buttons are marked as
// waiting rather than disabled, so that the focus stays where it was and a second press of a key
// is told to wait instead of landing on another control; a focus on Cancel as the task ends goes
// back to the task's button.
function working(on, kind) {
  const cancel = $('cancel');
  const wasCancelling = document.activeElement === cancel;
  cancel.hidden = !on;
  for (const id of Object.values(TaskButtons)) {
    if (on) $(id).setAttribute('aria-disabled', 'true');
    else $(id).removeAttribute('aria-disabled');
  }
  if (!on && wasCancelling) $(TaskButtons[kind]).focus({preventScroll: true});
}

// The buttons' view of the task under way, and Cancel.
export function wireTasks() {
  const {store} = page;
  let before = null;
  store.subscribe((state, changed) => {
    if (!changed.has('task')) return;
    if (state.task && !before) working(true);
    if (!state.task && before) working(false, before.kind);
    before = state.task;
  });
  $('cancel').addEventListener('click', () => {
    const {task} = store.state;
    if (!task) return;
    store.set({task: {...task, cancelled: true}});
    work.cancel();
  });
}
