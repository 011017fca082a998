// The scenes, one canvas per track: drawn by the demonstration's scene code, with metre scales
// on two edges, a mark at the lowest point, the track's name and the clock on top. While the run
// is paused a ball can be dragged along its track to a new start depth.

import {Geometry} from './core.js';
import {words} from './words.js';

const Ink = '#222';
const Mark = '#b00020';

// Where a depth and a horizontal position are in the window's pixels.
const column = (x) => Geometry.OriginX + Geometry.Scale * x;
const row = (y) => Geometry.OriginY + Geometry.Scale * y;

const font = (size, scale) => `${size / scale}px system-ui, sans-serif`;

// Draws the metre scales and the mark at the lowest point, `lowestX` metres across, over a scene,
// in the window's pixels; `scale` CSS pixels per window pixel keeps the lettering 12 CSS pixels
// high.
function drawScales(context, scale, lowestX) {
  const {ClientWidth, ClientHeight, LowestDepth} = Geometry;
  context.save();
  context.fillStyle = Ink;
  context.strokeStyle = Ink;
  context.lineWidth = 1 / scale;
  context.font = font(12, scale);

  // Horizontal position along the top edge and depth down the left edge, a tick a metre and a
  // figure every five, both from the track's top at (0, 0).
  const tick = 6 / scale;
  context.textBaseline = 'top';
  context.textAlign = 'center';
  context.beginPath();
  for (let x = -1; column(x) < ClientWidth; ++x) {
    context.moveTo(column(x), 0);
    context.lineTo(column(x), x % 5 === 0 ? 2 * tick : tick);
    if (x % 5 === 0) context.fillText(`${words.number(x)} m`, column(x), 2.2 * tick);
  }
  context.textAlign = 'left';
  context.textBaseline = 'middle';
  for (let y = -1; row(y) < ClientHeight; ++y) {
    context.moveTo(0, row(y));
    context.lineTo(y % 5 === 0 ? 2 * tick : tick, row(y));
    if (y % 5 === 0 && y > 0) context.fillText(`${words.number(y)} m`, 2.4 * tick, row(y));
  }
  context.stroke();

  // The lowest point: an arrow up to it from under the track, named on the side the balls do
  // not fly to.
  const bottomX = column(lowestX), bottomY = row(LowestDepth);
  context.strokeStyle = Mark;
  context.fillStyle = Mark;
  context.lineWidth = 2 / scale;
  context.beginPath();
  context.moveTo(bottomX, bottomY + 14 / scale);
  context.lineTo(bottomX, bottomY + 34 / scale);
  context.moveTo(bottomX - 8 / scale, bottomY + 22 / scale);
  context.lineTo(bottomX, bottomY + 14 / scale);
  context.lineTo(bottomX + 8 / scale, bottomY + 22 / scale);
  context.stroke();
  context.textAlign = 'right';
  context.textBaseline = 'middle';
  context.fillText(words.lowestPoint(words.number(LowestDepth)), bottomX - 12 / scale,
                   bottomY + 26 / scale);
  context.restore();
}

// Draws the track's name and the clock in the top right corner on a patch of the window colour.
function drawClock(context, scale, face, name, time) {
  context.save();
  context.font = font(16, scale);
  context.textAlign = 'right';
  context.textBaseline = 'top';
  const text = `${name}   t = ${words.fixed(time, 2)} s`;
  const right = Geometry.ClientWidth - 12 / scale, top = 36 / scale;
  const width = context.measureText(`${name}   t = 000.00 s`).width;
  context.fillStyle = face;
  context.fillRect(right - width - 4 / scale, top - 2 / scale, width + 8 / scale, 22 / scale);
  context.fillStyle = Ink;
  context.fillText(text, right, top);
  context.restore();
}

// Where ball `b` of row `r` has its number, in the window's pixels: up and to the right of its
// disc.
export function ballNumberAt(core, r, b) {
  const offset = 1.2 * Geometry.BallRadius * Geometry.Scale;
  return [column(core.position(r, b)) + offset, row(core.depth(r, b)) - offset];
}

// Draws the balls' numbers onto a picture of a scene with `ratio` of its pixels per window pixel,
// at least `least` pixels high; `at(b)` is where ball `b`'s number goes, in the window's pixels.
export function drawNumbers(context, ratio, at, least = 10) {
  context.save();
  context.font = `bold ${Math.max(least, Math.round(13 * ratio / 0.46))}px system-ui, sans-serif`;
  context.textBaseline = 'bottom';
  context.lineWidth = Math.max(2, 3 * ratio / 0.46);
  context.strokeStyle = '#fff';
  context.fillStyle = Ink;
  for (let b = 0; b < 4; ++b) {
    const [x, y] = at(b);
    context.strokeText(String(b + 1), x * ratio, y * ratio);
    context.fillText(String(b + 1), x * ratio, y * ratio);
  }
  context.restore();
}

// Draws what the page adds to a scene just painted onto `canvas`: the scales go into the kept
// picture the scene's paints start from whenever that is drawn anew, and onto the canvas then
// and whenever it was painted whole without it; the clock every time. `lowestX`: where the track's
// lowest point is across, m.
export function drawOverlay(canvas, scale, name, time, lowestX) {
  const surface = canvas.cycloidSurface;
  const context = canvas.getContext('2d');
  const keptChanged = canvas.overlaidKept !== surface.keptVersion;
  if (keptChanged) drawScales(surface.keptContext, scale, lowestX);
  if (keptChanged || canvas.overlaidPage !== surface.pageVersion) {
    drawScales(context, scale, lowestX);
  }
  canvas.overlaidKept = surface.keptVersion;
  canvas.overlaidPage = surface.pageVersion;
  drawClock(context, scale, surface.buttonFace, name, time);
}

export class Scenes {
  // `core`: the WebAssembly side; `onDrag(ball, depth, dropped)`: a paused ball dragged to a
  // depth, and at last dropped there.
  constructor(container, core, onDrag) {
    this.container = container;
    this.core = core;
    this.onDrag = onDrag;
    this.canvases = [];
    this.scale = 1;
    this.draggable = false;
  }

  // One canvas per row, sized for how many there are.
  build(rows) {
    this.container.replaceChildren();
    this.rows = rows;
    this.fit();
    this.canvases = [];
    this.numbers = [];
    for (let r = 0; r < rows; ++r) {
      const canvas = document.createElement('canvas');
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', words.sceneLabel(words.trackNames[this.core.trackName(r)]));
      canvas.addEventListener('pointerdown', (event) => this.grab(event, r));
      // Each ball's number beside its disc, so that no ball is known by its colour alone: on a
      // layer of its own over the scene, which the scene's paints leave alone.
      const numbers = document.createElement('div');
      numbers.className = 'ball-numbers';
      numbers.setAttribute('aria-hidden', 'true');
      for (let b = 0; b < 4; ++b) {
        const label = document.createElement('span');
        label.textContent = String(b + 1);
        numbers.append(label);
      }
      const scene = document.createElement('div');
      scene.className = 'scene';
      scene.append(canvas, numbers);
      this.container.append(scene);
      this.canvases.push(canvas);
      this.numbers.push(numbers);
    }
    this.size();
  }

  // The balls' numbers where the balls are.
  placeNumbers() {
    this.numbers.forEach((layer, r) => {
      [...layer.children].forEach((label, b) => {
        const [x, y] = ballNumberAt(this.core, r, b);
        label.style.transform = `translate(${x * this.scale}px, ${y * this.scale}px)`;
      });
    });
  }

  // Each scene's picture with its balls' numbers, for the page's PNG.
  pictures() {
    return this.canvases.map((canvas, r) => {
      const picture = document.createElement('canvas');
      picture.width = canvas.width;
      picture.height = canvas.height;
      const context = picture.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const ratio = canvas.width / Geometry.ClientWidth;
      drawNumbers(context, ratio, (b) => ballNumberAt(this.core, r, b));
      return picture;
    });
  }

  // Each canvas at the scenes' size on the page, ahead of its first paint, so that what stands
  // beside the scenes is laid out around them.
  size() {
    for (const canvas of this.canvases) {
      canvas.style.width = `${Geometry.ClientWidth * this.scale}px`;
      canvas.style.height = `${Geometry.ClientHeight * this.scale}px`;
    }
  }

  // The scenes' size: smaller with more of them and never wider than the page's column (a
  // phone's, say); on a wide screen, where the style sheet lays the page out as a grid with the
  // scenes beside the controls, as large as the window's height holds them all. Whether it
  // changed.
  fit() {
    const page = document.documentElement;
    let scale = Math.min(this.rows === 1 ? 0.8 : 0.46, (page.clientWidth - 32) / Geometry.ClientWidth);
    if (getComputedStyle(document.body).display === 'grid') {
      const top = this.container.getBoundingClientRect().top + window.scrollY;
      const room = window.innerHeight - top - 8 - 4 * (this.rows - 1);
      scale = Math.max(0.25, Math.min(this.rows === 1 ? 0.8 : 0.6,
                                      room / (this.rows * Geometry.ClientHeight)));
    }
    const changed = scale !== this.scale;
    this.scale = scale;
    if (changed) this.size();
    return changed;
  }

  paint(time) {
    this.canvases.forEach((canvas, r) => {
      this.core.paint(r, canvas, this.scale);
      drawOverlay(canvas, this.scale, words.trackNames[this.core.trackName(r)], time,
                  this.core.lowestX(r));
    });
    this.placeNumbers();
  }

  // The window pixel under a pointer event on a row's canvas.
  where(event, canvas) {
    const box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) / this.scale, (event.clientY - box.top) / this.scale];
  }

  // The start depth on a row's track nearest a window pixel, in centimetres' steps.
  nearestDepth(r, [px, py]) {
    let best = 0, bestDistance = Infinity;
    for (let cm = 0; cm < 100 * Geometry.LowestDepth; ++cm) {
      const y = cm / 100;
      const d = Math.hypot(column(this.core.trackX(r, y)) - px, row(y) - py);
      if (d < bestDistance) [best, bestDistance] = [y, d];
    }
    return best;
  }

  grab(event, r) {
    if (!this.draggable) return;
    const canvas = this.canvases[r];
    const [px, py] = this.where(event, canvas);
    let ball = -1, nearest = 20 / this.scale;  // a finger's width
    for (let b = 0; b < 4; ++b) {
      // Only a ball on its track, where a ball may start, is taken.
      if (!this.core.canMove(r, b)) continue;
      const d = Math.hypot(column(this.core.position(r, b)) - px, row(this.core.depth(r, b)) - py);
      if (d < nearest) [ball, nearest] = [b, d];
    }
    if (ball < 0) return;
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    let depth = this.core.depth(r, ball);
    const move = (e) => {
      depth = this.nearestDepth(r, this.where(e, canvas));
      this.onDrag(ball, depth, false);
    };
    const drop = () => {
      canvas.removeEventListener('pointermove', move);
      canvas.removeEventListener('pointerup', drop);
      canvas.removeEventListener('pointercancel', drop);
      this.onDrag(ball, depth, true);
    };
    canvas.addEventListener('pointermove', move);
    canvas.addEventListener('pointerup', drop);
    canvas.addEventListener('pointercancel', drop);
  }
}
