// The charts, drawn by uPlot: each track's balls' arc length (or depth) against time as the run
// goes, beside the theory dashed (each ball's from the start, or once it arrived); and the
// sweep's time to the bottom against amplitude, and how many per cent it lies above the
// undamped cycloid's time, as the tool's sweep chart has them.

import {Geometry} from './core.js';
import {words} from './words.js';

// The balls' colours as the scene has them, the yellow deepened to show on white.
export const BallStrokes = ['rgb(0,0,128)', 'rgb(255,0,0)', 'rgb(0,128,0)', 'rgb(225,195,0)'];
// Each track's colour in the sweep's chart, as the tool draws it.
export const TrackStrokes = {
  cycloid: 'rgb(30,80,200)',
  circle: 'rgb(220,110,0)',
  incline: 'rgb(0,140,70)',
};
const Dash = [7, 5];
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
// The deepest the balls are shown: the window's bottom edge.
const maxDepth = () => (Geometry.ClientHeight - Geometry.OriginY) / Geometry.Scale;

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

// Draws a ball's mark (by its name, as Geometry.BallMarks gives them), centred on (x, y), `size`
// across.
export function drawMark(context, mark, x, y, size, fill) {
  const h = size / 2;
  context.save();
  context.fillStyle = fill;
  context.strokeStyle = '#000';
  context.lineWidth = Math.max(1, size / 8);
  context.beginPath();
  const corners = {
    circle: null,
    square: [[-0.85, -0.85], [0.85, -0.85], [0.85, 0.85], [-0.85, 0.85]],
    triangle: [[0, -1.1], [1.1, 0.8], [-1.1, 0.8]],
    diamond: [[0, -1.15], [1.15, 0], [0, 1.15], [-1.15, 0]],
  }[mark];
  if (corners) {
    corners.forEach(([u, v], i) => context[i ? 'lineTo' : 'moveTo'](x + u * h, y + v * h));
    context.closePath();
  } else {
    context.arc(x, y, h, 0, 2 * Math.PI);
  }
  context.fill();
  context.stroke();
  context.restore();
}

// Each ball's marks along its simulated curve: eight across, each ball's moved on a fifth of
// their spacing from the one before, at the last sample at or before each.
function markCurves(u) {
  const ratio = devicePixelRatio || 1;
  const [xs] = u.data;
  const [low, high] = [u.scales.x.min, u.scales.x.max];
  for (let b = 0; b < 4; ++b) {
    const values = u.data[1 + b];
    let i = 0;
    for (let j = 0; j < 8; ++j) {
      const x = low + (j + 0.2 * (b + 1)) * (high - low) / 8;
      while (i + 1 < xs.length && xs[i + 1] <= x) ++i;
      // The latest sample there is, if the curve has reached that far.
      let k = i;
      while (k >= 0 && values[k] === null) --k;
      if (k < 0 || xs[k] < x - (high - low) / 16) continue;
      drawMark(u.ctx, Geometry.BallMarks[b], u.valToPos(xs[k], 'x', true),
               u.valToPos(values[k], 'y', true), 9 * ratio, BallStrokes[b]);
    }
  }
}

// Marks each ball's curves with its number where they begin, so that no curve is known by its
// colour alone: a uPlot draw hook for the run's charts, whose series 1 to 4 are the balls'
// simulated values and 5 to 8 their theory.
function numberCurves(u) {
  markCurves(u);
  const context = u.ctx;
  const ratio = devicePixelRatio || 1;
  context.save();
  context.font = `bold ${Math.round(12 * ratio)}px system-ui, sans-serif`;
  context.textAlign = 'right';
  context.textBaseline = 'middle';
  context.lineWidth = 3 * ratio;
  context.strokeStyle = '#fff';
  context.fillStyle = '#222';
  const [xs] = u.data;
  for (let b = 0; b < 4; ++b) {
    const values = u.data[5 + b].some((v) => v !== null) ? u.data[5 + b] : u.data[1 + b];
    const i = values.findIndex((v) => v !== null);
    if (i < 0) continue;
    // Right of where the curve begins, on the plot's left edge.
    const x = u.valToPos(xs[i], 'x', true) + 10 * ratio;
    const y = u.valToPos(values[i], 'y', true);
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
    this.changed = false;  // samples came in since the last redraw
    this.whole = false;    // the time axis spans the whole run, not just the descent
  }

  // New charts for a set-up: the theory worked out in full (drawn as `reveal` lets it), the
  // balls' lines empty; `later`, worked out and drawn after the page's next frame in a task of
  // their own (so that the controls and the scenes come first), or when the run needs them.
  build(settings, showDepth, width, later = false) {
    this.depth = showDepth;
    this.settings = settings;
    this.width = width;
    this.every = Math.max(1, Math.ceil(settings.steps / MaxSamples));
    this.data = null;
    if (later) {
      // The charts before stay until these replace them.
      this.pending = true;
      afterNextFrame('run-plot', () => {
        if (this.pending) this.plot();
      });
    } else {
      this.plot();
    }
  }

  // What the charts hold for the set-up: the theory's curves and the axes' ranges.
  compute() {
    const core = this.core, settings = this.settings, showDepth = this.depth;
    const samples = Math.floor(settings.steps / this.every) + 1;
    const interval = this.every * settings.dt;
    const rows = core.rows();
    this.data = [];
    this.theory = [];
    this.open = Array.from({length: rows}, () => [false, false, false, false]);
    this.sampleAt = [];
    this.ranges = [];
    // The descent's time axis: up to a little after the theory's last arrival on any track.
    const arrivals = Array.from({length: rows}, (_, r) => settings.starts.map((start) =>
        core.theoryTime(r, start)));
    const latest = Math.max(0, ...arrivals.flat().filter(Number.isFinite));
    for (let r = 0; r < rows; ++r) {
      const grid = Array.from({length: samples}, (_, i) => [i * interval, null]);
      const end = (samples - 1) * interval;
      const theory = settings.starts.map((start, b) => {
        const values = core.theoryCurve(r, start, showDepth, interval, samples);
        const points = values.map((v, i) => [i * interval, v]);
        const arrival = arrivals[r][b];
        if (arrival <= end && !settings.swing) points.push([arrival, showDepth ? Geometry.LowestDepth : 0]);
        return points;
      });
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
      // Fixed scales, which the balls' values fill in: the whole run across; depth growing
      // downward, as in the scene, to the floor; arc length up to the longest release's.
      const longest = Math.max(1, ...theory.map((points) => points[0]?.[1] ?? 0));
      // The descent, or the whole run.
      const whole = Math.max(end, settings.dt);
      // A swing is shown whole, below zero on the arch's far half.
      this.ranges.push({x: [0, whole],
                        descent: [0, latest > 0 && !settings.swing ? Math.min(whole, 1.25 * latest)
                                                                   : whole],
                        y: showDepth ? {range: [0, maxDepth()], dir: -1}
                                     : {range: [settings.swing ? -1.05 * longest : 0, 1.05 * longest]}});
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
    this.changed = false;
    const core = this.core, showDepth = this.depth;
    const names = words.balls;
    this.plots.forEach((plot) => plot.destroy());
    this.container.replaceChildren();
    this.plots = [];
    const rows = this.data.length;
    const series = [
      ...names.map((name, b) => ({label: words.ballKey(name), stroke: BallStrokes[b], width: 2.5})),
      ...names.map((name, b) => ({label: words.theoryKey(name), stroke: BallStrokes[b],
                                  width: 1.5, dash: Dash, spanGaps: true})),
    ];
    this.divs = [];
    for (let r = 0; r < rows; ++r) {
      const title = words.runChart(words.trackNames[core.trackName(r)], showDepth);
      const div = document.createElement('div');
      // What the chart shows, for a screen reader.
      div.setAttribute('role', 'img');
      div.dataset.title = title;
      this.divs.push(div);
      this.label(r);
      this.container.append(div);
      const chart = options(title, this.width, rows === 1 ? 340 : 300, () => words.axes.time,
                            () => words.axes[showDepth ? 'depth' : 'arcLength'], series);
      chart.legend.show = false;  // the page's key above the charts says it once
      chart.hooks = {draw: [numberCurves]};
      chart.scales.x.range = this.whole ? this.ranges[r].x : this.ranges[r].descent;
      chart.scales.y = this.ranges[r].y;
      this.plots.push(new uPlot(chart, this.data[r], div));
    }
  }

  // The charts' words in the page's language: their titles and what a screen reader is told at
  // once, their axes as they are drawn again, after the page's next frame.
  relabel() {
    // Charts on their way are drawn in the language of the moment.
    if (this.pending) return;
    this.plots.forEach((plot, r) => {
      const title = words.runChart(words.trackNames[this.core.trackName(r)], this.depth);
      this.divs[r].dataset.title = title;
      plot.root.querySelector('.u-title').textContent = title;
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
        changed = true;
      });
      if (!changed) return;
      this.changed = true;
      this.label(r);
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

  // Takes the balls' values at a step the charts sample.
  record(step) {
    if (step % this.every !== 0) return;
    // The start is taken when the charts are worked out.
    if (!this.data && step === 0) return;
    if (!this.data) this.compute();
    this.changed = true;
    const i = step / this.every;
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

  // Draws what was sampled since the last time.
  redraw() {
    if (!this.changed || this.pending) return;
    this.changed = false;
    this.plots.forEach((plot, r) => plot.setData(this.data[r]));
  }

  // Each chart's picture and its title, for the page's PNG.
  pictures() {
    return this.plots.map((plot) => ({canvas: plot.ctx.canvas,
                                      title: plot.root.querySelector('.u-title').textContent}));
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
      ...names.map((name) => ({stroke: TrackStrokes[name], width: 1.5, dash: Dash, spanGaps: true,
                               points: {show: false}})),
    ];
    // Against the angle the lower chart marks the pendulum's table: hollow rings, no line.
    const byAngle = figures.axis === 'angle';
    const table = {stroke: '#000', width: 1.5, paths: () => null,
                   points: {show: true, size: 11, width: 1.5, stroke: '#000', fill: '#fff'}};
    // Every word in a function, which gives it in the language of the moment.
    const xLabel = () => (byAngle ? words.axes.swingAngle : words.axes.amplitude);
    const labels = () => [xLabel(), ...names.map((name) => words.trackNames[name]),
                          ...names.map((name) => words.theoryKey(words.trackNames[name])),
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
                                      y: [plot.scales.y.min, plot.scales.y.max]}));
  }

  // Each chart's picture and its title, for the page's PNG.
  pictures() {
    return this.plots.map((plot) => ({canvas: plot.ctx.canvas,
                                      title: plot.root.querySelector('.u-title').textContent}));
  }
}
