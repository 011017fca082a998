// The run as an animated GIF, encoded by gifenc: the tracks' scenes stacked as the page shows
// them, each with its name and the clock, played at the page's speed. The frames' delays add up
// to the run's time divided by the speed, to the centisecond.

import {applyPalette, GIFEncoder, quantize} from 'gifenc';

import {Geometry} from './core.js';
import {drawOverlay} from './scene.js';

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

// Makes the GIF of the core's set-up from its restart; reports progress as (frame, frames) and
// leaves the core at the step it was at.
export async function makeGif(core, settings, progress) {
  const rows = core.rows();
  const width = Math.round(Geometry.ClientWidth * MovieScale);
  const height = Math.round(Geometry.ClientHeight * MovieScale);
  const frames = frameSteps(settings.steps, settings.dt, settings.speed);
  const delays = frameDelays(settings.steps, settings.dt, settings.speed, frames);
  const scenes = Array.from({length: rows}, () => document.createElement('canvas'));
  const frame = document.createElement('canvas');
  frame.width = width;
  frame.height = height * rows;
  const context = frame.getContext('2d', {willReadFrequently: true});
  const sceneScale = MovieScale / (window.devicePixelRatio || 1);
  const gif = GIFEncoder();
  const resume = core.stepCount();
  let palette = null;
  try {
    core.restart();
    for (let i = 0; i < frames.count; ++i) {
      while (core.stepCount() < i * frames.every) core.step();
      const time = core.stepCount() * settings.dt;
      scenes.forEach((scene, r) => {
        core.paint(r, scene, sceneScale);
        drawOverlay(scene, MovieScale, core.trackName(r), time, core.lowestX(r));
        context.drawImage(scene, 0, r * height);
      });
      const {data} = context.getImageData(0, 0, frame.width, frame.height);
      palette ??= quantize(data, 256);
      gif.writeFrame(applyPalette(data, palette), frame.width, frame.height,
                     {palette: i === 0 ? palette : undefined, delay: 10 * delays[i]});
      if (i % 10 === 9) {
        progress(i + 1, frames.count);
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
    }
  } finally {
    core.restart();
    while (core.stepCount() < resume) core.step();
  }
  gif.finish();
  return gif.bytes();
}
