// The run as an animated GIF for a classroom's projector: landscape, a large clock over the
// set-up, the tracks' scenes side by side (one track's beside its arrivals), each with its name,
// the lowest point and the balls' numbers, and under it the arrivals so far; in a race from the
// top, the fastest path at the foot once it is run. Played at the page's speed, drawn here and
// encoded by gifenc in the worker. The frames' delays add up to the run's time divided by the
// speed, to the centisecond.

import {applyPalette, GIFEncoder, quantize} from 'gifenc';

import {Description} from './core.js';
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

// The movie's height in pixels, its slowest frame rate's frame length in seconds, and the most
// frames it has.
const FrameHeight = 540;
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

// Where the frame's parts go for `rows` tracks: the header, each scene and its arrivals' list,
// the foot, in the frame's pixels; `text` and `clock` the text's sizes; by the scene's `geometry`.
function movieLayout(rows, geometry) {
  const {textShare, clockShare} = Description.movie;
  const height = FrameHeight, width = Math.round(height * Description.movie.aspect);
  const text = Math.ceil(height * textShare);
  const clock = Math.ceil(height * clockShare);
  const header = Math.ceil(height * 0.12), foot = rows > 1 ? Math.ceil(height * 0.1) : 0;
  const aspect = geometry.ClientWidth / geometry.ClientHeight;
  const line = Math.ceil(text * 1.25);
  const scenes = [];
  if (rows === 1) {
    const sceneHeight = height - header;
    const scene = {x: 0, y: header, width: Math.round(sceneHeight * aspect), height: sceneHeight};
    scenes.push({...scene, list: {x: scene.width + text, y: header + 2 * text}});
  } else {
    const column = width / rows;
    const sceneHeight = Math.floor(Math.min(column / aspect, height - header - foot - 5.4 * line));
    const sceneWidth = Math.round(sceneHeight * aspect);
    for (let r = 0; r < rows; ++r) {
      const x = Math.round(r * column + (column - sceneWidth) / 2);
      scenes.push({x, y: header, width: sceneWidth, height: sceneHeight,
                   list: {x: Math.round(r * column + text / 2), y: header + sceneHeight + text / 2}});
    }
  }
  return {width, height, text, clock, header, line, scenes,
          foot: {y: height - foot, height: foot}};
}

// `text` broken into lines of at most `width` pixels in the context's font, at `gap`s.
function wrapped(context, text, width, gap = ' ') {
  const lines = [];
  for (const word of text.split(gap)) {
    const last = lines.length ? `${lines[lines.length - 1]}${gap}${word}` : word;
    if (lines.length && context.measureText(last).width <= width) lines[lines.length - 1] = last;
    else lines.push(word);
  }
  return lines;
}

// Draws one frame of the movie at the core's step onto `context`, in the words of `words`.
function drawFrame(context, layout, core, settings, words, scenes, heading) {
  const geometry = core.geometry;
  const rows = layout.scenes.length;
  const time = core.stepCount() * settings.dt;
  const {text, line} = layout;
  const face = core.surface(scenes[0])?.buttonFace ?? '#f0f0f0';
  context.fillStyle = face;
  context.fillRect(0, 0, layout.width, layout.height);
  context.fillStyle = '#000';
  context.textBaseline = 'middle';
  // The clock, large enough for the back of a classroom, and the set-up beside it.
  context.font = `bold ${layout.clock}px system-ui, sans-serif`;
  context.textAlign = 'left';
  const clock = `t = ${words.fixed(time, 2)} s`;
  context.fillText(clock, text / 2, layout.header / 2);
  const clockWidth = context.measureText('t = 00.00 s').width;
  context.font = `${text}px system-ui, sans-serif`;
  context.textAlign = 'right';
  const lines = wrapped(context, heading, layout.width - clockWidth - 2 * text, '; ').slice(0, 2);
  lines.forEach((said, i) => context.fillText(said, layout.width - text / 2,
                                               layout.header / 2 + (i - (lines.length - 1) / 2) * line));
  context.textAlign = 'left';
  for (let r = 0; r < rows; ++r) {
    const place = layout.scenes[r];
    context.drawImage(scenes[r], place.x, place.y, place.width, place.height);
    const ratio = place.width / geometry.ClientWidth;
    // The balls' numbers on the frame, not on the scene, whose next paint starts from it.
    context.save();
    context.translate(place.x, place.y);
    drawNumbers(context, ratio, numberBoxes(core, r, text, ratio, settings.swing), text);
    // The lowest point: an arrow up to it and its name, kept inside the scene.
    const lowest = [(geometry.OriginX + geometry.Scale * core.lowestX(r)) * ratio,
                    (geometry.OriginY + geometry.Scale * geometry.LowestDepth) * ratio];
    context.strokeStyle = '#000';
    context.lineWidth = 2;
    context.beginPath();
    context.moveTo(lowest[0], lowest[1] + text);
    context.lineTo(lowest[0], lowest[1] + text / 3);
    context.moveTo(lowest[0] - text / 4, lowest[1] + text * 0.6);
    context.lineTo(lowest[0], lowest[1] + text / 3);
    context.lineTo(lowest[0] + text / 4, lowest[1] + text * 0.6);
    context.stroke();
    // Its name on the left of the arrow, away from the balls that fly off to the right.
    context.font = `${text}px system-ui, sans-serif`;
    context.textBaseline = 'top';
    context.textAlign = 'right';
    context.fillText(words.lowestPointShort, lowest[0] - text / 3, lowest[1] + text / 3);
    // The floor and the wall the balls land on and bounce off; a swing keeps them on the arch.
    if (!settings.swing) {
      context.lineWidth = 3;
      context.beginPath();
      context.moveTo(0, geometry.FloorRow * ratio);
      context.lineTo(geometry.WallColumn * ratio, geometry.FloorRow * ratio);
      context.lineTo(geometry.WallColumn * ratio, geometry.WallTopRow * ratio);
      context.stroke();
    }
    // The track's name at the top right, where the scene is empty.
    context.font = `bold ${Math.round(text * 1.2)}px system-ui, sans-serif`;
    context.textAlign = 'right';
    context.fillText(words.trackNames[core.trackName(r)], place.width - text / 2, text / 3);
    context.restore();
    // The arrivals so far.
    context.font = `${text}px system-ui, sans-serif`;
    context.textAlign = 'left';
    context.textBaseline = 'top';
    // In a swing, each ball's latest time between two passes instead.
    const arrivals = settings.swing
        ? [0, 1, 2, 3].map((b) => [b, core.halfPeriod(r, b).latest]).filter(([, time]) => time !== null)
            .map(([b, time]) => `${words.balls[b]} ${words.fixed(time, 2)} s`)
        : [0, 1, 2, 3].map((b) => [b, core.arrivalStep(r, b)])
            .filter(([, step]) => step !== null && step <= core.stepCount())
            .map(([b, step]) => `${words.balls[b]} ${words.fixed(step * settings.dt, 2)} s`);
    if (arrivals.length) {
      [settings.swing ? words.halfPeriodKey : words.arrived, ...arrivals].forEach((entry, i) =>
        context.fillText(entry, place.list.x, place.list.y + i * line));
    }
  }
  // In a race from the top, once every ball from there is down: which path was fastest.
  const fastest = rows > 1 && !settings.swing ? core.fastest() : '';
  const top = settings.starts.indexOf(0);
  const down = fastest && Array.from({length: rows}, (_, r) => core.arrivalStep(r, top))
      .every((step) => step !== null && step <= core.stepCount());
  if (down) {
    context.font = `bold ${text}px system-ui, sans-serif`;
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    const said = wrapped(context, fastest, layout.width - text).slice(0, 2);
    said.forEach((part, i) => context.fillText(part, layout.width / 2,
        layout.foot.y + layout.foot.height / 2 + (i - (said.length - 1) / 2) * line));
  }
}

// Makes the GIF of `settings` in `core`, a core of the movie's own which nothing else steps, in the
// words of `words` (the page's language as the movie started): each frame handed to
// `encode(frame)` ({picture: an ImageBitmap, width, height, delay}; a promise) and the file's
// bytes from `finish()`; reports progress as (frame, frames). `heading` says the set-up over the
// scenes.
export async function makeGif(core, settings, words, heading, progress, {encode, finish}) {
  core.setLanguage(words.code);
  core.setUp(settings);
  const rows = core.rows();
  const layout = movieLayout(rows, core.geometry);
  const frames = frameSteps(settings.steps, settings.dt, settings.speed);
  const delays = frameDelays(settings.steps, settings.dt, settings.speed, frames);
  const scenes = Array.from({length: rows}, () => document.createElement('canvas'));
  const frame = document.createElement('canvas');
  frame.width = layout.width;
  frame.height = layout.height;
  const context = frame.getContext('2d');
  const sceneScale = layout.scenes[0].width / core.geometry.ClientWidth /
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
  for (let i = 0; i < frames.count; ++i) {
    while (core.stepCount() < i * frames.every) {
      core.step();
      if (core.stepCount() % 2000 === 0) await yieldNow();
    }
    for (let r = 0; r < rows; ++r) {
      await yieldNow();
      core.paint(r, scenes[r], sceneScale);
    }
    drawFrame(context, layout, core, settings, words, scenes, heading);
    // The frame's pixels are read in the worker, off the page's thread.
    const picture = await createImageBitmap(frame);
    await encode({picture, width: frame.width, height: frame.height, delay: 10 * delays[i]});
    progress(i + 1, frames.count);
    await yieldNow();
  }
  return finish();
}
