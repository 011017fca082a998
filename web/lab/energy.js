// Each ball's energy per kg as the run plays: a bar per ball, the kinetic dark and the potential
// (from the track's lowest point) pale, on one scale for every track; a black line at the total
// now and a dashed one at the total the ball was let go with, so that what damping and bounces
// take shows as the gap between them. Below the lowest point the potential is negative and its
// bar hangs under the zero line; the kinetic then stands on the zero line.

import {BallStrokes} from './charts.js';
import {QuickCanvas, sizeCanvas} from './quickcanvas.js';
import {words} from './words.js';

const Height = 190;  // CSS pixels

export class EnergyBars {
  constructor(canvas, core) {
    this.canvas = canvas;
    this.core = core;
    this.rows = 0;
    this.released = [];  // per row, each ball's total at the restart
  }

  // A new set-up of `rows` tracks, or its restart: the totals the balls start with, and the
  // scale, which holds every bar the run can draw (a ball at the floor has the lowest potential,
  // and then at most all its starting energy less that as kinetic).
  start(rows) {
    this.rows = rows;
    this.released = [];
    for (let r = 0; r < rows; ++r) {
      this.released.push([0, 1, 2, 3].map((b) => {
        const {kinetic, potential} = this.core.energy(r, b);
        return kinetic + potential;
      }));
    }
    this.low = Math.min(0, this.core.floorPotential());
    const most = Math.max(0, ...this.released.flat());
    this.high = most - this.low;
    if (!(this.high > this.low)) [this.low, this.high] = [-1, 1];
    this.look = null;
    this.fit();
  }

  // The canvas as wide as its column, sharp at the screen's pixel ratio; whether that changed it
  // (and wiped it).
  fit() {
    const width = Math.max(240, Math.min(560, this.canvas.parentElement.clientWidth || 480));
    const ratio = window.devicePixelRatio || 1;
    if (width === this.width && ratio === this.ratio) return false;
    this.ratio = sizeCanvas(this.canvas, width, Height);
    this.width = width;
    return true;
  }

  // The bars' figures and names in the page's language, drawn after the page's next frame (in a
  // task of its own): until then draw only works out the energies.
  relabel() {
    if (this.later) return;
    this.later = true;
    this.look = null;
    requestAnimationFrame(() => setTimeout(() => {
      this.later = false;
      this.draw();
    }, 0));
  }

  // The bars for where the balls are now: the scale and the names drawn whole when the
  // canvas, the set-up or the words changed, and then only the bars that moved by a pixel.
  draw() {
    const energies = [];
    for (let r = 0; r < this.rows; ++r) {
      for (let b = 0; b < 4; ++b) {
        const {kinetic, potential} = this.core.energy(r, b);
        energies.push([kinetic, potential]);
      }
    }
    this.energies = energies;
    if (this.later) return;
    const context = this.canvas.getContext('2d', QuickCanvas);
    context.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
    const look = `${this.width} ${this.ratio}`;
    if (look !== this.look) {
      this.look = look;
      this.shown = [];
      this.drawScale(context);
    }
    for (let r = 0; r < this.rows; ++r) {
      for (let b = 0; b < 4; ++b) this.drawBar(context, r, b, ...energies[4 * r + b]);
    }
  }

  // Where the bars go, in CSS pixels: the plot's edges, a value's height, a bar's left edge.
  frame() {
    const left = 44, right = this.width - 6, top = 20, bottom = Height - 18;
    const y = (value) => bottom - (value - this.low) / (this.high - this.low) * (bottom - top);
    const groupWidth = (right - left) / Math.max(1, this.rows);
    const bar = Math.min(22, groupWidth / 6);
    const x = (r, b) => left + r * groupWidth + (b + 1) * groupWidth / 5 - bar / 2;
    return {left, right, top, bottom, y, groupWidth, bar, x};
  }

  // The scale (zero, the top and, where there is one, the floor's potential), the tracks' names
  // and the balls' numbers, on a white canvas.
  drawScale(context) {
    const {left, right, y, groupWidth, bar, x} = this.frame();
    context.clearRect(0, 0, this.width, Height);
    context.fillStyle = '#fff';
    context.fillRect(0, 0, this.width, Height);
    context.font = '13px system-ui, sans-serif';
    context.strokeStyle = '#888';
    context.lineWidth = 1;
    context.fillStyle = '#222';
    context.textAlign = 'right';
    context.textBaseline = 'middle';
    for (const value of new Set([this.low, 0, this.high])) {
      context.beginPath();
      context.moveTo(left - 4, Math.round(y(value)) + 0.5);
      context.lineTo(value === 0 ? right : left, Math.round(y(value)) + 0.5);
      context.stroke();
      context.fillText(words.number(Math.round(value)), left - 6, y(value));
    }
    context.textAlign = 'center';
    context.textBaseline = 'alphabetic';
    for (let r = 0; r < this.rows; ++r) {
      const x0 = left + r * groupWidth;
      if (this.rows > 1) context.fillText(words.trackNames[this.core.trackName(r)], x0 + groupWidth / 2, 14);
      for (let b = 0; b < 4; ++b) context.fillText(String(b + 1), x(r, b) + bar / 2, Height - 4);
    }
  }

  // Ball `b`'s bar on row `r`, where it moved since it was drawn: its column cleared (and the
  // zero line through it drawn again), the potential from zero, up or down, the kinetic on top of
  // what stands above zero, the total now (solid) and at the release (dashed).
  drawBar(context, r, b, kinetic, potential) {
    const {top, bottom, y, bar, x: barX} = this.frame();
    const x = barX(r, b);
    const base = Math.max(potential, 0);
    const total = kinetic + potential;
    const shown = [potential, base + kinetic, total, this.released[r][b]]
        .map((value) => Math.round(2 * y(value))).join();
    if (this.shown[4 * r + b] === shown) return;
    this.shown[4 * r + b] = shown;
    context.save();
    context.beginPath();
    context.rect(x - 4, top - 2, bar + 8, bottom - top + 4);
    context.clip();
    context.fillStyle = '#fff';
    context.fillRect(x - 4, top - 2, bar + 8, bottom - top + 4);
    context.strokeStyle = '#888';
    context.lineWidth = 1;
    context.beginPath();
    context.moveTo(x - 4, Math.round(y(0)) + 0.5);
    context.lineTo(x + bar + 4, Math.round(y(0)) + 0.5);
    context.stroke();
    const segment = (from, to, alpha) => {
      const [high, low] = [Math.min(y(from), y(to)), Math.max(y(from), y(to))];
      if (low - high < 0.5) return;
      context.globalAlpha = alpha;
      context.fillStyle = BallStrokes[b];
      context.fillRect(x, high, bar, low - high);
      context.globalAlpha = 1;
      context.strokeStyle = '#000';
      context.lineWidth = 1;
      context.strokeRect(x + 0.5, high + 0.5, bar - 1, low - high - 1);
    };
    segment(0, potential, 0.3);
    segment(base, base + kinetic, 1);
    context.strokeStyle = '#000';
    context.lineWidth = 2;
    context.beginPath();
    context.moveTo(x - 3, y(total));
    context.lineTo(x + bar + 3, y(total));
    context.stroke();
    context.setLineDash([3, 3]);
    context.beginPath();
    context.moveTo(x - 3, y(this.released[r][b]));
    context.lineTo(x + bar + 3, y(this.released[r][b]));
    context.stroke();
    context.restore();
  }
}
