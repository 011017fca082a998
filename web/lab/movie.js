// The run as an animated GIF for a classroom's projector, the tool's lesson movie: its plan (the
// frames' steps and delays, which add up to the run's time divided by the speed, to the
// centisecond) and each frame's figures (the clock, the set-up, each track's scene with its
// labels and its chart, the line at the foot) come from the core; painted here on a canvas, the
// scenes by the core and the balls' numbers as the page's scenes show them, and encoded by gifenc
// in the worker.

import {applyPalette, GIFEncoder, quantize} from 'gifenc';

import {drawMark} from './charts.js';
import {drawNumbers, numberBoxes} from './scene.js';

// The encoder's side, which the worker runs: frames in, in order, and the file at the end; the
// palette is the first frame's.
export class GifEncoding {
  constructor() {
    this.gif = GIFEncoder();
    this.palette = null;
  }

  // A frame given as a picture (an ImageBitmap), whose pixels are read here; every frame has
  // the first's size.
  frame(picture, width, height, delay) {
    this.reader ??= new OffscreenCanvas(width, height).getContext('2d', {willReadFrequently: true});
    this.reader.drawImage(picture, 0, 0);
    picture.close();
    const data = this.reader.getImageData(0, 0, width, height).data;
    const first = this.palette === null;
    this.palette ??= quantize(data, 256);
    this.gif.writeFrame(applyPalette(data, this.palette), width, height,
                        {palette: first ? this.palette : undefined, delay});
  }

  finish() {
    this.gif.finish();
    return this.gif.bytes();
  }
}

// The plan of the latest movie and the figures of those of its frames (by index) that `keep`
// names: what a test holds to the tool's.
export const keptFigures = {keep: [], plan: null, frames: {}};

// Draws a text of the frame's figures inside its box: its lines `lineSpacing` times its size
// apart, aligned as the figures say, turned upward where they say so; in a smaller size where
// this browser's font is wider than the figures' estimate, or the lines higher than the box.
function drawText(context, {text, box: [x, y, width, height], size, bold, align, middle, upward},
                  lineSpacing) {
  const lines = text.split('\n');
  const font = (pixels) => `${bold ? 'bold ' : ''}${pixels}px system-ui, sans-serif`;
  context.save();
  context.font = font(size);
  // Its lines as wide and as high as the box at most.
  const widest = Math.max(...lines.map((line) => context.measureText(line).width));
  const fit = Math.min(1, (upward ? height : width) / widest,
                       (upward ? width : height) / (lines.length * size * lineSpacing));
  if (fit < 1) {
    size *= fit;
    context.font = font(size);
  }
  let [left, top, across, down] = [x, y, width, height];
  if (upward) {
    context.translate(x + width / 2, y + height / 2);
    context.rotate(-Math.PI / 2);
    [left, top, across, down] = [-height / 2, -width / 2, height, width];
  }
  const line = size * lineSpacing;
  const first = middle ? top + down / 2 - (line * lines.length) / 2 : top;
  context.fillStyle = '#000';
  context.textBaseline = 'middle';
  context.textAlign = align;
  const at = align === 'left' ? left : align === 'right' ? left + across : left + across / 2;
  lines.forEach((said, i) => context.fillText(said, at, first + (i + 0.5) * line));
  context.restore();
}

// Paints a frame's figures (the core's movieFrame) onto `context`: each track's scene (`scenes`,
// painted by the core) in its box with the balls' numbers, then what the figures hold.
function drawFrame(context, figures, core, settings, scenes) {
  const geometry = core.geometry;
  context.fillStyle = core.surface(scenes[0])?.buttonFace ?? '#f0f0f0';
  context.fillRect(0, 0, figures.width, figures.height);
  figures.scenes.forEach(([x, y, width, height], r) => {
    context.drawImage(scenes[r], x, y, width, height);
    // The balls' numbers on the frame, not on the scene, whose next paint starts from it; none
    // where it would meet one of the frame's texts (a ball by a track's name, or on the floor
    // under "lowest point").
    const ratio = width / geometry.ClientWidth;
    const texts = figures.texts.map(({box: [left, top, across, down]}) => ({
      x: (left - x) / ratio, y: (top - y) / ratio, width: across / ratio, height: down / ratio}));
    const meet = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
                           a.y < b.y + b.height && b.y < a.y + a.height;
    const boxes = numberBoxes(core, r, figures.text, ratio, settings.swing)
        .map((box) => (texts.some((text) => meet(box, text)) ? null : box));
    context.save();
    context.translate(x, y);
    drawNumbers(context, ratio, boxes, figures.text);
    context.restore();
  });
  const rectangle = ({box: [x, y, width, height], radius}) => {
    context.beginPath();
    context.roundRect(x, y, width, height, radius);
  };
  for (const rect of figures.rects) {
    rectangle(rect);
    if (rect.fill) {
      context.fillStyle = rect.fill;
      context.fill();
    }
    if (rect.width > 0) {
      context.lineWidth = rect.width;
      context.strokeStyle = '#000';
      context.stroke();
    }
  }
  context.lineJoin = 'round';
  context.lineCap = 'round';
  for (const {points, width, colour} of figures.paths) {
    context.beginPath();
    points.forEach(([x, y], i) => (i ? context.lineTo(x, y) : context.moveTo(x, y)));
    context.lineWidth = width;
    context.strokeStyle = colour;
    context.stroke();
  }
  for (const {at: [x, y], mark, size, colour} of figures.marks) {
    drawMark(context, mark, x, y, size, colour);
  }
  for (const text of figures.texts) drawText(context, text, figures.lineSpacing);
  if (figures.outline) {
    rectangle(figures.outline);
    context.lineWidth = figures.outline.width;
    context.strokeStyle = '#000';
    context.stroke();
  }
}

// Makes the GIF of `settings` in `core`, a core of the movie's own which nothing else steps, in the
// language of `words` (the page's as the movie started), as the core plans and lays out each frame:
// each frame handed to `encode(frame)` ({picture: an ImageBitmap, width, height, delay}; a
// promise) and the file's bytes from `finish()`; reports progress as (frame, frames).
export async function makeGif(core, settings, words, progress, {encode, finish}) {
  core.setLanguage(words.code);
  core.setUp(settings);
  const plan = core.moviePlan(settings.speed);
  if (!plan) throw new Error('the movie was not set up');
  progress(0, plan.frames);
  Object.assign(keptFigures, {plan, frames: {}});
  const rows = core.rows();
  const scenes = Array.from({length: rows}, () => document.createElement('canvas'));
  const frame = document.createElement('canvas');
  frame.width = plan.width;
  frame.height = plan.height;
  const context = frame.getContext('2d');
  // The scenes painted at the size their boxes take on the frame.
  const sceneScale = core.movieFrame().scenes[0][2] / core.geometry.ClientWidth /
                     (window.devicePixelRatio || 1);
  // The page's other work gets its turn at least every 15 ms, so that a slow scene or a busy
  // machine still leaves no task anywhere near 50 ms; and before the first frame, for the press's
  // own work came just before.
  let since = 0;
  const yieldNow = async () => {
    if (performance.now() - since < 15) return;
    await new Promise((resolve) => setTimeout(resolve, 0));
    since = performance.now();
  };
  for (let i = 0; i < plan.frames; ++i) {
    while (core.stepCount() < i * plan.every) {
      core.step();
      if (core.stepCount() % 2000 === 0) await yieldNow();
    }
    for (let r = 0; r < rows; ++r) {
      await yieldNow();
      core.paint(r, scenes[r], sceneScale);
    }
    await yieldNow();
    const figures = core.movieFrame();
    if (keptFigures.keep.includes(i)) keptFigures.frames[i] = figures;
    drawFrame(context, figures, core, settings, scenes);
    // The frame's pixels are read in the worker, off the page's thread; a frame longer than a
    // GIF's delay holds goes as several of the parts the plan gives (gifenc takes milliseconds).
    for (const part of plan.parts[i]) {
      const picture = await createImageBitmap(frame);
      await encode({picture, width: frame.width, height: frame.height, delay: 10 * part});
    }
    progress(i + 1, plan.frames);
    await yieldNow();
  }
  return finish();
}
