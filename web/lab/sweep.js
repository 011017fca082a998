// The sweep: the set-up's balls released from every depth, made in the workers, charted against
// the amplitude or the swing's angle, and its CSV; what was swept is the store's `swept` (its
// figures, CSV, command, words, tracks and file name) and `sweptFor` (the query it was made for).

import {sweepChartWidth} from './layout.js';
import {page} from './store.js';
import {goOn, runTask, say} from './tasks.js';
import {status} from './views.js';
import * as work from './work.js';
import {words} from './words.js';
import {download} from './files.js';

const $ = (id) => document.getElementById(id);

// The sweep of `setUp`, made in the workers; true once it is drawn.
async function sweep(setUp) {
  const {store} = page;
  if (store.state.sweptFor === setUp.query) {
    status(sweptStatus);
    return true;
  }
  const started = performance.now();
  let result;
  try {
    say(() => words.sweeping);
    // Each worker a share, then the first the whole, from every share.
    const parts = work.size();
    const shares = await Promise.all(Array.from({length: parts}, (_, part) =>
        work.run('sweepShare', setUp.settings, {index: part, more: {part, parts}})));
    goOn();
    result = await work.run('sweepFinish', setUp.settings, {more: {parts, shares}});
    goOn();
  } catch (error) {
    if (!work.isCancelled(error)) work.cancel();  // the other workers' shares are no use now
    const cancelled = work.isCancelled(error);
    status(() => (cancelled ? words.sweepCancelled : words.sweepFailed(error.message)));
    return false;
  }
  page.lab.sweepComputeMs = performance.now() - started;
  store.set({sweepMs: null,
             swept: {...result, tracks: setUp.settings.tracks.slice(), base: setUp.base,
                     experiment: setUp.experiment},
             sweptFor: setUp.query});
  status(sweptStatus);
  // The charts are drawn by the next frame.
  requestAnimationFrame(() => store.set({sweepMs: performance.now() - started}));
  return true;
}

// The sweep's charts, drawn in the page's language.
export function drawSweep() {
  const {swept, sweepAxis} = page.store.state;
  page.sweepCharts.build(swept.figures[sweepAxis], sweepChartWidth());
  writeSweepNote();
}

// What the status says of the sweep made.
export const sweptStatus = () => {
  const {swept} = page.store.state;
  return swept.none[words.code] ? words.sweepNone(swept.none[words.code]) : words.sweepDrawn;
};

// The note over the sweep's charts: what the sweep is, or what the one drawn was made of.
export function writeSweepNote() {
  const {swept, sweepAxis, sweepMs} = page.store.state;
  if (!swept) {
    $('sweep-note').textContent = words.sweepIntro(page.core.sweepDepthCount, words.startRange);
    return;
  }
  const tracks = swept.tracks.map((name) => words.trackNames[name]).join(', ');
  const byAngle = sweepAxis === 'angle';
  const swinging = swept.tracks.some((name) => name !== 'incline');
  $('sweep-note').textContent = words.sweepNote(tracks, swept.damping[words.code],
                                                swept.command[sweepAxis]) +
      (sweepMs === null ? '' : words.sweepTimed(Math.round(sweepMs))) + '.' +
      (byAngle && !swinging ? ` ${words.sweepNoSwing}`
       : byAngle && swept.tracks.includes('incline') ? words.sweepInclineOut : '');
}

// The sweep's views, and its buttons.
export function wireSweep() {
  const {store} = page;
  store.subscribe((state, changed) => {
    // A sweep made, or another axis: its charts anew; the time it took: its note.
    if (state.swept && (changed.has('swept') || changed.has('sweepAxis'))) drawSweep();
    else if (changed.has('sweepMs')) writeSweepNote();
  });
  // The sweep's charts come into view once drawn, on a screen too small to show them beside the
  // run.
  $('sweep').addEventListener('click', (event) => runTask('sweep', async (setUp) => {
    if (!await sweep(setUp)) return;
    // Not where the class has gone on to another control meanwhile.
    if (![$('sweep'), $('cancel'), document.body].includes(document.activeElement)) return;
    const box = $('sweep-section').getBoundingClientRect();
    if (box.top > window.innerHeight - 80 || box.bottom < 0) {
      $('sweep-section').scrollIntoView({block: 'start'});
      // Below the run's controls and scenes where they stay at the top of a narrow screen.
      if (getComputedStyle($('show')).position === 'sticky') window.scrollBy(0, -$('show').offsetHeight);
    }
  }, event));
  $('download-sweep').addEventListener('click', (event) => runTask('sweepCsv', async (setUp) => {
    if (!await sweep(setUp)) return;
    const {swept} = store.state;
    download(`${swept.base}-sweep.csv`, 'text/csv', swept.csv);
    status(() => `${words.sweepCsvSaved} ${sweptStatus()}`);
  }, event));
}
