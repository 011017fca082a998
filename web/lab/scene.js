// The scenes, one canvas per track under the track's name: drawn by the demonstration's scene
// code, with metre scales on two edges, a mark at the lowest point, the floor and the wall, and
// each ball's number; no text covers the track, a ball or another text. While the run is paused a
// ball can be dragged along its track to a new start depth.

import {Geometry} from './core.js';
import {QuickCanvas} from './quickcanvas.js';
import {words} from './words.js';

const Ink = '#222';
const Mark = '#b00020';

// Where a depth and a horizontal position are in the window's pixels, by a core's `geometry`.
const column = (x, geometry = Geometry) => geometry.OriginX + geometry.Scale * x;
const row = (y, geometry = Geometry) => geometry.OriginY + geometry.Scale * y;

const font = (size, scale, weight = '') => `${weight} ${size / scale}px system-ui, sans-serif`;

// How far from a track's centre line nothing is written, in the window's pixels: half the groove
// and its rim.
const TrackClearance = 18;
// A ball's number may come closer, so that it stays next to its ball: clear of the groove (12
// pixels each side of the centre line) where the scene has room.
const NumberClearance = 14;
const GrooveHalfWidth = 12;

// The scenes' lettering in CSS pixels: on a wide screen (a projector's) the page's text size,
// which the style sheet makes grow with the window's height for the back row; elsewhere a fixed
// size.
export function labelSize() {
  const style = getComputedStyle(document.documentElement);
  const wide = style.getPropertyValue('--wide').trim() === '1';
  return Math.round(Math.max(13, wide ? parseFloat(style.fontSize) : 13));
}

// A rectangle {x, y, width, height}: whether it meets another, or a disc {x, y, r}, or comes
// within `clearance` of any of `points`.
const meets = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                        b.y < a.y + a.height;
const touchesDisc = (a, {x, y, r}) =>
  Math.hypot(Math.max(a.x - x, 0, x - a.x - a.width), Math.max(a.y - y, 0, y - a.y - a.height)) < r;
const nearLine = (a, points, clearance) => points.some(([x, y]) => touchesDisc(a, {x, y, r: clearance}));
const inside = (a, width, height) => a.x >= 0 && a.y >= 0 && a.x + a.width <= width &&
                                     a.y + a.height <= height;

// The track's centre line of row `r` in the window's pixels, from its top to its lowest point
// (and in a swing on up the mirror image).
function trackLine(core, r, swing) {
  const points = [];
  const lowest = core.lowestX(r);
  const g = core.geometry;
  for (let i = 0; i <= 140; ++i) {
    const y = (g.LowestDepth * i) / 140;
    const x = core.trackX(r, y);
    points.push([column(x, g), row(y, g)]);
    if (swing) points.push([column(2 * lowest - x, g), row(y, g)]);
  }
  return points;
}

// The scales' ticks along the top and the left edge, in the window's pixels.
const tickStrips = (scale) => [{x: 0, y: 0, width: Geometry.ClientWidth, height: 12 / scale},
                               {x: 0, y: 0, width: 12 / scale, height: Geometry.ClientHeight}];

// What the page writes on a scene, placed where it covers neither the track, a ball nor another
// text, inside the scene: the metre scales on two edges (a figure every five metres, left out
// where it would cover something), and the lowest point's arrow and name. Each label is
// {text, x, y, width, height, weight} in the window's pixels, its box's top left at (x, y).
function placeScales(context, scale, size, core, r, swing, obstacles) {
  const {ClientWidth, ClientHeight, LowestDepth} = Geometry;
  const labels = [];
  const tick = 6 / scale;
  const height = size / scale;
  context.font = font(size, scale);
  const ticks = tickStrips(scale);
  const free = (box) => inside(box, ClientWidth, ClientHeight) && !obstacles(box) &&
                        !labels.some((label) => meets(box, label));
  const clear = (box) => free(box) && !ticks.some((strip) => meets(box, strip));
  for (let x = 0; column(x) < ClientWidth; x += 5) {
    const text = `${words.number(x)} m`;
    const width = context.measureText(text).width;
    const box = {text, x: column(x) - width / 2, y: 2.2 * tick, width, height};
    if (free(box)) labels.push(box);
  }
  for (let y = 5; row(y) < ClientHeight; y += 5) {
    const text = `${words.number(y)} m`;
    const box = {text, x: 2.4 * tick, y: row(y) - height / 2, width: context.measureText(text).width,
                 height};
    if (free(box)) labels.push(box);
  }
  // The lowest point's name beside its arrow, on the side the balls do not fly to (its long
  // name, its short one, or under the arrow ending at it), and only where no room is left there
  // on the other side.
  const bottomX = column(core.lowestX(r)), bottomY = row(LowestDepth);
  const arrow = {x: bottomX - 8 / scale, y: bottomY + 14 / scale, width: 16 / scale, height: 20 / scale};
  const gap = 12 / scale, middle = bottomY + 26 / scale - height / 2;
  const under = arrow.y + arrow.height + 2 / scale;
  const names = [words.lowestPoint(words.number(LowestDepth)), words.lowestPointShort];
  const places = (width) => [{x: bottomX - gap - width, y: middle}, {x: bottomX - width, y: under}];
  const elsewhere = (width) => [{x: bottomX + gap, y: middle}, {x: bottomX - width / 2, y: under}];
  let lowest = null;
  for (const where of [places, elsewhere]) {
    for (const text of names) {
      const width = context.measureText(text).width;
      for (const box of where(width)) {
        Object.assign(box, {text, width, height, mark: true});
        if (!lowest && clear(box) && !meets(box, arrow)) lowest = box;
      }
    }
  }
  if (lowest) labels.push(lowest);
  return {labels, arrow: {bottomX, bottomY}, arrowBox: arrow};
}

// Draws the scales, the lowest point, and (but in a swing) the floor and the wall, in the
// window's pixels; `scale` CSS pixels per window pixel.
function drawScales(context, scale, size, placed, swing) {
  const {ClientWidth, ClientHeight} = Geometry;
  context.save();
  context.fillStyle = Ink;
  context.strokeStyle = Ink;
  context.lineWidth = 1 / scale;
  const tick = 6 / scale;
  context.beginPath();
  for (let x = -1; column(x) < ClientWidth; ++x) {
    context.moveTo(column(x), 0);
    context.lineTo(column(x), x % 5 === 0 ? 2 * tick : tick);
  }
  for (let y = -1; row(y) < ClientHeight; ++y) {
    context.moveTo(0, row(y));
    context.lineTo(y % 5 === 0 ? 2 * tick : tick, row(y));
  }
  context.stroke();
  // The floor the balls land on and the wall they bounce off.
  if (!swing) {
    context.lineWidth = 3 / scale;
    context.beginPath();
    context.moveTo(0, Geometry.FloorRow);
    context.lineTo(Geometry.WallColumn, Geometry.FloorRow);
    context.lineTo(Geometry.WallColumn, Geometry.WallTopRow);
    context.stroke();
  }
  context.font = font(size, scale);
  context.textBaseline = 'top';
  context.textAlign = 'left';
  for (const label of placed.labels) {
    context.fillStyle = label.mark ? Mark : Ink;
    context.fillText(label.text, label.x, label.y);
  }
  // The lowest point: an arrow up to it from under the track.
  const {bottomX, bottomY} = placed.arrow;
  context.strokeStyle = Mark;
  context.lineWidth = 2 / scale;
  context.beginPath();
  context.moveTo(bottomX, bottomY + 14 / scale);
  context.lineTo(bottomX, bottomY + 34 / scale);
  context.moveTo(bottomX - 8 / scale, bottomY + 22 / scale);
  context.lineTo(bottomX, bottomY + 14 / scale);
  context.lineTo(bottomX + 8 / scale, bottomY + 22 / scale);
  context.stroke();
  context.restore();
}

// Where the balls' numbers go, in the window's pixels, `height` high and `width` wide: each
// beside its disc where it covers no ball, the track, another number or a box of `avoid` (the
// scales) and stays inside the scene; numbers of balls that meet stand one over the other. Each
// box {x, y, width, height} has its top left at (x, y).
export function placeNumbers(core, r, width, height, track, avoid = []) {
  const g = core.geometry;
  const radius = g.BallRadius * g.Scale;
  const balls = [0, 1, 2, 3].map((b) => ({x: column(core.position(r, b), g),
                                          y: row(core.depth(r, b), g), r: radius + 1}));
  const placed = [];
  const {ClientWidth, ClientHeight} = g;
  // Two numbers side by side keep half a number's width apart, so that "1" and "2" never read
  // as "12".
  const apart = (box, other) => meets(box, {...other, x: other.x - width / 2, width: other.width + width});
  const fits = (box, spaced) => inside(box, ClientWidth, ClientHeight) &&
      !balls.some((ball) => touchesDisc(box, ball)) &&
      !placed.some((other) => (spaced ? apart(box, other) : meets(box, other))) &&
      !avoid.some((other) => meets(box, other));
  return balls.map(({x, y}) => {
    const d = radius + 2;
    const sides = [[d, -d - height], [-d - width, -d - height], [d, d], [-d - width, d],
                   [d + 2, -height / 2], [-d - 2 - width, -height / 2], [-width / 2, -d - height],
                   [-width / 2, d]];
    // The nearest free place clear of the track; where there is none (a small scene's ball at
    // its edge), the free place farthest from the track; further out a number's height at a
    // time, which stacks the numbers of balls that meet.
    const clearance = (box) => {
      let least = Infinity;
      for (const [px, py] of track) {
        const dx = Math.max(box.x - px, 0, px - box.x - box.width);
        const dy = Math.max(box.y - py, 0, py - box.y - box.height);
        least = Math.min(least, dx * dx + dy * dy);
      }
      return Math.sqrt(least);
    };
    // Spaced from the other numbers where that leaves room clear of the track (where four balls
    // meet it may not), else only clear of them.
    let best = null, bestClearance = -1;
    for (let spaced = 1; spaced >= 0 && bestClearance < NumberClearance; --spaced) {
      for (let out = 0; out < 6 && bestClearance < NumberClearance; ++out) {
        for (const [dx, dy] of sides) {
          const lift = out * height * Math.sign(dy || -1);
          const box = {x: x + dx, y: y + dy + lift, width, height};
          if (!fits(box, spaced)) continue;
          const clear = clearance(box);
          if (clear >= NumberClearance) {
            [best, bestClearance] = [box, clear];
            break;
          }
          if (clear > bestClearance + (out > 0 ? height / 4 : 0)) [best, bestClearance] = [box, clear];
        }
      }
    }
    best ??= {x: Math.min(Math.max(0, x + d), ClientWidth - width),
              y: Math.min(Math.max(0, y - d - height), ClientHeight - height), width, height};
    placed.push(best);
    return best;
  });
}

// Draws the balls' numbers onto a picture of a scene with `ratio` of its pixels per window pixel,
// at least `least` pixels high; `boxes[b]` is where ball `b`'s number goes, in the window's
// pixels, as placeNumbers gives it.
export function drawNumbers(context, ratio, boxes, least = 10) {
  const first = boxes.find(Boolean);
  if (!first) return;
  context.save();
  const size = Math.max(least, Math.round(first.height * ratio));
  context.font = `bold ${size}px system-ui, sans-serif`;
  context.textBaseline = 'top';
  context.lineWidth = Math.max(2, size / 5);
  context.strokeStyle = '#fff';
  context.fillStyle = Ink;
  // A ball whose number has no room (null) goes without it.
  boxes.forEach((box, b) => {
    if (!box) return;
    const {x, y} = box;
    context.strokeText(String(b + 1), x * ratio, y * ratio);
    context.fillText(String(b + 1), x * ratio, y * ratio);
  });
  context.restore();
}

// The balls' numbers' boxes for a picture of row `r` at `ratio` of its pixels per window pixel
// with numbers `size` pixels high, clear of the boxes of `avoid` (the window's pixels).
export function numberBoxes(core, r, size, ratio, swing, avoid = []) {
  const height = size / ratio, width = 0.7 * height;
  return placeNumbers(core, r, width, height, trackLine(core, r, swing), avoid);
}

export class Scenes {
  // `core`: the WebAssembly side; `onDrag(ball, depth, dropped)`: a paused ball dragged to a
  // depth, and at last dropped there.
  constructor(container, core, onDrag) {
    this.container = container;
    this.core = core;
    this.onDrag = onDrag;
    this.canvases = [];
    this.rows = 0;
    this.placed = [];
    this.overlaid = [];  // each row's surface versions its scales were last drawn onto
    this.numbers = [];
    this.numbersFor = [];  // each row's numbers' boxes, and the balls and scales they are for
    this.scale = 1;
    this.draggable = false;
    this.swing = false;
    this.stale = new Set();  // rows whose next paint is repaintLater's, in a task of its own
    this.whole = new Set();  // of those, the rows it paints whole
    this.painted = [];       // what waits for them (whenPainted)
    this.shown = [];         // what waits for the first (whenShown)
    this.room = () => null;
  }

  // One canvas per row under the track's name, sized for how many there are. `swing`: whether
  // the balls swing on the whole arch, which has no floor or wall. The same tracks keep their
  // canvases (and the pictures their paints start from), the scales placed anew for where the
  // balls start.
  build(rows, swing = false) {
    const tracks = Array.from({length: rows}, (_, r) => this.core.trackName(r)).join();
    if (tracks === this.built && swing === this.swing) {
      this.placed = this.placed.map(() => null);
      this.relabel(false);
      return;
    }
    this.built = tracks;
    this.stale = new Set();
    this.whole = new Set();
    this.container.replaceChildren();
    this.rows = rows;
    this.swing = swing;
    this.canvases = [];
    this.numbers = [];
    this.placed = [];
    this.overlaid = [];
    this.tracks = [];
    for (let r = 0; r < rows; ++r) {
      const name = words.trackNames[this.core.trackName(r)];
      const canvas = document.createElement('canvas');
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', words.sceneLabel(name));
      canvas.addEventListener('pointerdown', (event) => this.grab(event, r));
      // Each ball's number beside its disc, so that no ball is known by its colour alone: on a
      // canvas of its own over the scene, which the scene's paints leave alone.
      const numbers = document.createElement('canvas');
      numbers.className = 'ball-numbers';
      numbers.setAttribute('aria-hidden', 'true');
      const title = document.createElement('p');
      title.className = 'scene-name';
      title.textContent = name;
      const picture = document.createElement('div');
      picture.className = 'picture';
      picture.append(canvas, numbers);
      const scene = document.createElement('figure');
      scene.className = 'scene';
      scene.append(title, picture);
      this.container.append(scene);
      this.canvases.push(canvas);
      this.numbers.push(numbers);
      this.tracks.push(trackLine(this.core, r, swing));
      this.placed.push(null);
      this.overlaid.push({kept: null, page: null});
    }
    this.fit();
    this.size();
    // A new canvas's first paint makes its picture whole: one a task.
    this.repaintLater(false, true);
  }

  // The scenes' words in the page's language: their names at once, and (`redraw`) the scales'
  // figures, which are part of the picture a scene's paints start from, with repaintLater (the
  // page fits the scenes to the words around them on its next frame); without, fitted at once.
  relabel(redraw = true) {
    this.canvases.forEach((canvas, r) => {
      const name = words.trackNames[this.core.trackName(r)];
      canvas.setAttribute('aria-label', words.sceneLabel(name));
      canvas.closest('.scene').querySelector('.scene-name').textContent = name;
    });
    if (redraw) {
      this.repaintLater(true);
    } else {
      this.fit();
      this.size();
    }
  }

  // Paints each scene anew in a task of its own, after the page's next frame (`soon`: from the
  // next task on), so that no task paints them all (a scene painted whole takes several
  // milliseconds); until then the page's paints leave them as they are. `whole`: each one's
  // picture drawn whole, the scales too.
  repaintLater(whole = false, soon = false) {
    const canvases = this.canvases;
    for (const r of canvases.keys()) {
      this.stale.add(r);
      if (whole) this.whole.add(r);
    }
    const turn = this.turn = {};
    const next = (r) => {
      if (turn !== this.turn || canvases !== this.canvases) return;
      if (r >= canvases.length) {
        this.painted.splice(0).forEach((then) => then());
        return;
      }
      this.stale.delete(r);
      if (this.whole.delete(r)) {
        this.placed[r] = null;
        // Its size as if new, which its next paint draws the picture whole for.
        const surface = this.core.surface(canvases[r]);
        if (surface) surface.ratio = 0;
      }
      this.paint(r);
      if (r === 0) this.shown.splice(0).forEach((then) => then());
      setTimeout(() => next(r + 1), 0);
    };
    if (soon) setTimeout(() => next(0), 0);
    else requestAnimationFrame(() => setTimeout(() => next(0), 0));
  }

  // Calls `then` once every scene is painted: at once, or when repaintLater has painted them.
  whenPainted(then) {
    if (this.stale.size) this.painted.push(then);
    else then();
  }

  // Where row `r`'s scales wrote their figures and arrow, which its balls' numbers keep clear of
  // (none before its scales are placed).
  scaleWords(r) {
    const scales = this.placed[r];
    return scales ? [...scales.labels, scales.arrowBox] : [];
  }

  // Calls `then` once the first scene is painted, which repaintLater paints before the others.
  whenShown(then) {
    if (this.stale.has(0)) this.shown.push(then);
    else then();
  }

  // The balls' numbers where the balls are: placed and drawn anew where a ball moved, or the
  // lettering, the scales or the canvas did.
  placeNumbers() {
    const size = this.labelSize;
    this.numberBoxes = this.numbers.map((layer, r) => {
      const height = size / this.scale, width = 0.7 * height;
      const scales = this.placed[r];
      const balls = [0, 1, 2, 3].map((b) => `${this.core.position(r, b)},${this.core.depth(r, b)}`);
      const key = `${height} ${layer.width} ${balls.join(' ')}`;
      const last = this.numbersFor[r];
      // A new scene's numbers wait for its first paint.
      if (this.stale.has(r) && last?.layer !== layer) return [];
      if (last?.key === key && last.scales === scales && last.layer === layer) return last.boxes;
      const boxes = placeNumbers(this.core, r, width, height, this.tracks[r], this.scaleWords(r));
      const ratio = layer.width / Geometry.ClientWidth;
      const context = layer.getContext('2d', QuickCanvas);
      // Where the numbers were, with their white edge, cleared; then every number drawn.
      if (last?.layer === layer && last.width === layer.width) {
        const edge = height / 4 + 2 / ratio;
        for (const box of last.boxes) {
          context.clearRect((box.x - edge) * ratio, (box.y - edge) * ratio,
                            (box.width + 2 * edge) * ratio, (box.height + 2 * edge) * ratio);
        }
      } else {
        context.clearRect(0, 0, layer.width, layer.height);
      }
      drawNumbers(context, ratio, boxes);
      this.numbersFor[r] = {key, scales, layer, boxes, width: layer.width};
      return boxes;
    });
  }

  // Each scene's picture with its name over it and its balls' numbers, for the page's PNG.
  pictures() {
    return this.canvases.map((canvas, r) => {
      const ratio = canvas.width / Geometry.ClientWidth;
      const size = Math.round(16 * ratio / 0.46);
      const head = Math.round(size * 1.5);
      const picture = document.createElement('canvas');
      picture.width = canvas.width;
      picture.height = canvas.height + head;
      const context = picture.getContext('2d');
      context.fillStyle = '#fff';
      context.fillRect(0, 0, picture.width, head);
      context.fillStyle = Ink;
      context.font = `bold ${size}px system-ui, sans-serif`;
      context.textBaseline = 'middle';
      context.fillText(words.trackNames[this.core.trackName(r)], 2, head / 2);
      context.drawImage(canvas, 0, head);
      context.translate(0, head);
      drawNumbers(context, ratio, numberBoxes(this.core, r, size, ratio, this.swing, this.scaleWords(r)));
      return picture;
    });
  }

  // Each canvas at the scenes' size on the page, ahead of its first paint, so that what stands
  // beside the scenes is laid out around them.
  size() {
    const ratio = window.devicePixelRatio || 1;
    this.canvases.forEach((canvas, r) => {
      canvas.style.width = `${Geometry.ClientWidth * this.scale}px`;
      canvas.style.height = `${Geometry.ClientHeight * this.scale}px`;
      canvas.parentElement.style.width = canvas.style.width;
      // The numbers' layer as sharp as the screen, at the scene's size (which wipes it), and laid
      // out as the scene is, printed too.
      const layer = this.numbers[r];
      layer.style.width = canvas.style.width;
      layer.style.height = canvas.style.height;
      const width = Math.round(Geometry.ClientWidth * this.scale * ratio);
      const height = Math.round(Geometry.ClientHeight * this.scale * ratio);
      if (layer.width !== width || layer.height !== height) [layer.width, layer.height] = [width, height];
    });
    this.container.style.setProperty('--label', `${this.labelSize}px`);
    this.container.style.setProperty('--aspect', `${Geometry.ClientWidth} / ${Geometry.ClientHeight}`);
  }

  // The scenes' size: as large as the room the page's layout gives them (`room()`: {width,
  // height} in CSS pixels for all the scenes, or null for the column's width alone), and never
  // wider than the page. Whether it changed; where it did, `later` repaints them with
  // repaintLater.
  fit(later = false) {
    const page = document.documentElement;
    const room = this.room(this.rows) ?? {width: page.clientWidth - 32, height: Infinity};
    const size = labelSize();
    // In as many columns as make them largest.
    let scale = 0, columns = 1;
    for (let across = 1; across <= this.rows; ++across) {
      const down = Math.ceil(this.rows / across);
      const titles = down * (1.5 * size + 4);
      const fits = Math.min(1, (room.width - 8 * (across - 1)) / (across * Geometry.ClientWidth),
                            (room.height - titles) / (down * Geometry.ClientHeight));
      if (fits > scale + 1e-9) [scale, columns] = [fits, across];
    }
    scale = Math.max(0.12, scale);
    const changed = scale !== this.scale || size !== this.labelSize || columns !== this.columns;
    this.scale = scale;
    this.labelSize = size;
    this.columns = columns;
    this.container.style.gridTemplateColumns = `repeat(${columns}, max-content)`;
    if (changed) {
      this.placed = this.placed.map(() => null);
      this.size();
      if (later) this.repaintLater();
    }
    return changed;
  }

  // Paints every scene but those waiting for repaintLater, or only row `only`'s.
  paint(only = null) {
    this.canvases.forEach((canvas, r) => {
      if (only === null ? this.stale.has(r) : r !== only) return;
      this.core.paint(r, canvas, this.scale);
      this.overlay(canvas, r);
    });
    this.placeNumbers();
  }

  // What the page adds to a scene just painted: the scales go into the kept picture the scene's
  // paints start from whenever that is drawn anew, and onto the canvas then and whenever it was
  // painted whole without it.
  overlay(canvas, r) {
    const surface = this.core.surface(canvas);
    const overlaid = this.overlaid[r];
    const context = canvas.getContext('2d');
    if (!this.placed[r]) {
      this.placed[r] = placeScales(context, this.scale, this.labelSize, this.core, r, this.swing,
                                   this.obstacles(r));
    }
    const keptChanged = overlaid.kept !== surface.keptVersion;
    if (keptChanged) drawScales(surface.keptContext, this.scale, this.labelSize, this.placed[r], this.swing);
    if (keptChanged || overlaid.page !== surface.pageVersion) {
      drawScales(context, this.scale, this.labelSize, this.placed[r], this.swing);
    }
    overlaid.kept = surface.keptVersion;
    overlaid.page = surface.pageVersion;
  }

  // What a scale's figure must not cover on row `r`: the track, the balls where they are (at
  // their start, as a scene is built) and their numbers beside them.
  obstacles(r) {
    const radius = Geometry.BallRadius * Geometry.Scale + 2;
    const balls = [0, 1, 2, 3].map((b) => ({x: column(this.core.position(r, b)),
                                            y: row(this.core.depth(r, b)), r: radius}));
    const track = this.tracks[r];
    const height = this.labelSize / this.scale;
    const numbers = placeNumbers(this.core, r, 0.7 * height, height, track);
    return (box) => nearLine(box, track, TrackClearance) || balls.some((ball) => touchesDisc(box, ball)) ||
                    numbers.some((number) => meets(box, number));
  }

  // What each scene shows where, in CSS pixels from its canvas's top left: its size, the track's
  // centre line, the balls and every text written on it (the scales' figures, the lowest point's
  // name, the balls' numbers), for tests that hold them apart.
  drawn() {
    const s = this.scale;
    const box = (b) => ({text: b.text, x: b.x * s, y: b.y * s, width: b.width * s,
                         height: b.height * s});
    return this.canvases.map((canvas, r) => ({
      width: Geometry.ClientWidth * s,
      height: Geometry.ClientHeight * s,
      track: this.tracks[r].map(([x, y]) => [x * s, y * s]),
      clearance: TrackClearance * s,
      numberClearance: GrooveHalfWidth * s,
      balls: [0, 1, 2, 3].map((b) => ({x: column(this.core.position(r, b)) * s,
                                       y: row(this.core.depth(r, b)) * s,
                                       r: Geometry.BallRadius * Geometry.Scale * s})),
      labels: [...(this.placed[r]?.labels ?? []).map(box),
               ...(this.numberBoxes?.[r] ?? []).map((b, i) => ({...box({...b, text: String(i + 1)}),
                                                                number: true}))],
    }));
  }

  // The window pixel under a pointer event on a row's canvas.
  where(event, canvas) {
    const box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) / this.scale, (event.clientY - box.top) / this.scale];
  }

  // The start depth on a row's track nearest a window pixel, in centimetres' steps. In a swing
  // the arch's far half, the mirror image of the near one, is track too: a point there gives
  // its own depth.
  nearestDepth(r, [px, py]) {
    const lowest = this.core.lowestX(r);
    let best = 0, bestDistance = Infinity;
    for (let cm = 0; cm < 100 * Geometry.LowestDepth; ++cm) {
      const y = cm / 100;
      const x = this.core.trackX(r, y);
      for (const at of this.swing ? [x, 2 * lowest - x] : [x]) {
        const d = Math.hypot(column(at) - px, row(y) - py);
        if (d < bestDistance) [best, bestDistance] = [y, d];
      }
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
