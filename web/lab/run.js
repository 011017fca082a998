// The run played back on the page's clock: a set-up made, the run restarted, played, stepped
// and held at the moment the lesson is about; its state (playing, the playback's time, whether
// the bottom was held) in the store.

import {writeAddress} from './controls.js';
import {runChartWidth} from './layout.js';
import {page} from './store.js';
import {checkStep, draw, status, unsay, writeFastest} from './views.js';
import {words} from './words.js';

// The most steps one frame takes, and the most of its time they take (ms), so that a frame never
// stalls the page.
const MaxStepsPerFrame = 20000;
const StepsPerFrameMs = 16;

const $ = (id) => document.getElementById(id);

// A new set-up: the run starts over, paused, with everything drawn for it (the charts after the
// next frame, in a task of their own).
export function setUp() {
  const {core, store, stopwatch, scenes} = page;
  const {settings} = store.state;
  core.setUp(settings);
  // As the page opens, once it is drawn.
  if (store.state.ready) checkStep();
  const rows = core.rows();
  store.set({cycloidRow: trackRow('cycloid')});
  stopwatch.build(settings);
  writeFastest();
  scenes.build(rows, settings.swing);
  restart();
  writeAddress();
}

// The run from its start, the charts anew after the next frame (in a task of their own).
export function restart() {
  const {core, store, energyBars, runCharts} = page;
  core.restart();
  energyBars.start(core.rows());
  store.set({playTime: 0, heldBottom: false});
  if (store.state.saidOf) unsay();
  runCharts.build(store.state.settings, store.state.chartKind === 'depth', runChartWidth(),
                  true);
  runCharts.record(0);
  setPlaying(false);
}

// The row of a track; null where the set-up has none.
function trackRow(name) {
  const rows = page.core.rows();
  for (let r = 0; r < rows; ++r) if (page.core.trackName(r) === name) return r;
  return null;
}

let lastFrame = null;  // the page's time of the latest frame, ms

export function setPlaying(on) {
  const {core, store} = page;
  const playing = on && core.stepCount() < store.state.settings.steps;
  store.set({playing});
  $('play').textContent = playing ? words.pause : words.play;
  page.scenes.draggable = !playing;
  lastFrame = null;
  if (playing) requestAnimationFrame(frame);
  // Stopped, everything drawn as the run stands, the charts whole.
  else draw();
}

// Whether the run just reached the moment `Pause at the bottom` holds (once a run): wherever the
// cycloid runs the last of its balls' arrivals at the lowest point, otherwise the first arrival.
function reachedBottom() {
  const {heldBottom, pauseBottom, cycloidRow} = page.store.state;
  if (heldBottom || !pauseBottom) return false;
  const arrived = (r, b) => page.core.arrivalStep(r, b) !== null;
  if (cycloidRow !== null) return [0, 1, 2, 3].every((b) => arrived(cycloidRow, b));
  return [0, 1, 2, 3].some((b) => arrived(0, b));
}

// Steps once; a failed step stops the run and says why.
function stepOnce() {
  try {
    page.core.step();
  } catch (error) {
    setPlaying(false);
    status(() => words.runStopped(error.message), 'run');
    return false;
  }
  page.runCharts.record(page.core.stepCount());
  return true;
}

function frame(now) {
  const {core, store, lab} = page;
  if (!store.state.playing) return;
  const {settings} = store.state;
  const started = performance.now();
  let playTime = store.state.playTime;
  if (lastFrame !== null) playTime += (Math.min(now - lastFrame, 250) / 1000) * settings.speed;
  lastFrame = now;
  const target = Math.min(settings.steps, Math.floor(playTime / settings.dt + 1e-9));
  let taken = 0;
  let atBottom = false;
  while (core.stepCount() < target && taken++ < MaxStepsPerFrame && stepOnce()) {
    if ((atBottom = reachedBottom())) break;
    if (taken % 500 === 0 && performance.now() - started > StepsPerFrameMs) break;
  }
  // Behind after a cut-short frame: the clock waits for the run rather than owing it steps.
  if (core.stepCount() < target) playTime = core.stepCount() * settings.dt;
  store.set({playTime});
  draw();
  if (atBottom) {
    // The moment the lesson is about, held until Play goes on.
    store.set({heldBottom: true});
    setPlaying(false);
    const time = words.fixed(core.stepCount() * settings.dt, 2);
    const first = store.state.cycloidRow === null;
    status(() => (first ? words.heldFirst(time) : words.heldCommon(time)), 'run');
    store.set({heldSaid: store.state.said});
    return;
  }
  lab.frameMs.push(performance.now() - started);
  if (lab.frameMs.length > 600) lab.frameMs.shift();
  if (core.stepCount() >= settings.steps) {
    setPlaying(false);
    const none = core.noArrival();
    const {steps, dt} = settings;
    status(() => words.runDone(steps, words.fixed(steps * dt, 2)) +
                  (none ? words.noArrival(none) : '.'), 'run');
  } else if (store.state.playing) {
    requestAnimationFrame(frame);
  }
}

// The run's buttons: Play (or Pause), Step and Restart.
export function wireRunButtons() {
  const {core, store} = page;
  $('play').addEventListener('click', (event) => {
    // The second click of a double click is the same press: it would stop the run just started.
    if (event.detail > 1) return;
    const {heldSaid, said, playing, settings} = store.state;
    if (heldSaid && said === heldSaid) unsay();
    if (settings.steps === 0) {
      status(() => words.noSteps, 'run');
      return;
    }
    if (!playing && core.stepCount() >= settings.steps) restart();
    store.set({playTime: core.stepCount() * store.state.settings.dt});
    setPlaying(!store.state.playing);
  });
  $('step').addEventListener('click', () => {
    setPlaying(false);
    if (store.state.settings.steps === 0) status(() => words.noSteps, 'run');
    if (core.stepCount() < store.state.settings.steps && stepOnce()) draw();
  });
  $('restart').addEventListener('click', () => {
    const wasPlaying = store.state.playing;
    restart();
    setPlaying(wasPlaying);
  });
}
