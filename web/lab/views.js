// What the page says and shows of the run, drawn from the store: the status line, the link's
// notice, the frame's drawing (scenes, energy, clock, stopwatch, charts) and the notes under it
// (the fastest path, the class's prediction, the step's error).

import {BallStrokes, drawMark} from './charts.js';
import {Geometry} from './core.js';
import {readTime} from './stopwatch.js';
import {page} from './store.js';
import * as work from './work.js';
import {words} from './words.js';

const $ = (id) => document.getElementById(id);

// An element's text and whether it is hidden, changed only where they differ: a frame that
// writes what is there already makes the browser lay out and paint the page again. A text is
// changed in its one text node, where it has one.
export function setText(element, text) {
  const only = element.childNodes.length === 1 && element.firstChild.nodeType === Node.TEXT_NODE;
  if (only) {
    if (element.firstChild.data !== text) element.firstChild.data = text;
  } else if (element.textContent !== text) {
    element.textContent = text;
  }
}
export function setAttribute(element, name, value) {
  if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}
export function setHidden(element, hidden) {
  if (element.hidden !== hidden) element.hidden = hidden;
}

// The status line says `said`: a text, or a function of the words in use, said anew in the other
// language when the language is switched. What it says of the run, or of a field's refused text
// (`of` 'run' or 'field'), holds only until the run starts over.
export function status(said, of = null) {
  page.store.set({said: typeof said === 'function' ? () => said() : () => said, saidOf: of});
}
// Takes back what the status said: to the task's progress while one runs.
export const unsay = () => status(page.store.state.task?.said ?? '');

// What the page says of the link: its first few sentences, and the rest folded under a line
// that says how many there are, so that a link of many faults leaves the lab in view.
const NoticeLines = 5;
export function notice(lines) {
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

// Each ball's mark in the charts' key, before its name, as its curve has it.
export function markKey() {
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

// While a run plays, the energy bars and a chart (each in turn) are drawn at most this often
// (ms): each time one is drawn the browser hands its whole canvas to the screen anew, which a
// slow machine's frame has no room for; the scenes and the clock move every frame.
const EnergyEveryMs = 50;
const ChartsEveryMs = 33;
const drawnAt = {energy: -Infinity, charts: -Infinity};
// Whether `part` is drawn this frame: always while the run is stopped.
function due(part, every) {
  const now = performance.now();
  if (page.store.state.playing && now - drawnAt[part] < every) return false;
  drawnAt[part] = now;
  return true;
}

// The run as it stands: the scenes, the energy, the clock, and what of the theory may be seen.
export function draw() {
  const {core, scenes, energyBars, stopwatch, runCharts, clock} = page;
  const {settings, playing} = page.store.state;
  const time = core.stepCount() * settings.dt;
  scenes.paint();
  if (due('energy', EnergyEveryMs)) energyBars.draw();
  // What the bars show, for a screen reader: said of the run as it stopped, not of every frame.
  if (!playing) {
    setAttribute($('energy'), 'aria-label', words.energyLabel(energyBars.energies.map(
        ([kinetic, potential], i) => words.energyBall(words.balls[i % 4], Math.round(kinetic),
                                                      Math.round(potential))).join('; ')));
  }
  // The clock the class reads from the back of the room, as wide as the run's last reading.
  const reading = (t) => `t = ${words.fixed(t, 2)} s`;
  const longest = reading(settings.steps * settings.dt);
  if (longest !== clock.longest) clock.fit(longest);
  clock.show(reading(time));
  const open = theoryOpen();
  stopwatch.update(open.ball);
  if (due('charts', ChartsEveryMs)) {
    runCharts.reveal(open.ball);
    runCharts.redraw(playing);
  }
  setHidden($('fastest'), !$('fastest').textContent || !open.fastest);
  writeStepNote();
  writePrediction();
}

// What of the theory the class may see: with Theory shown all of it from the start; hidden, each
// ball's figures once it arrived, the fastest path from the top once every track's top ball is
// down, the step's error in figures once every ball is, and all of it once the run is done.
function theoryOpen() {
  const {core} = page;
  const {settings} = page.store.state;
  const shown = settings.theory === 'shown' || core.stepCount() >= settings.steps;
  const arrived = (r, b) => core.arrivalStep(r, b) !== null;
  const rows = Array.from({length: core.rows()}, (_, r) => r);
  const top = Math.min(...settings.starts);
  const down = (which) => rows.every((r) => which.every((b) => arrived(r, b)));
  return {
    ball: (r, b) => shown || arrived(r, b),
    fastest: shown || down([0, 1, 2, 3].filter((b) => settings.starts[b] === top)),
    all: shown || down([0, 1, 2, 3]),
  };
}

// With several tracks, which is the fastest path from the top, by the theory for the run's
// physics; shown as the theory is (draw).
export function writeFastest() {
  $('fastest').textContent = page.core.fastest();
}

// The class's prediction of which ball arrives first, and once the balls have arrived, how it
// stands beside what happened on each track: together where the stopwatch reads the same
// arrival for every ball, or else which read the earliest.
export function writePrediction() {
  const {core} = page;
  const {settings, prediction: choice} = page.store.state;
  // Asked before the run: once it has started the answer stands until it starts over.
  const started = core.stepCount() > 0;
  for (const input of document.querySelectorAll('input[name="prediction"]')) {
    if (input.disabled !== started) input.disabled = started;
  }
  const outcomes = [];
  let complete = true;
  for (let r = 0; r < core.rows() && choice !== null; ++r) {
    const steps = [0, 1, 2, 3].map((b) => core.arrivalStep(r, b));
    if (steps.includes(null)) {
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
  setHidden(box, !show);
  setText(box, text);
}

// Where the set-up's step puts the arrivals off the theory by more than the tool's summary
// allows, the stopwatch says so as soon as the set-up is made, with the step that brings every
// arrival within it (the one the tool's summary names): both worked out by a worker beside the
// page, as at a low gravity that takes seconds. An answer counts only for the set-up it was
// asked of: one asked before a later set-up is dropped.
export function checkStep() {
  const {settings} = page.store.state;
  page.store.set({stepCheck: null, stepAsked: settings});
  writeStepNote();
  work.ask('stepCheck', settings).then((answer) => {
    if (page.store.state.stepAsked === settings) page.store.set({stepCheck: answer});
  }, () => {});
}
// Its figure once the class may see the theory's.
export function writeStepNote() {
  const {settings, stepCheck} = page.store.state;
  const show = stepCheck?.off === true && stepCheck.finer !== null;
  const note = $('step-note');
  setHidden(note, !show);
  const dt = words.number(settings.dt);
  const percent = () => words.fixed(100 * stepCheck.worst, 1);
  const text = !show ? '' : theoryOpen().all ? words.stepError(dt, percent())
                                             : words.stepErrorAhead(dt);
  setText(note.firstElementChild, text);
}

// The views that follow the store: the status line, the step's note, the class's prediction.
export function follow(store) {
  store.subscribe((state, changed) => {
    if (changed.has('said')) $('status').textContent = state.said();
    if (changed.has('stepCheck')) writeStepNote();
    if (changed.has('prediction')) writePrediction();
  });
}
