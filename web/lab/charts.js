// The charts, drawn by uPlot: each track's balls' arc length (or depth) against time as the run
// goes, beside the theory dashed (each ball's from the start, or once it arrived); and the
// sweep's time to the bottom against amplitude, and how many per cent it lies above the
// undamped cycloid's time, as the tool's sweep chart has them.

import {Description} from './core.js';
import {QuickCanvas} from './quickcanvas.js';
import {words} from './words.js';

// The charts' palette as the tool has it, filled in from the module's description by takePalette
// before anything is drawn: each ball's colour in the scene and the outline a curve of it is
// drawn over where it needs one on white, each track's colour, the dashes (in line widths) and
// the marks' outlines by name (in halves of a mark's size; none for the circle).
export const BallStrokes = [];
export const BallEdges = [];
export const TrackStrokes = {};
export const Palette = {dash: [], marks: {}};
export function takePalette() {
  const {palette} = Description;
  BallStrokes.splice(0, Infinity, ...palette.balls);
  BallEdges.splice(0, Infinity, ...palette.edges);
  Object.assign(TrackStrokes, palette.tracks);
  Object.assign(Palette, {dash: palette.dash, marks: palette.marks});
}
// The page's own look: a curve's line width, CSS pixels, of which the figures' widths and dashes
// are multiples; its text's height, of which their marks' sizes are.
const LineWidth = 2.5;
const TextHeight = 12;
// A dashed line of `width` pixels, in the palette's dashes.
const dashes = (width) => Palette.dash.map((length) => length * width);
// At most this many samples of a run per chart.
const MaxSamples = 1500;

// An axis, its figures written in the page's language; its title a text, or a function that
// gives it in the language of the moment it is drawn.
const axis = (label) => ({label, labelSize: 18, labelFont: '12px system-ui, sans-serif',
                          font: '12px system-ui, sans-serif', stroke: '#222',
                          grid: {stroke: '#ddd'},
                          values: (u, splits) => splits.map((v) => (v == null ? '' : words.tick(v)))});
// A vertical axis as wide as its widest figure needs beside its title, so that the title never
// runs through the figures (a sweep's times can take five digits).
let measuring = null;
function verticalSize(u, values) {
  if (!values) return 50;
  measuring ??= document.createElement('canvas').getContext('2d');
  measuring.font = '12px system-ui, sans-serif';
  const widest = Math.max(0, ...values.map((value) => measuring.measureText(value ?? '').width));
  // The ticks (10), their gap to the figures (5), the title (18) and a little air.
  return Math.max(50, Math.ceil(widest) + 10 + 5 + 18 + 6);
}

function options(title, width, height, xLabel, yLabel, series) {
  return {
    title,
    width,
    height,
    legend: {live: false},
    cursor: {show: false},
    scales: {x: {time: false}},
    axes: [axis(xLabel), {...axis(yLabel), size: verticalSize}],
    series: [{label: typeof xLabel === 'function' ? xLabel() : xLabel}, ...series],
  };
}

// uPlot, loaded when the first chart is drawn: its module sets up number and date formats,
// which the page's opening need not wait for.
let uPlot = null;
let loading = null;
const loadPlots = () => (loading ??= import('uplot').then(({default: library}) => {
  uPlot = library;
}));

// What `make` makes with every 2D canvas it sets up drawing straight to the screen, without
// waiting for the page's own frames (uPlot sets up its canvas itself): a run's charts grow every
// frame while it plays, and the page around them need not be drawn again for it.
function quickly(make) {
  const {getContext} = HTMLCanvasElement.prototype;
  HTMLCanvasElement.prototype.getContext = function(kind, settings) {
    return getContext.call(this, kind, kind === '2d' ? {...QuickCanvas, ...settings} : settings);
  };
  try {
    return make();
  } finally {
    HTMLCanvasElement.prototype.getContext = getContext;
  }
}

// After the page's next frame, in a task of its own: work that can wait for what the page shows
// first (the controls, the scenes); a later call for the same `key` replaces an earlier one that
// has not run yet.
const waiting = new Map();
function afterNextFrame(key, work) {
  if (!waiting.has(key)) {
    requestAnimationFrame(() => setTimeout(() => {
      const latest = waiting.get(key);
      waiting.delete(key);
      latest();
    }, 0));
  }
  waiting.set(key, work);
}

// x values that are the union of several lists of [x, y], and each list's values placed on them.
// Lists in increasing x are merged in one pass (a run's charts hold thousands of points).
function aligned(lists) {
  const sorted = lists.every((list) => list.every(([x], i) => i === 0 || list[i - 1][0] < x));
  if (!sorted) {
    const xs = [...new Set(lists.flatMap((list) => list.map(([x]) => x)))].sort((a, b) => a - b);
    const index = new Map(xs.map((x, i) => [x, i]));
    return [xs, ...lists.map((list) => {
      const column = new Array(xs.length).fill(null);
      for (const [x, y] of list) column[index.get(x)] = y;
      return column;
    })];
  }
  const xs = [];
  const next = lists.map(() => 0);
  const columns = lists.map(() => []);
  for (;;) {
    let x = Infinity;
    lists.forEach((list, k) => {
      if (next[k] < list.length && list[next[k]][0] < x) x = list[next[k]][0];
    });
    if (x === Infinity) break;
    lists.forEach((list, k) => {
      columns[k].push(next[k] < list.length && list[next[k]][0] === x ? list[next[k]++][1] : null);
    });
    xs.push(x);
  }
  return [xs, ...columns];
}

// Draws a ball's mark (by its name, as the palette and Geometry.BallMarks give them), centred on
// (x, y), `size` across.
export function drawMark(context, mark, x, y, size, fill) {
  const h = size / 2;
  const corners = Palette.marks[mark];
  context.save();
  context.fillStyle = fill;
  context.strokeStyle = '#000';
  context.lineWidth = Math.max(1, size / 8);
  context.beginPath();
  if (corners?.length) {
    corners.forEach(([u, v], i) => context[i ? 'lineTo' : 'moveTo'](x + u * h, y + v * h));
    context.closePath();
  } else {
    context.arc(x, y, h, 0, 2 * Math.PI);
  }
  context.fill();
  context.stroke();
  context.restore();
}

// Ball `b`'s mark at the figures' place `x`, at the last sample at or before it, where the
// curve has reached that far: no further from its sample than half the marks' spacing. Whether
// it was drawn.
function markAt(u, figures, b, x) {
  const {marks: places, mark, colour} = figures.series[b];
  const [xs] = u.data;
  const values = u.data[1 + b];
  const near = places.length > 1 ? (places[1] - places[0]) / 2 : Infinity;
  let k = lastAtOrBefore(xs, x);
  while (k >= 0 && values[k] === null) --k;
  if (k < 0 || xs[k] < x - near || x < u.scales.x.min || x > u.scales.x.max) return false;
  const ratio = devicePixelRatio || 1;
  drawMark(u.ctx, mark, u.valToPos(xs[k], 'x', true), u.valToPos(values[k], 'y', true),
           figures.markSize * TextHeight * ratio, colour);
  return true;
}
// The index of the last of increasing `xs` at or before `x`; -1 where none is.
function lastAtOrBefore(xs, x) {
  let low = 0, high = xs.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (xs[middle] <= x) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}

// Each ball's marks along its simulated curve, at the figures' places the run has passed (`until`,
// s): one ahead of the run would stand at the curve's end, where the curve goes on without it.
function markCurves(u, figures, until = Infinity) {
  for (let b = 0; b < 4; ++b) {
    for (const x of figures.series[b].marks) if (x <= until) markAt(u, figures, b, x);
  }
}

// A curve drawn over its outline, where the figures give it one (yellow on white): a uPlot
// drawSeries hook, which strokes the series' path again, wider in the outline's colour and then
// in its own.
function outlineSeries(u, i) {
  const series = u.series[i];
  const path = series._paths?.stroke;
  if (!series.edge || !series.show || !path) return;
  const context = withinPlot(u);
  strokeSolid(context, path, series);
  context.restore();
}
// The chart's context, saved, clipped to its plot and set for round solid lines: the caller
// restores it.
function withinPlot(u) {
  const context = u.ctx;
  const {left, top, width, height} = u.bbox;
  context.save();
  context.beginPath();
  context.rect(left, top, width, height);
  context.clip();
  context.lineJoin = context.lineCap = 'round';
  context.setLineDash([]);
  return context;
}
// A series' path stroked solid in its colour, over its outline where it has one.
function strokeSolid(context, path, series) {
  const ratio = devicePixelRatio || 1;
  if (series.edge) {
    context.strokeStyle = series.edge;
    context.lineWidth = (series.width + 2) * ratio;
    context.stroke(path);
  }
  context.strokeStyle = series.colour;
  context.lineWidth = series.width * ratio;
  context.stroke(path);
}

// Marks each ball's curves with its number where they begin, so that no curve is known by its
// colour alone: a uPlot draw hook for the run's charts, whose series 1 to 4 are the balls'
// simulated values and 5 to 8 their theory.
function numberCurves(u, figures, until) {
  markCurves(u, figures, until);
  writeNumbers(u);
}
// Where each ball's number goes: right of where its curve begins (its theory's, where shown), on
// the plot's left edge; in the canvas's pixels.
function numberPlaces(u) {
  const ratio = devicePixelRatio || 1;
  const [xs] = u.data;
  const places = [];
  for (let b = 0; b < 4; ++b) {
    const values = u.data[5 + b].some((v) => v !== null) ? u.data[5 + b] : u.data[1 + b];
    const i = values.findIndex((v) => v !== null);
    if (i >= 0) {
      places.push({b, x: u.valToPos(xs[i], 'x', true) + 10 * ratio,
                   y: u.valToPos(values[i], 'y', true)});
    }
  }
  return places;
}
function writeNumbers(u) {
  const context = u.ctx;
  const ratio = devicePixelRatio || 1;
  context.save();
  context.font = `bold ${Math.round(TextHeight * ratio)}px system-ui, sans-serif`;
  context.textAlign = 'right';
  context.textBaseline = 'middle';
  context.lineWidth = 3 * ratio;
  context.strokeStyle = '#fff';
  context.fillStyle = '#222';
  for (const {b, x, y} of numberPlaces(u)) {
    context.strokeText(String(b + 1), x, y);
    context.fillText(String(b + 1), x, y);
  }
  context.restore();
}

// Charts made narrower or wider, each keeping its height.
function resize(plots, width) {
  for (const plot of plots) {
    if (plot.width !== width) plot.setSize({width, height: plot.height});
  }
}

export class RunCharts {
  constructor(container, core) {
    this.container = container;
    this.core = core;
    this.plots = [];
    this.depth = false;
    this.latest = -1;      // the latest sample taken (its index in the run's samples)
    this.drawnTo = [];     // each chart's latest sample drawn
    this.marked = [];      // each chart's balls' marks drawn or passed, in the figures' places
    this.numbersEnd = [];  // how far right each chart's balls' numbers reach, canvas pixels
    this.stale = new Set();    // charts that show what they no longer hold: drawn anew next
    this.appended = new Set(); // charts drawn on since uPlot last drew them whole
    this.revealed = [];        // [row, ball] of each theory shown since the last redraw
    this.whole = false;    // the time axis spans the whole run, not just the descent
    // What charts drawn later wait for: the page sets it to the scenes being painted and shown.
    this.waitFor = (then) => then();
  }

  // New charts for a set-up: the theory worked out in full (drawn as `reveal` lets it), the
  // balls' lines empty; `later`, worked out and drawn after the page's next frame in a task of
  // their own once `waitFor` lets them (so that the controls and the scenes come first), or when
  // the run needs them.
  build(settings, showDepth, width, later = false) {
    this.depth = showDepth;
    this.settings = settings;
    this.width = width;
    this.every = Math.max(1, Math.ceil(settings.steps / MaxSamples));
    this.data = null;
    this.latest = -1;
    if (later) {
      // The charts before stay until these replace them.
      this.pending = true;
      afterNextFrame('run-plot', () => this.waitFor(() => {
        if (this.pending) this.plot();
      }));
    } else {
      this.plot();
    }
  }

  // Each row's figures over the descent and over the whole run, in the page's language.
  refigure() {
    const depth = this.depth ? 1 : 0;
    this.figures = Array.from({length: this.core.rows()}, (_, r) => ({
      descent: this.core.runFigures(r, depth, 0), whole: this.core.runFigures(r, depth, 1)}));
  }

  // A row's figures for the time axis shown.
  shown(r) {
    return this.figures[r][this.whole ? 'whole' : 'descent'];
  }

  // What the charts hold for the set-up: the theory's curves from the figures, and room for the
  // balls' samples.
  compute() {
    const settings = this.settings;
    const samples = Math.floor(settings.steps / this.every) + 1;
    const interval = this.every * settings.dt;
    this.refigure();
    const rows = this.figures.length;
    this.data = [];
    this.theory = [];
    this.open = Array.from({length: rows}, () => [false, false, false, false]);
    this.sampleAt = [];
    for (let r = 0; r < rows; ++r) {
      const grid = Array.from({length: samples}, (_, i) => [i * interval, null]);
      // The whole run's theory: the descent's axis shows the part of it that it spans.
      const theory = this.figures[r].whole.series.slice(4).map((series) => series.points);
      const data = aligned([grid, ...theory]);
      const [xs] = data;
      // Where each sample step's values go.
      const sampleAt = [];
      xs.forEach((x, i) => {
        if (x === grid[sampleAt.length]?.[0]) sampleAt.push(i);
      });
      this.sampleAt.push(sampleAt);
      const measured = [0, 1, 2, 3].map(() => new Array(xs.length).fill(null));
      // The theory's curves kept aside, plotted once `reveal` lets them.
      this.theory.push(data.slice(2));
      this.data.push([xs, ...measured, ...measured.map((column) => column.slice())]);
    }
    if (this.reveals) this.reveal(this.reveals);
    if (this.core.stepCount() === 0) this.record(0);
  }

  // The charts drawn anew from what they hold, in the page's words.
  plot() {
    if (!uPlot) {
      this.pending = true;
      loadPlots().then(() => {
        if (this.pending) this.plot();
      });
      return;
    }
    this.pending = false;
    if (!this.data) this.compute();
    // What was sampled so far is drawn here.
    this.stale.clear();
    this.appended.clear();
    this.revealed = [];
    this.plots.forEach((plot) => plot.destroy());
    this.container.replaceChildren();
    this.plots = [];
    this.drawnTo = [];
    this.marked = [];
    this.numbersEnd = [];
    const rows = this.data.length;
    this.divs = [];
    for (let r = 0; r < rows; ++r) {
      const figures = () => this.shown(r);
      const {title, series, time, values, downward} = figures();
      const div = document.createElement('div');
      // What the chart shows, for a screen reader.
      div.setAttribute('role', 'img');
      div.dataset.title = title;
      this.divs.push(div);
      this.label(r);
      this.container.append(div);
      const chart = options(title, this.width, rows === 1 ? 340 : 300, () => figures().timeTitle,
                            () => figures().valueTitle,
                            series.map((one) => ({label: one.name, stroke: one.colour,
                                                  colour: one.colour, edge: one.edge,
                                                  width: one.width * LineWidth,
                                                  dash: one.dash.map((length) => length * one.width * LineWidth),
                                                  spanGaps: true})));
      chart.legend.show = false;  // the page's key above the charts says it once
      chart.hooks = {draw: [(u) => {
        numberCurves(u, figures(), this.sampledUntil(r, u));
        this.drewWhole(r, u);
      }], drawSeries: [outlineSeries]};
      chart.scales.x.range = time;
      chart.scales.y = {range: values, dir: downward ? -1 : 1};
      this.plots.push(quickly(() => new uPlot(chart, this.data[r], div)));
    }
  }

  // The charts' words in the page's language: their titles and what a screen reader is told at
  // once, their axes as they are drawn again, after the page's next frame.
  relabel() {
    // Charts on their way are drawn in the language of the moment.
    if (this.pending || !this.figures) return;
    this.refigure();
    this.plots.forEach((plot, r) => {
      const {title, series} = this.shown(r);
      this.divs[r].dataset.title = title;
      plot.root.querySelector('.u-title').textContent = title;
      series.forEach((one, k) => {
        plot.series[1 + k].label = one.name;
      });
      this.label(r);
    });
    const plots = this.plots;
    afterNextFrame('run-relabel', () => {
      if (plots === this.plots) plots.forEach((plot) => plot.redraw(true, true));
    });
  }

  // Says what a chart shows to a screen reader: each ball's start, and the theory's arrival
  // where its curve is shown.
  label(r) {
    const div = this.divs?.[r];
    if (!div || this.pending) return;
    div.setAttribute('aria-label', words.runChartText(div.dataset.title) +
        this.settings.starts.map((start, b) => (this.open[r][b]
            ? words.runChartBall(words.balls[b], words.number(start),
                                 words.fixed(this.core.theoryTime(r, start), 3))
            : words.runChartBallHidden(words.balls[b], words.number(start)))).join('; ') + '.');
  }

  // Shows each ball's theory where `open(row, ball)` says it may be, and hides it elsewhere.
  reveal(open) {
    this.reveals = open;
    if (!this.data) return;
    this.open.forEach((balls, r) => {
      let changed = false;
      balls.forEach((was, b) => {
        const seen = open(r, b);
        if (seen === was) return;
        balls[b] = seen;
        this.data[r][5 + b] = seen ? this.theory[r][b] : this.theory[r][b].map(() => null);
        if (seen) this.revealed.push([r, b]);
        else this.stale.add(r);
        changed = true;
      });
      if (changed) this.label(r);
    });
  }

  // The first chart's time axis as drawn, s.
  across() {
    const {min, max} = this.plots[0].scales.x;
    return [min, max];
  }

  // The time axis over the whole run, or over the descent alone.
  showWhole(on) {
    this.whole = on;
    this.plot();
  }

  // Each row's figures, over the descent and the whole run, and what its chart draws of them, for
  // tests that hold them to the tool's.
  plotted() {
    return this.plots.map((plot, r) => ({
      figures: this.figures[r],
      x: [plot.scales.x.min, plot.scales.x.max], y: [plot.scales.y.min, plot.scales.y.max],
      dir: plot.scales.y.dir,
      title: plot.root.querySelector('.u-title').textContent,
      series: plot.series.slice(1).map(({label, colour, edge, width, dash}) =>
        ({label, colour, edge, width, dash})),
      theory: this.theory[r]}));
  }

  // Takes the balls' values at a step the charts sample.
  record(step) {
    if (step % this.every !== 0) return;
    // The start is taken when the charts are worked out.
    if (!this.data && step === 0) return;
    if (!this.data) this.compute();
    const i = step / this.every;
    this.latest = i;
    this.data.forEach((_, r) => {
      const at = this.sampleAt[r][i];
      if (at === undefined) return;
      for (let b = 0; b < 4; ++b) {
        const arrived = this.core.arrivalStep(r, b);
        const before = this.settings.swing || arrived === null || arrived >= step;
        this.data[r][1 + b][at] = this.depth ? this.core.depth(r, b)
                                : before ? this.core.arcLength(r, b) : null;
      }
    });
  }

  // Draws what was sampled since the last time: while the run plays (`playing`), each ball's new
  // samples added to its curve and marks, and a theory just shown drawn over them, as uPlot
  // layers it; else, or where a chart shows what it no longer holds (a theory hidden, a new run),
  // each such chart drawn anew by uPlot.
  // While it plays, one chart a call, in turn, so that a frame hands the screen at most one
  // chart's canvas anew.
  redraw(playing = false) {
    if (this.pending || !this.plots.length) return;
    this.turn = ((this.turn ?? -1) + 1) % this.plots.length;
    this.plots.forEach((plot, r) => {
      if (playing && r !== this.turn) return;
      const revealed = this.revealed.filter(([row]) => row === r);
      this.revealed = this.revealed.filter(([row]) => row !== r);
      if (this.stale.has(r) || (!playing && this.appended.has(r)) || this.latest < this.drawnTo[r]) {
        plot.setData(this.data[r]);
        return;
      }
      if (this.drawnTo[r] < this.latest) this.append(r, plot);
      for (const [, b] of revealed) this.drawTheory(plot, b);
    });
  }

  // The time of row `r`'s latest sample, s, on its chart `u`.
  sampledUntil(r, u) {
    return this.latest >= 0 ? u.data[0][this.sampleAt[r][this.latest]] : -Infinity;
  }

  // A chart drawn whole by uPlot: what it drew of the samples and the marks.
  drewWhole(r, u) {
    this.stale.delete(r);
    this.appended.delete(r);
    this.drawnTo[r] = this.latest;
    const time = this.sampledUntil(r, u);
    this.marked[r] = this.shown(r).series.slice(0, 4)
        .map(({marks}) => marks.filter((x) => x <= time).length);
    this.numbersEnd[r] = Math.max(-Infinity, ...numberPlaces(u).map(({x}) => x));
  }

  // Row `r`'s samples taken since its chart was last drawn, added to its balls' curves (each
  // over its outline, where it has one), with the marks they reach and, where the curves begin,
  // the balls' numbers over them again.
  append(r, u) {
    const from = this.drawnTo[r], to = this.latest;
    this.drawnTo[r] = to;
    this.appended.add(r);
    const figures = this.shown(r);
    const ratio = devicePixelRatio || 1;
    const [xs] = u.data;
    const at = this.sampleAt[r];
    const context = withinPlot(u);
    let firstX = Infinity;
    for (let b = 0; b < 4; ++b) {
      const series = u.series[1 + b];
      const values = u.data[1 + b];
      const path = new Path2D();
      let points = 0;
      for (let i = Math.max(0, from); i <= to; ++i) {
        const value = values[at[i]];
        if (value === null || value === undefined) continue;
        const x = u.valToPos(xs[at[i]], 'x', true), y = u.valToPos(value, 'y', true);
        if (points++) path.lineTo(x, y);
        else path.moveTo(x, y);
        if (i > from) firstX = Math.min(firstX, x);
      }
      if (points > 1) strokeSolid(context, path, series);
    }
    context.restore();
    // Each mark once the curve has passed its place (or ended before it).
    const time = xs[at[to]];
    figures.series.slice(0, 4).forEach(({marks}, b) => {
      for (; this.marked[r][b] < marks.length && marks[this.marked[r][b]] <= time; ++this.marked[r][b]) {
        markAt(u, figures, b, marks[this.marked[r][b]]);
      }
    });
    if (firstX < this.numbersEnd[r] + 4 * ratio) writeNumbers(u);
  }

  // Ball `b`'s theory, just shown, drawn over its chart `u` as uPlot strokes a series (and the
  // outline hook over it, where it has one).
  drawTheory(u, b) {
    const series = u.series[5 + b];
    const [xs] = u.data;
    const values = u.data[5 + b];
    const path = new Path2D();
    let points = 0;
    values.forEach((value, i) => {
      if (value === null || value === undefined) return;
      const x = u.valToPos(xs[i], 'x', true), y = u.valToPos(value, 'y', true);
      if (points++) path.lineTo(x, y);
      else path.moveTo(x, y);
    });
    if (points < 2) return;
    const context = withinPlot(u);
    context.lineCap = 'butt';
    context.strokeStyle = series.colour;
    context.lineWidth = series.width * (devicePixelRatio || 1);
    context.setLineDash(series.dash ?? []);
    context.stroke(path);
    context.lineCap = 'round';
    context.setLineDash([]);
    if (series.edge) strokeSolid(context, path, series);
    context.restore();
    this.appended.add(this.plots.indexOf(u));
  }

  // Each chart's picture and its title, for the page's PNG.
  // Each drawn whole first where samples were added to it, as the run stands.
  pictures() {
    return this.plots.map((plot, r) => {
      if (this.appended.has(r) || this.stale.has(r) || this.drawnTo[r] < this.latest) {
        plot.batch(() => plot.setData(this.data[r]));
      }
      return {canvas: plot.ctx.canvas, title: plot.root.querySelector('.u-title').textContent};
    });
  }

  // The charts `width` CSS pixels wide, for this set-up and the next.
  resize(width) {
    this.width = width;
    resize(this.plots, width);
  }
}

export class SweepCharts {
  constructor(container, core) {
    this.container = container;
    this.core = core;
    this.plots = [];
  }

  // Draws a sweep: its chart's figures as the tool's chart has them, each panel's axes on the
  // tool's ranges.
  build(figures, width) {
    this.figures = figures;
    if (!uPlot) {
      const asked = this.asked = {};
      loadPlots().then(() => {
        if (asked === this.asked) this.build(figures, width);
      });
      return;
    }
    this.asked = null;
    // The cycloid last, on top of the others.
    const curves = figures.curves.slice().reverse();
    const names = curves.map((c) => c.track);
    const series = [
      ...names.map((name) => ({stroke: TrackStrokes[name], width: 2, spanGaps: true,
                               points: {show: true, size: 4}})),
      ...names.map((name) => ({stroke: TrackStrokes[name], width: 1.5, dash: dashes(1.5), spanGaps: true,
                               points: {show: false}})),
    ];
    // Against the angle the lower chart marks the pendulum's table: hollow rings, no line.
    const byAngle = figures.axis === 'angle';
    const table = {stroke: '#000', width: 1.5, paths: () => null,
                   points: {show: true, size: 11, width: 1.5, stroke: '#000', fill: '#fff'}};
    // Every word in a function, which gives it in the language of the moment.
    const xLabel = () => (byAngle ? words.axes.swingAngle : words.axes.amplitude);
    const labels = () => [xLabel(), ...names.map((name) => words.trackNames[name]),
                          ...names.map((name) => words.trackTheoryKeys[name]),
                          words.pendulumTable];
    this.plots.forEach((plot) => plot.destroy());
    this.container.replaceChildren();
    this.plots = [];
    this.texts = [];
    this.labels = labels;
    this.figures = figures;
    const add = (title, yLabel, simulated, theory, range, marked = []) => {
      const div = document.createElement('div');
      // What the chart shows, for a screen reader: each track's simulated values, from the
      // smallest amplitude to the largest.
      const said = () => {
        const figure = (value) => words.number(Number(value.toPrecision(4)));
        const ends = (points) => (points.length
            ? words.fromTo(figure(points[0][1]), figure(points[points.length - 1][1])) : words.none);
        return words.sweepChartText(title(), yLabel(), xLabel()) +
            curves.map((c) => `${words.trackNames[c.track]} ${ends(simulated(c))}`).join('; ') +
            (marked.length ? `; ${words.pendulumTable} ${ends(marked)}` : '') + '.';
      };
      div.setAttribute('role', 'img');
      div.setAttribute('aria-label', said());
      this.container.append(div);
      const named = [...series, ...(marked.length ? [table] : [])]
          .map((one, k) => ({...one, label: labels()[k + 1]}));
      const chart = options(title(), width, 260, xLabel, yLabel, named);
      chart.scales.x.range = figures.across;
      chart.scales.y = {range: range};
      const lists = [...curves.map(simulated), ...curves.map(theory)];
      const data = aligned(marked.length ? [...lists, marked] : lists);
      this.plots.push(new uPlot(chart, data, div));
      this.texts.push({title, said});
    };
    add(() => (byAngle ? words.sweepTimesAngle : words.sweepTimes), () => words.axes.descent,
        (c) => c.simulated, (c) => c.theory, figures.times);
    if (figures.relatives) {
      add(() => (byAngle ? words.sweepRatio : words.sweepRelative),
          () => (byAngle ? words.axes.smallSwing : words.axes.relative), (c) => c.simulatedRelative,
          (c) => c.theoryRelative, figures.relatives, byAngle ? figures.table : []);
    }
  }

  // The charts' words in the page's language: their titles, keys and what a screen reader is told
  // at once, their axes as they are drawn again, after the page's next frame.
  relabel() {
    this.plots.forEach((plot, i) => {
      plot.root.querySelector('.u-title').textContent = this.texts[i].title();
      plot.root.parentElement.setAttribute('aria-label', this.texts[i].said());
      const labels = this.labels();
      // The key's rows, the x values' left out.
      const rows = plot.root.querySelectorAll('.u-legend .u-series .u-label');
      const first = plot.series.length - rows.length;
      rows.forEach((label, k) => {
        plot.series[first + k].label = labels[first + k];
        label.textContent = labels[first + k];
      });
    });
    const plots = this.plots;
    afterNextFrame('sweep-relabel', () => {
      if (plots === this.plots) plots.forEach((plot) => plot.redraw(true, true));
    });
  }

  // The charts `width` CSS pixels wide.
  resize(width) {
    resize(this.plots, width);
  }

  // What each chart plots, and the ranges of its axes, as drawn.
  plotted() {
    return this.plots.map((plot) => ({data: plot.data, x: [plot.scales.x.min, plot.scales.x.max],
                                      y: [plot.scales.y.min, plot.scales.y.max],
                                      labels: plot.axes.map(({label}) =>
                                        (typeof label === 'function' ? label(plot) : label))}));
  }

  // Each chart's picture and its title, for the page's PNG.
  pictures() {
    return this.plots.map((plot) => ({canvas: plot.ctx.canvas,
                                      title: plot.root.querySelector('.u-title').textContent}));
  }
}
