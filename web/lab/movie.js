// The run as an animated GIF: the tracks' scenes stacked as the page shows them, each with its
// name and the clock, played at the page's speed, drawn here and encoded by gifenc in the
// worker. The frames' delays add up to the run's time divided by the speed, to the centisecond.

import {applyPalette, GIFEncoder, quantize} from 'gifenc';

import {Geometry} from './core.js';
import {ballNumberAt, drawNumbers, drawOverlay} from './scene.js';
import {words} from './words.js';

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

// The movie's pixels per pixel of the window, its slowest frame rate's frame length in seconds,
// and the most frames it has.
const MovieScale = 0.5;
const FrameSeconds = 0.04;
const MaxFrames = 600;

// The steps each frame shows: every `every` steps from 0, each until the next (or the run's end).
export function frameSteps(steps, dt, speed) {
  const every = Math.max(1, Math.ceil((FrameSeconds * speed) / dt), Math.ceil(steps / MaxFrames));
  const count = Math.max(1, Math.ceil(steps / every));
  return {every, count};
}

// The delay of each frame in centiseconds: the run's time from the frame's step to the next
// frame's, at the speed, rounded so that the delays add up to the rounded whole.
export function frameDelays(steps, dt, speed, {every, count}) {
  const at = (step) => Math.round((100 * Math.min(step, steps) * dt) / speed);
  return Array.from({length: count}, (_, i) => at((i + 1) * every) - at(i * every));
}

// Makes the GIF of the core's set-up from its restart, each frame handed to `encode(frame)`
// ({picture: an ImageBitmap, width, height, delay}; a promise) and the file's bytes from
// `finish()`; reports progress as (frame, frames) and leaves the core at the step it was at.
export async function makeGif(core, settings, progress, {encode, finish}) {
  const rows = core.rows();
  const width = Math.round(Geometry.ClientWidth * MovieScale);
  const height = Math.round(Geometry.ClientHeight * MovieScale);
  const frames = frameSteps(settings.steps, settings.dt, settings.speed);
  const delays = frameDelays(settings.steps, settings.dt, settings.speed, frames);
  const scenes = Array.from({length: rows}, () => document.createElement('canvas'));
  const frame = document.createElement('canvas');
  frame.width = width;
  frame.height = height * rows;
  const context = frame.getContext('2d');
  const sceneScale = MovieScale / (window.devicePixelRatio || 1);
  const resume = core.stepCount();
  // The page's other work gets its turn at least every 15 ms, so that a slow scene or a busy
  // machine still leaves no task anywhere near 100 ms.
  let since = performance.now();
  const yieldNow = async () => {
    if (performance.now() - since < 15) return;
    await new Promise((resolve) => setTimeout(resolve, 0));
    since = performance.now();
  };
  try {
    core.restart();
    since = 0;  // give way before the first frame: the press's own work came just before
    for (let i = 0; i < frames.count; ++i) {
      while (core.stepCount() < i * frames.every) core.step();
      const time = core.stepCount() * settings.dt;
      for (let r = 0; r < rows; ++r) {
        await yieldNow();
        core.paint(r, scenes[r], sceneScale);
        drawOverlay(scenes[r], MovieScale, words.trackNames[core.trackName(r)], time,
                    core.lowestX(r));
        context.drawImage(scenes[r], 0, r * height);
        // The balls' numbers on the frame, not on the scene, whose next paint starts from it.
        context.save();
        context.translate(0, r * height);
        drawNumbers(context, MovieScale, (b) => ballNumberAt(core, r, b));
        context.restore();
      }
      // The frame's pixels are read in the worker, off the page's thread.
      const picture = await createImageBitmap(frame);
      await encode({picture, width: frame.width, height: frame.height, delay: 10 * delays[i]});
      progress(i + 1, frames.count);
      await yieldNow();
    }
  } finally {
    core.restart();
    while (core.stepCount() < resume) {
      core.step();
      if (core.stepCount() % 2000 === 0) await yieldNow();
    }
  }
  return finish();
}
