// The lab page: it opens, makes its parts and its one store, and hands the store to the views
// and controls that draw from it and change it.

// First: the browser's language checked before any library hands it to Intl.
import './locale.js';
import {RunCharts, SweepCharts, takePalette} from './charts.js';
import {Clock} from './clock.js';
import {Choices, showSettings, wireControls, writeAddress} from './controls.js';
import {Geometry, loadCore} from './core.js';
import {wireDownloads} from './downloads.js';
import {EnergyBars} from './energy.js';
import {pictureLayout} from './files.js';
import {arrange, fitAnew, fitNow, showFullScreen, wireLayout} from './layout.js';
import {keptFigures} from './movie.js';
import {setUp, wireRunButtons} from './run.js';
import {Scenes} from './scene.js';
import {defaults, fromQuery} from './settings.js';
import {Stopwatch} from './stopwatch.js';
import {createStore, page, withSettings} from './store.js';
import {wireSweep, writeSweepNote} from './sweep.js';
import {wireTasks} from './tasks.js';
import {checkStep, draw, follow, markKey, notice, status, unsay, writeFastest,
        writeStepNote} from './views.js';
import * as work from './work.js';
import {applyWords, chooseLanguage, useLanguage, words} from './words.js';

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
// The demonstration's damping among the Damping control's choices: the tool's default.
const demonstration = $('demonstration-damping');
demonstration.value = demonstration.dataset.wArg = String(core.toolDefault('damping'));
// The link read as the core reads it, the language first: what it says of the link is worded in
// the language chosen.
const linked = fromQuery(core, linkSearch).language;
Object.assign(language, chooseLanguage(linked === null ? [] : [linked], preferred));
useLanguage(language.code, core);
applyWords();
takePalette();
markKey();
$('language').value = language.code;
const {settings, problems} = fromQuery(core, linkSearch);

// The page's one state: the set-up, the language, the run as it plays, the task under way, the
// step's check, the sweep made, what the status says, and the page's own choices.
const store = createStore({
  settings, language: {code: language.code, chosen: language.chosen}, ready: false,
  playing: false, playTime: 0, heldBottom: false, heldSaid: null, cycloidRow: null,
  said: () => '', saidOf: null, task: null, stepCheck: null, stepAsked: null,
  swept: null, sweptFor: null, sweepMs: null, picturing: false, ...Choices,
});
Object.assign(page, {
  core, store,
  // The demonstration's damping, the first of the Damping control's factors (the tool's
  // default), and the lab's damping rate, which a rate chosen starts from.
  demonstrationDamping: core.toolDefault('damping'), defaultRate: defaults(core).dampingRate,
  // The long work is the workers': what of it the page's own thread did is counted, for the
  // tests that hold it to none.
  pageWork: {calls: 0, gifFrames: 0},
});
for (const name of ['runCsv', 'sweepShare', 'sweepFinish', 'finerStep']) {
  const task = core[name];
  core[name] = (...args) => {
    ++page.pageWork.calls;
    return task(...args);
  };
}

// A dragged ball moves in the scenes as it goes; the rest follows where it is dropped.
page.scenes = new Scenes($('scenes'), core, (ball, depth, dropped) => {
  const {starts} = store.state.settings;
  withSettings({starts: starts.map((d, b) => (b === ball ? depth : d))}, 'drag');
  if (dropped) {
    setUp();
  } else {
    core.setUp(store.state.settings);
    page.scenes.paint();
  }
});
page.scenes.room = (rows) => arrange(rows);
page.stopwatch = new Stopwatch($('stopwatch'), core);
page.clock = new Clock($('clock'));
page.runCharts = new RunCharts($('run-charts'), core);
// The charts once the scenes are painted and shown.
page.runCharts.waitFor = (then) => page.scenes.whenPainted(() => requestAnimationFrame(() => setTimeout(then, 0)));
page.sweepCharts = new SweepCharts($('sweep-charts'), core);
page.energyBars = new EnergyBars($('energy'), core);
const {scenes, stopwatch, runCharts, sweepCharts, energyBars} = page;

// What tests and benchmarks read of the page.
const lab = page.lab = window.cycloidLab = {
  // Set up, and shown.
  get ready() { return store.state.ready && !document.documentElement.classList.contains('opening'); },
  drawnMs: null, paintedMs: null, frameMs: [], stepCount: () => core.stepCount(),
  // The time from the sweep's press until its charts were drawn, ms; null until they are.
  get sweepMs() { return store.state.sweepMs; },
  // The sweep's figures and what its charts plot, for tests that hold them to the tool's.
  sweepFigures: () => sweepCharts.figures, sweepPlotted: () => sweepCharts.plotted(),
  // Each ball's energy per kg as the bars show it, [kinetic, potential], row after row.
  energies: () => energyBars.energies, energyScale: () => [energyBars.low, energyBars.high],
  // The run's first chart's time axis, s.
  runAcross: () => runCharts.across(),
  // Each run chart's figures and what it draws of them.
  runPlotted: () => runCharts.plotted(),
  geometry: Geometry,
  // Whether the workers that share the long work have their modules ready.
  workersReady: () => work.ready() === work.size(),
  // The latest GIF's plan and the figures of the frames asked for in `keep`.
  movieFigures: () => keptFigures,
  // Where the latest PNG's parts went, in its pixels.
  pictureLayout: () => pictureLayout,
  // The long work the page's own thread did (none), and the GIF frames handed to a worker.
  pageWork: () => ({...page.pageWork}),
  // Whether the run is playing, and the clock's reading as it is drawn.
  playing: () => store.state.playing, clock: () => page.clock.reading,
  // What each scene shows where, and the size of its lettering, CSS pixels.
  drawn: () => scenes.drawn(), labelSize: () => scenes.labelSize,
  // Whether the step's check for the set-up has come back from its worker.
  stepChecked: () => store.state.stepCheck !== null,
  // The tool's options for the set-up, and the long task under way (null while none is).
  toolOptions: () => core.toolOptions(), task: () => store.state.task?.kind ?? null,
  // Each ball of a row: where it is, m.
  balls: (row) => [0, 1, 2, 3].map((b) => ({x: core.position(row, b), y: core.depth(row, b)})),
};

// Another language: every text of the page anew, the run where it is.
store.subscribe((state, changed) => {
  if (!changed.has('language')) return;
  // The link first, while the page's layout still holds: the browser keeps its place in it.
  writeAddress();
  useLanguage(state.language.code, core);
  applyWords();
  markKey();
  notice(fromQuery(core, linkSearch).problems);
  showSettings();
  $('play').textContent = state.playing ? words.pause : words.play;
  showFullScreen();
  stopwatch.build(state.settings);
  writeFastest();
  scenes.relabel();
  energyBars.relabel();
  fitAnew();
  runCharts.relabel();
  sweepCharts.relabel();
  writeStepNote();
  writeSweepNote();
  // What the status said, in the new language; the task's progress while one runs. A field's
  // refused text is gone now, its field showing the value in use again.
  if (state.saidOf === 'field') unsay();
  else status(state.task ? state.task.said : state.said, state.saidOf);
  draw();
});
$('language').addEventListener('change', (e) => {
  store.set({language: {code: e.target.value, chosen: true}}, 'field');
});

follow(store);
wireControls();
wireRunButtons();
wireTasks();
wireSweep();
wireDownloads();
wireLayout();

notice(problems);
showSettings();
writeSweepNote();
// The controls and the scenes first, the charts right after.
setUp();
store.set({ready: true});
fitNow();
// When the page was first drawn with its controls and its first scene, and when with every
// scene, from the navigation on, is kept; the workers start once every scene is drawn.
// The page is shown whole at once then: its words, its values, its first scene.
scenes.whenShown(() => {
  document.documentElement.classList.remove('opening');
  requestAnimationFrame(() => {
    lab.drawnMs = performance.now();
  });
});
scenes.whenPainted(() => requestAnimationFrame(() => {
  lab.paintedMs = performance.now();
  setTimeout(() => {
    work.warm();
    checkStep();
  }, 0);
}));
