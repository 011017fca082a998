// The lab page: its controls, the run played back on the page's clock, and what it hands out.

// First: the browser's language checked before any library hands it to Intl.
import './locale.js';
import {RunCharts, SweepCharts, BallStrokes, TrackStrokes, drawMark} from './charts.js';
import {Geometry, loadCore} from './core.js';
import {EnergyBars} from './energy.js';
import {composePicture, download, pictureLayout} from './files.js';
import {frameSteps, makeGif} from './movie.js';
import {Scenes} from './scene.js';
import {defaults, fromQuery, toQuery} from './settings.js';
import {readTime, Stopwatch} from './stopwatch.js';
import * as work from './work.js';
import {applyWords, chooseLanguage, useLanguage, words} from './words.js';

// The longest run a CSV download may have.
const MaxCsvSteps = 100000;
// The most steps one frame takes, and the most of its time they take (ms), so that a frame never
// stalls the page.
const MaxStepsPerFrame = 20000;
const StepsPerFrameMs = 16;

const $ = (id) => document.getElementById(id);

// The opening's parts each a task of their own, so that none holds the page for long: the
// scripts; the words and the WebAssembly module's start; the controls and the set-up; each scene
// (Scenes.build), the charts (RunCharts.build) and the workers.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
await nextTask();

// The language: the link's, or the browser's; the page's own words are there at once, in the
// language the link's lang seems to choose until the core has read the link as it reads every key.
const linkSearch = location.search;
const preferred = navigator.languages?.length ? navigator.languages : [navigator.language];
const language = chooseLanguage(new URLSearchParams(linkSearch).getAll('lang'), preferred);
useLanguage(language.code);
applyWords();

let core;
try {
  core = await loadCore();
} catch (error) {
  const box = $('notice');
  box.textContent = words.cannotStart(error.message);
  box.hidden = false;
  throw error;
}
Object.assign(language, chooseLanguage(core.linkValues(linkSearch, 'lang'), preferred));
// What the link said of it, for its notice.
const linkLanguage = {...language};
useLanguage(language.code, core);
applyWords();
markKey();
$('language').value = language.code;
const {settings, problems} = fromQuery(core, linkSearch, linkLanguage);
// The demonstration's damping, the first of the Damping control's factors (the tool's default),
// and the lab's damping rate, which a rate chosen starts from.
const demonstrationDamping = core.toolDefault('damping');
const defaultRate = defaults(core).dampingRate;

// A dragged ball moves in the scenes as it goes; the rest follows where it is dropped.
const scenes = new Scenes($('scenes'), core, (ball, depth, dropped) => {
  settings.starts[ball] = depth;
  $(`start${ball + 1}`).value = words.number(depth);
  if (dropped) {
    setUp();
  } else {
    core.setUp(settings);
    scenes.paint();
  }
});
scenes.room = (rows) => arrange(rows);
// The long work is the workers': what of it the page's own thread did is counted, for the tests
// that hold it to none.
const pageWork = {calls: 0, gifFrames: 0};
for (const name of ['runCsv', 'sweepShare', 'sweepFinish', 'finerStep']) {
  const work = core[name];
  core[name] = (...args) => {
    ++pageWork.calls;
    return work(...args);
  };
}
const stopwatch = new Stopwatch($('stopwatch'), core);
const runCharts = new RunCharts($('run-charts'), core);
const sweepCharts = new SweepCharts($('sweep-charts'), core);
const energyBars = new EnergyBars($('energy'), core);

// What tests and benchmarks read of the page.
const lab = window.cycloidLab = {
  ready: false, drawnMs: null, frameMs: [], sweepMs: null, stepCount: () => core.stepCount(),
  // The sweep's figures and what its charts plot, for tests that hold them to the tool's.
  sweepFigures: () => sweepCharts.figures, sweepPlotted: () => sweepCharts.plotted(),
  // Each ball's energy per kg as the bars show it, [kinetic, potential], row after row.
  energies: () => energyBars.energies, energyScale: () => [energyBars.low, energyBars.high],
  // The run's first chart's time axis, s.
  runAcross: () => runCharts.across(),
  geometry: Geometry,
  // Whether the workers that share the long work have their modules ready.
  workersReady: () => work.ready() === work.size(),
  // Where the latest PNG's parts went, in its pixels.
  pictureLayout: () => pictureLayout,
  // The long work the page's own thread did (none), and the GIF frames handed to a worker.
  pageWork: () => ({...pageWork}),
  // Whether the run is playing.
  playing: () => playing,
  // What each scene shows where, and the size of its lettering, CSS pixels.
  drawn: () => scenes.drawn(), labelSize: () => scenes.labelSize,
  // Whether the step's check for the set-up has come back from its worker.
  stepChecked: () => stepCheck !== null,
  // The tool's options for the set-up, and the long task under way (null while none is).
  toolOptions: () => core.toolOptions(), task: () => task?.kind ?? null,
  // Each ball of a row: where it is, m.
  balls: (row) => [0, 1, 2, 3].map((b) => ({x: core.position(row, b), y: core.depth(row, b)})),
};

let playing = false;
let playTime = 0;       // the run's seconds the playback has reached
let lastFrame = null;   // the page's time of the latest frame, ms
let sweptFor = null;    // the query the shown sweep was made for
let swept = null;       // the sweep made: its figures, CSV, command, words, tracks and file name

// What the page says of the link: its first few sentences, and the rest folded under a line
// that says how many there are, so that a link of many faults leaves the lab in view.
const NoticeLines = 5;
function notice(lines) {
  const box = $('notice');
  const paragraph = (line) => Object.assign(document.createElement('p'), {textContent: line});
  const shown = lines.length > NoticeLines + 1 ? lines.slice(0, NoticeLines) : lines;
  box.replaceChildren(...shown.map(paragraph));
  if (shown.length < lines.length) {
    const more = document.createElement('details');
    more.append(Object.assign(document.createElement('summary'),
                              {textContent: words.moreNotes(lines.length - shown.length)}),
                ...lines.slice(shown.length).map(paragraph));
    box.append(more);
  }
  box.hidden = lines.length === 0;
}
// The status line says `said`: a text, or a function of the words in use, said anew in the other
// language when the language is switched.
let shown = () => '';
const status = (said) => {
  shown = typeof said === 'function' ? said : () => said;
  $('status').textContent = shown();
};
// Takes back what the status said: to the task's progress while one runs.
const unsay = () => status(task ? task.said : '');

// Each ball's mark in the charts' key, before its name, as its curve has it.
function markKey() {
  for (let b = 0; b < 4; ++b) {
    const span = document.querySelector(`#chart-key .ball${b}`);
    const size = 14, ratio = devicePixelRatio || 1;
    const mark = Object.assign(document.createElement('canvas'),
                               {width: size * ratio, height: size * ratio, className: 'mark'});
    mark.style.width = mark.style.height = `${size}px`;
    drawMark(mark.getContext('2d'), Geometry.BallMarks[b], size * ratio / 2, size * ratio / 2,
             10 * ratio, BallStrokes[b]);
    span.prepend(mark, ' ');
  }
}

// The controls show the settings, the numbers in the page's language's form; a refusal said
// under a field goes with the text it refused.
function showSettings() {
  refusals.forEach((clear) => clear());
  $('track').value = settings.tracks.join(',');
  settings.starts.forEach((depth, b) => { $(`start${b + 1}`).value = words.number(depth); });
  const damping = $('damping');
  damping.querySelector('option[data-custom]')?.remove();
  if (settings.dampingRate !== null) {
    damping.value = 'rate';
  } else if (settings.damping === 1) {
    damping.value = 'none';
  } else if (settings.damping === demonstrationDamping) {
    damping.value = '0.99';
  } else {
    // A factor of a link's own keeps its place among the choices.
    const custom = new Option(words.perStep(words.number(settings.damping)), String(settings.damping));
    custom.dataset.custom = '';
    damping.insertBefore(custom, damping.querySelector('option[value="rate"]'));
    damping.value = custom.value;
  }
  $('damping-rate').value = words.number(settings.dampingRate ?? defaultRate);
  $('rate-field').hidden = settings.dampingRate === null;
  $('gravity').value = words.number(settings.gravity);
  $('dt').value = words.number(settings.dt);
  $('steps').value = words.number(settings.steps);
  $('speed').value = String(settings.speed);
  $('swing').checked = settings.swing;
  $('theory').value = settings.theory;
}

function writeAddress() {
  // A language chosen by the link or the page's control goes with the link.
  const query = toQuery(core, settings) + (language.chosen ? `&lang=${language.code}` : '');
  history.replaceState(null, '', `?${query}`);
  $('link').href = `?${query}`;
}

function setPlaying(on) {
  playing = on && core.stepCount() < settings.steps;
  $('play').textContent = playing ? words.pause : words.play;
  scenes.draggable = !playing;
  lastFrame = null;
  if (playing) requestAnimationFrame(frame);
}

function draw() {
  const time = core.stepCount() * settings.dt;
  scenes.paint();
  energyBars.draw();
  const energyText = words.energyLabel(energyBars.energies.map(([kinetic, potential], i) =>
    words.energyBall(words.balls[i % 4], Math.round(kinetic), Math.round(potential))).join('; '));
  if ($('energy').getAttribute('aria-label') !== energyText) {
    $('energy').setAttribute('aria-label', energyText);
  }
  // The clock the class reads from the back of the room.
  const reading = `t = ${words.fixed(time, 2)} s`;
  if ($('clock').textContent !== reading) $('clock').textContent = reading;
  const open = theoryOpen();
  stopwatch.update(open.ball);
  runCharts.reveal(open.ball);
  runCharts.redraw();
  $('fastest').hidden = !$('fastest').textContent || !open.fastest;
  writeStepNote();
  writePrediction();
}

// What of the theory the class may see: with Theory shown all of it from the start; hidden, each
// ball's figures once it arrived, the fastest path from the top once every track's top ball is
// down, the step's error in figures once every ball is, and all of it once the run is done.
function theoryOpen() {
  const shown = settings.theory === 'shown' || core.stepCount() >= settings.steps;
  const arrived = (r, b) => core.arrivalStep(r, b) >= 0;
  const rows = Array.from({length: core.rows()}, (_, r) => r);
  const top = Math.min(...settings.starts);
  const down = (which) => rows.every((r) => which.every((b) => arrived(r, b)));
  return {
    ball: (r, b) => shown || arrived(r, b),
    fastest: shown || down([0, 1, 2, 3].filter((b) => settings.starts[b] === top)),
    all: shown || down([0, 1, 2, 3]),
  };
}

// The class's prediction of which ball arrives first, and once the balls have arrived, how it
// stands beside what happened on each track: together where the stopwatch reads the same
// arrival for every ball, or else which read the earliest.
const prediction = () => document.querySelector('input[name="prediction"]:checked')?.value ?? null;
function writePrediction() {
  // Asked before the run: once it has started the answer stands until it starts over.
  const started = core.stepCount() > 0;
  for (const input of document.querySelectorAll('input[name="prediction"]')) {
    if (input.disabled !== started) input.disabled = started;
  }
  const choice = prediction();
  const outcomes = [];
  let complete = true;
  for (let r = 0; r < core.rows() && choice !== null; ++r) {
    const steps = [0, 1, 2, 3].map((b) => core.arrivalStep(r, b));
    if (steps.some((step) => step < 0)) {
      complete = false;
      continue;
    }
    const times = steps.map((step) => readTime(step * settings.dt));
    const earliest = Math.min(...times);
    const first = [0, 1, 2, 3].filter((b) => times[b] === earliest);
    const together = first.length === 4;
    const track = words.trackNames[core.trackName(r)];
    const right = choice === 'together' ? together : !together && first.includes(Number(choice));
    const names = first.map((b) => words.balls[b]);
    outcomes.push(words.verdict(together ? words.arrivedTogether(track)
                                         : words.arrivedFirst(track, names), right));
  }
  const show = outcomes.length > 0 && (complete || core.stepCount() >= settings.steps);
  const text = show ? words.prediction(choice === 'together' ? words.together
                                                             : words.balls[Number(choice)],
                                       outcomes.join(' ')) : '';
  const box = $('prediction-result');
  box.hidden = !show;
  if (box.textContent !== text) box.textContent = text;
}
for (const choice of document.querySelectorAll('input[name="prediction"]')) {
  choice.addEventListener('change', writePrediction);
}
$('theory').addEventListener('change', (e) => {
  settings.theory = e.target.value;
  writeAddress();
  draw();
});

// Where the set-up's step puts the arrivals off the theory by more than the tool's summary
// allows, the stopwatch says so as soon as the set-up is made, with the step that brings every
// arrival within it (the one the tool's summary names): both worked out by a worker beside the
// page, as at a low gravity that takes seconds.
let stepCheck = null;  // the answer for the set-up, {off, worst, finer}; null while it is asked
let asked = 0;         // the set-ups so far, so that an answer for an earlier one is dropped
function checkStep() {
  stepCheck = null;
  const question = ++asked;
  writeStepNote();
  work.ask('stepCheck', settings).then((answer) => {
    if (question !== asked) return;
    stepCheck = answer;
    writeStepNote();
  }, () => {});
}
// Its figure once the class may see the theory's.
function writeStepNote() {
  const show = stepCheck?.off === true && stepCheck.finer > 0;
  const note = $('step-note');
  note.hidden = !show;
  const dt = words.number(settings.dt);
  const percent = () => words.fixed(100 * stepCheck.worst, 1);
  const text = !show ? '' : theoryOpen().all ? words.stepError(dt, percent())
                                             : words.stepErrorAhead(dt);
  if (note.firstElementChild.textContent !== text) note.firstElementChild.textContent = text;
}
$('finer-step').addEventListener('click', () => {
  // The same physics at the finer step: the damping as a rate, the run as long.
  const seconds = settings.steps * settings.dt;
  if (settings.dampingRate === null && settings.damping !== 1) {
    settings.dampingRate = Number(core.dampingRate().toPrecision(6));
  }
  const finer = stepCheck.finer;
  settings.dt = finer;
  settings.steps = Math.min(core.settingBounds('steps')[1], Math.ceil(seconds / finer - 1e-9));
  showSettings();
  setUp();
});

// With several tracks, which is the fastest path from the top, by the theory for the run's
// physics; shown as the theory is (draw).
function writeFastest() {
  $('fastest').textContent = core.fastest();
}

// A new set-up: the run starts over, paused, with everything drawn for it (the charts after the
// next frame, in a task of their own).
function setUp() {
  core.setUp(settings);
  // As the page opens, once it is drawn.
  if (lab.ready) checkStep();
  const rows = core.rows();
  cycloidRow = trackRow('cycloid');
  stopwatch.build(settings);
  writeFastest();
  scenes.build(rows, settings.swing);
  restart();
  writeAddress();
}

// A chart's width for `room` pixels: at least 360, unless the page's column is narrower.
const chartWidth = (room) => Math.floor(Math.min(Math.max(360, room),
                                                 document.documentElement.clientWidth - 32));

// Full screen, for a projector: the page fills the screen, and the scenes fit it anew. Where the
// browser offers none (a phone's), there is no such control.
if (document.fullscreenEnabled) {
  $('full-screen').hidden = false;
  $('full-screen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen();
  });
  document.addEventListener('fullscreenchange', () => {
    $('full-screen').textContent = document.fullscreenElement ? words.leaveFullScreen
                                                              : words.fullScreen;
  });
}

// On a wide screen the page works out where the stopwatch goes, beside the scenes or under them,
// whichever leaves the scenes larger with everything inside the window, and the room that leaves
// the scenes ({width, height} in CSS pixels); elsewhere the scenes take the column's width and
// share about half the window's height, which they keep in view while the page scrolls.
function arrange(rows) {
  const body = document.body;
  const page = document.documentElement;
  if (getComputedStyle(page).getPropertyValue('--wide').trim() !== '1') {
    body.classList.remove('under');
    const bar = $('run-bar').offsetHeight + $('status-line').offsetHeight;
    return {width: page.clientWidth - 24,
            height: Math.max(rows * 90, 0.5 * window.innerHeight - bar)};
  }
  const gap = 12;
  const table = $('stopwatch');
  // Under the scenes, the stopwatch and room for two lines of what comes under it as the run
  // goes on (the fastest path, the class's prediction), which then need not move the scenes.
  const line = parseFloat(getComputedStyle(table).fontSize) * 1.4;
  const side = {width: table.offsetWidth + 4, height: table.offsetHeight + 2 * line};
  // Everything right of the set-up's column, from the top of the scenes to the window's foot.
  const right = page.clientWidth - $('controls').getBoundingClientRect().right - gap -
                parseFloat(getComputedStyle(body).paddingRight);
  const top = $('status-line').getBoundingClientRect().bottom + window.scrollY;
  const height = window.innerHeight - top - 12;
  const rooms = {beside: {width: right - side.width - gap, height},
                 under: {width: right, height: height - side.height - gap}};
  const scale = ({width, height: tall}) => Math.min(width / Geometry.ClientWidth,
                                                    tall / (rows * Geometry.ClientHeight));
  const under = scale(rooms.under) > scale(rooms.beside);
  body.classList.toggle('under', under);
  return under ? rooms.under : rooms.beside;
}

// The charts' widths for the page's columns as they are.
const runChartWidth = () => chartWidth(Math.min(720, $('more').clientWidth || 560));
const sweepChartWidth = () => chartWidth(Math.min(720, ($('sweep-section').clientWidth - 16) / 2));

// A window made narrower or wider, or turned: the scenes and the charts fit their columns anew,
// once a frame.
// The window's resize event, and the page's box as the browser lays it out (some engines tell the
// event before the new size is laid out).
let refit = 0;
function fitAnew() {
  if (refit) return;
  refit = requestAnimationFrame(() => {
    refit = 0;
    // Not before the page is set up, which fits them anew.
    if (!lab.ready) return;
    laidOutFor = `${window.innerWidth}x${window.innerHeight}`;
    const bars = energyBars.fit();
    if (scenes.fit(true) || bars) draw();
    // The charts in a task of their own, once the frame with the scenes is drawn.
    setTimeout(() => {
      runCharts.resize(runChartWidth());
      sweepCharts.resize(sweepChartWidth());
    }, 0);
  });
}
window.addEventListener('resize', fitAnew);
// The layout is worked out for the window, not for what the run writes into it, so that nothing
// moves while a run plays; the page's box is watched as well because some engines tell the
// resize before they lay the page out anew.
let laidOutFor = '';
new ResizeObserver(() => {
  const size = `${window.innerWidth}x${window.innerHeight}`;
  if (size !== laidOutFor) fitAnew();
}).observe(document.documentElement);

// The run from its start, the charts anew after the next frame (in a task of their own).
function restart() {
  core.restart();
  energyBars.start(core.rows());
  playTime = 0;
  heldBottom = false;
  const width = runChartWidth();
  runCharts.build(settings, $('chart-kind').value === 'depth', width, true);
  runCharts.record(0);
  setPlaying(false);
  draw();
}

// The row of a track; null where the set-up has none.
function trackRow(name) {
  const rows = core.rows();
  for (let r = 0; r < rows; ++r) if (core.trackName(r) === name) return r;
  return null;
}
// The cycloid's, whose common arrival playback pauses at; null where it pauses at the first.
let cycloidRow = null;

// Whether the run just reached the moment `Pause at the bottom` holds (once a run): wherever the
// cycloid runs the last of its balls' arrivals at the lowest point, otherwise the first arrival.
let heldBottom = false;
let heldSaid = null;  // what the status said of the held moment, taken back when the run goes on
function reachedBottom() {
  if (heldBottom || !$('pause-bottom').checked) return false;
  const arrived = (r, b) => core.arrivalStep(r, b) >= 0;
  if (cycloidRow !== null) return [0, 1, 2, 3].every((b) => arrived(cycloidRow, b));
  return [0, 1, 2, 3].some((b) => arrived(0, b));
}

// Steps once; a failed step stops the run and says why.
function stepOnce() {
  try {
    core.step();
  } catch (error) {
    setPlaying(false);
    status(() => words.runStopped(error.message));
    return false;
  }
  runCharts.record(core.stepCount());
  return true;
}

function frame(now) {
  if (!playing) return;
  const started = performance.now();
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
  draw();
  if (atBottom) {
    // The moment the lesson is about, held until Play goes on.
    heldBottom = true;
    setPlaying(false);
    const time = words.fixed(core.stepCount() * settings.dt, 2);
    const first = cycloidRow === null;
    status(() => (first ? words.heldFirst(time) : words.heldCommon(time)));
    heldSaid = shown;
    return;
  }
  lab.frameMs.push(performance.now() - started);
  if (lab.frameMs.length > 600) lab.frameMs.shift();
  if (core.stepCount() >= settings.steps) {
    setPlaying(false);
    const none = core.noArrival();
    const {steps, dt} = settings;
    status(() => words.runDone(steps, words.fixed(steps * dt, 2)) +
                  (none ? words.noArrival(none) : '.'));
  } else if (playing) {
    requestAnimationFrame(frame);
  }
}

// A number control: a text field that takes the page's language's form of a number ("5,2" in
// German) and the other language's where it cannot be mistaken, read by the core against the
// setting's range. A value refused, or one that reads as either of two numbers, is said under
// the field (its description) and in the status line, quoted as typed, and the run keeps the
// value before.
const refusals = [];  // each field's way to take its refusal back
function numberControl(id, name, apply) {
  const input = $(id);
  const said = Object.assign(document.createElement('p'), {id: `${id}-refusal`,
                                                           className: 'refusal', hidden: true});
  input.closest('.field').after(said);
  input.setAttribute('aria-describedby', said.id);
  const clear = () => {
    input.removeAttribute('aria-invalid');
    said.hidden = true;
    said.textContent = '';
  };
  refusals.push(clear);
  input.addEventListener('change', () => {
    const typed = input.value;
    const read = core.readField(name, typed);
    if (!('value' in read)) {
      const label = input.labels[0].textContent;
      const text = read.ambiguous
          ? words.ambiguous(label, typed, ...read.ambiguous.map((value) => words.number(value)))
          : words.refused(label, core.settingTakes(name), typed);
      input.setAttribute('aria-invalid', 'true');
      said.textContent = text;
      said.hidden = false;
      said.scrollIntoView({block: 'nearest'});
      status(text);
      return;
    }
    clear();
    unsay();
    input.value = words.number(read.value);
    apply(read.value);
    setUp();
  });
}

// Enter in a field takes its value, and never reloads the page.
$('controls').addEventListener('submit', (e) => e.preventDefault());
$('track').addEventListener('change', (e) => {
  settings.tracks = core.readSetting('track', e.target.value);
  setUp();
});
$('swing').addEventListener('change', (e) => {
  settings.swing = e.target.checked;
  setUp();
});
for (let b = 0; b < 4; ++b)
  numberControl(`start${b + 1}`, 'start', (v) => { settings.starts[b] = v; });
$('damping').addEventListener('change', (e) => {
  const choice = e.target.value;
  settings.dampingRate = choice === 'rate'
      ? core.readField('damping-rate', $('damping-rate').value).value ?? defaultRate : null;
  if (choice !== 'rate') settings.damping = choice === 'none' ? 1 : Number(choice);
  $('rate-field').hidden = choice !== 'rate';
  setUp();
});
numberControl('damping-rate', 'damping-rate', (v) => { settings.dampingRate = v; });
numberControl('gravity', 'gravity', (v) => { settings.gravity = v; });
numberControl('dt', 'dt', (v) => { settings.dt = v; });
numberControl('steps', 'steps', (v) => { settings.steps = v; });
$('speed').addEventListener('change', (e) => {
  settings.speed = Number(e.target.value);
  playTime = core.stepCount() * settings.dt;
  writeAddress();
});
$('whole-run').addEventListener('change', (e) => runCharts.showWhole(e.target.checked));
$('chart-kind').addEventListener('change', () => {
  // The charts start over with the run, which they sample as it goes.
  restart();
});

$('play').addEventListener('click', () => {
  if (heldSaid && shown === heldSaid) unsay();
  if (!playing && core.stepCount() >= settings.steps) restart();
  playTime = core.stepCount() * settings.dt;
  setPlaying(!playing);
});
$('step').addEventListener('click', () => {
  setPlaying(false);
  if (core.stepCount() < settings.steps && stepOnce()) draw();
});
$('restart').addEventListener('click', () => {
  const wasPlaying = playing;
  restart();
  setPlaying(wasPlaying);
});

// The long tasks, the sweep and the files the workers make: one at a time. Each works on a copy
// of the set-up as it was pressed, which its files, its status and its charts describe whatever
// the page is set to meanwhile. The tasks' buttons wait while one runs, `Cancel` ends it, and a
// task that failed or was cancelled says so and saves nothing.
const TaskButtons = {sweep: 'sweep', csv: 'download-csv', sheet: 'download-sheet',
                     sweepCsv: 'download-sweep', gif: 'download-gif'};
// The task under way: its kind, whether it was cancelled, and `said()`, its status in the page's
// language (said anew when the language changes); null while none is.
let task = null;

// The set-up a task works on, and what the page says of it, as they are now.
function taskSetUp() {
  return {settings: structuredClone(settings), query: toQuery(core, settings),
          experiment: core.queryText(),
          options: core.toolOptions(), dampingText: core.dampingText(),
          tracks: Array.from({length: core.rows()}, (_, r) => core.trackName(r)),
          base: `cycloid-lab-${settings.tracks.length > 1 ? 'all' : settings.tracks[0]}`};
}

// Runs `body(setUp)` as the task `kind` for a press (`event`), unless another is under way; the
// second click of a double click is the same press.
async function runTask(kind, body, event) {
  if (event.detail > 1) return;
  if (task) {
    status(() => words.taskWaits(task.kind));
    return;
  }
  task = {kind, cancelled: false, said: () => ''};
  working(true);
  try {
    await body(taskSetUp());
  } finally {
    task = null;
    working(false, kind);
  }
}
// Says the task's progress, now and in whichever language the page switches to.
function say(said) {
  task.said = said;
  status(said);
}
// Throws once the task under way was cancelled (for a task whose own work is the page's).
function goOn() {
  if (task.cancelled) throw new work.Cancelled();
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
$('cancel').addEventListener('click', () => {
  if (!task) return;
  task.cancelled = true;
  work.cancel();
});

// The sweep of `setUp`, made in the workers; true once it is drawn.
async function sweep(setUp) {
  if (sweptFor === setUp.query) {
    status(sweptStatus);
    return true;
  }
  const started = performance.now();
  let result;
  try {
    say(() => words.sweeping);
    // Each worker a share, then the first the whole.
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
  lab.sweepComputeMs = performance.now() - started;
  lab.sweepMs = null;
  swept = {...result, tracks: setUp.settings.tracks.slice(), base: setUp.base,
           experiment: setUp.experiment};
  sweptFor = setUp.query;
  drawSweep();
  status(sweptStatus);
  // The charts are drawn by the next frame.
  requestAnimationFrame(() => {
    lab.sweepMs = performance.now() - started;
    writeSweepNote();
  });
  return true;
}

// The sweep's charts, drawn in the page's language.
function drawSweep() {
  sweepCharts.build(swept.figures[sweepAxis()], sweepChartWidth());
  writeSweepNote();
}
// The axis the sweep is charted against: 0 the amplitude, 1 the swing's angle.
const sweepAxis = () => Number($('sweep-axis').value);
$('sweep-axis').addEventListener('change', () => {
  if (swept) drawSweep();
});

// What the status says of the sweep made.
const sweptStatus = () => (swept.none[words.code] ? words.sweepNone(swept.none[words.code])
                                                 : words.sweepDrawn);

// The note over the sweep's charts: what the sweep is, or what the one drawn was made of.
function writeSweepNote() {
  if (!swept) {
    $('sweep-note').textContent = words.sweepIntro(core.sweepDepthCount, words.startRange);
    return;
  }
  const tracks = swept.tracks.map((name) => words.trackNames[name]).join(', ');
  const byAngle = sweepAxis() === 1;
  const swinging = swept.tracks.some((name) => name !== 'incline');
  $('sweep-note').textContent = words.sweepNote(tracks, swept.damping[words.code],
                                                swept.command[sweepAxis()]) +
      (lab.sweepMs === null ? '' : words.sweepTimed(Math.round(lab.sweepMs))) + '.' +
      (byAngle && !swinging ? ` ${words.sweepNoSwing}`
       : byAngle && swept.tracks.includes('incline') ? words.sweepInclineOut : '');
}
// The sweep's charts come into view once drawn, on a screen too small to show them beside the run.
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

// The digits a table gives its times: the stopwatch's three, or as many as tell its steps apart.
function timeDigits(dt) {
  for (let digits = 3; digits < 6; ++digits) {
    const scaled = dt * 10 ** digits;
    if (Math.abs(scaled - Math.round(scaled)) < 1e-6 * Math.max(1, scaled)) return digits;
  }
  return 6;
}

// The run's trace of `setUp`, one file per track: as the tool writes it, or (`sheet`) as a
// spreadsheet in the page's language (as the task started) reads it.
async function downloadTrace(setUp, sheet) {
  const {steps, dt} = setUp.settings;
  // The track a command names: the one, or a placeholder for each file's.
  const command = () => `cycloid-trace --track ${setUp.tracks.length > 1 ? words.eachFile
                                                                         : setUp.tracks[0]} ` +
                        setUp.options;
  if (steps > MaxCsvSteps) {
    status(() => words.csvTooLong(steps, MaxCsvSteps, command().replace(/^cycloid-trace /, '')));
    return;
  }
  const started = performance.now();
  const sheetWords = words;
  try {
    const making = sheet ? (percent) => words.makingSheet(percent) : (percent) => words.makingCsv(percent);
    say(() => making(0));
    // One file per track, each as cycloid-trace --track NAME writes it, made in the workers:
    // each the rows of its share of the steps of every track, which are put together here.
    const parts = work.size(), rows = setUp.tracks.length;
    const done = new Array(parts).fill(0);
    const table = sheet ? {...sheetWords.sheet, timeDigits: timeDigits(dt)} : null;
    const shares = await Promise.all(Array.from({length: parts}, (_, part) => {
      const first = part === 0 ? 0 : Math.floor(steps * part / parts) + 1;
      const last = Math.floor(steps * (part + 1) / parts);
      const pieces = first > last ? [] : Array.from({length: rows}, (__, row) => ({row, first, last}));
      return work.run('csv', setUp.settings, {index: part, more: {pieces, sheet: table},
                                              progress: (fraction) => {
        done[part] = fraction;
        const percent = Math.floor(100 * done.reduce((a, b) => a + b) / parts);
        say(() => making(percent));
      }});
    }));
    goOn();
    for (let row = 0; row < rows; ++row) {
      // A byte order mark tells a spreadsheet the file is UTF-8 where its language needs it.
      const file = new Blob([...(sheet && sheetWords.sheet.bom ? ['\uFEFF'] : []),
                             ...shares.flatMap((pieces) => pieces.slice(row, row + 1))],
                            {type: 'text/csv'});
      download(`cycloid-lab-${setUp.tracks[row]}${sheet ? `-${sheetWords.code}` : ''}.csv`,
               'text/csv', file);
    }
    lab.csvMs = performance.now() - started;
    status(() => (sheet ? words.sheetSaved(steps) : words.csvSaved(steps, command())));
  } catch (error) {
    if (!work.isCancelled(error)) work.cancel();
    const cancelled = work.isCancelled(error);
    status(() => (cancelled ? (sheet ? words.sheetCancelled : words.csvCancelled)
                            : words.csvFailed(error.message)));
  }
}
$('download-csv').addEventListener('click', (event) => runTask('csv', (setUp) => downloadTrace(setUp, false), event));
$('download-sheet').addEventListener('click', (event) => runTask('sheet', (setUp) => downloadTrace(setUp, true), event));
$('download-sweep').addEventListener('click', (event) => runTask('sweepCsv', async (setUp) => {
  if (!await sweep(setUp)) return;
  download(`${swept.base}-sweep.csv`, 'text/csv', swept.csv);
  status(() => `${words.sweepCsvSaved} ${sweptStatus()}`);
}, event));

// The set-up and the run's time in one line, over the PNG and the printed page (which alone
// shows its line, written as it is printed).
function setUpLine() {
  return words.setUpLine(settings.tracks.map((name) => words.trackNames[name]).join(', '),
                         words.list(settings.starts), core.dampingText(),
                         words.number(settings.gravity), words.number(settings.dt),
                         words.fixed(core.stepCount() * settings.dt, 2));
}
window.addEventListener('beforeprint', () => { $('print-setup').textContent = setUpLine(); });
$('download-png').addEventListener('click', async () => {
  const key = [0, 1, 2, 3].map((b) => [BallStrokes[b], words.ballKey(words.balls[b]),
                                       Geometry.BallMarks[b]]);
  // The sweep goes into the picture only where it was made of the set-up the heading names.
  const sweep = swept?.experiment === core.queryText();
  if (sweep) key.push(...swept.tracks.map((name) => [TrackStrokes[name], words.trackNames[name]]));
  const heading = setUpLine();
  const name = `${taskSetUp().base}.png`;
  // The stopwatch as its table reads.
  const table = $('stopwatch');
  const stopwatch = {caption: table.caption.textContent.trim(),
                     rows: [...table.rows].map((row) => ({
                       cells: [...row.cells].map((cell) => cell.textContent.trim()),
                       heading: row.parentElement === table.tHead || row.classList.contains('track'),
                     }))};
  const picture = await composePicture(heading, key, scenes.pictures(), stopwatch,
                                       [...runCharts.pictures(),
                                        ...(sweep ? sweepCharts.pictures() : [])]);
  download(name, 'image/png', picture);
});

// The movie is made by a core of its own, which nothing on the page steps or sets up meanwhile:
// the run on the page stays where it is, and may go on.
let movieCore = null;
let movies = 0;  // the movies begun, each encoded under its number
$('download-gif').addEventListener('click', (event) => runTask('gif', async (setUp) => {
  const movie = ++movies;
  try {
    const {steps, dt, speed} = setUp.settings;
    say(() => words.makingGif(0, frameSteps(steps, dt, speed).count));
    movieCore ??= await loadCore({});
    goOn();
    // The frames drawn here in the page's language as the movie started, encoded in a worker.
    const language = words, {settings: set} = setUp;
    const heading = language.movieSetUp(language.list(set.starts), setUp.dampingText,
                                        language.number(set.gravity),
                                        language.times(language.number(set.speed)));
    const file = await makeGif(movieCore, set, language, heading, (done, all) => {
      say(() => words.makingGif(done, all));
    }, {encode: (frame) => {
      goOn();
      ++pageWork.gifFrames;
      return work.run('gifFrame', null, {more: {...frame, movie}, transfer: [frame.picture]});
    },
        finish: () => work.run('gifFinish', null, {more: {movie}})});
    goOn();
    download(`${setUp.base}.gif`, 'image/gif', file);
    status(() => words.gifSaved(words.fixed(set.steps * set.dt / set.speed, 2), words.number(set.speed)));
  } catch (error) {
    // What the worker has of the movie goes with it.
    work.run('gifDrop', null, {more: {movie}}).catch(() => {});
    const cancelled = work.isCancelled(error);
    status(() => (cancelled ? words.gifCancelled : words.gifFailed(error.message)));
  }
}, event));

// Another language: every text of the page anew, the run where it is.
$('language').addEventListener('change', (e) => {
  language.code = e.target.value;
  language.chosen = true;
  // The link first, while the page's layout still holds: the browser keeps its place in it.
  writeAddress();
  useLanguage(language.code, core);
  applyWords();
  markKey();
  notice(fromQuery(core, linkSearch, linkLanguage).problems);
  showSettings();
  $('play').textContent = playing ? words.pause : words.play;
  $('full-screen').textContent = document.fullscreenElement ? words.leaveFullScreen
                                                            : words.fullScreen;
  stopwatch.build(settings);
  writeFastest();
  scenes.relabel();
  energyBars.relabel();
  fitAnew();
  runCharts.relabel();
  sweepCharts.relabel();
  writeStepNote();
  writeSweepNote();
  status(task ? task.said : shown);
  draw();
});

notice(problems);
showSettings();
writeSweepNote();
// The controls and the scenes first, the charts right after.
setUp();
lab.ready = true;
fitAnew();
// The workers start once the page is drawn; when that was, from the navigation on, is kept.
scenes.whenPainted(() => requestAnimationFrame(() => {
  lab.drawnMs = performance.now();
  setTimeout(() => {
    work.warm();
    checkStep();
  }, 0);
}));
