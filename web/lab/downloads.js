// The files the page hands out of the set-up: the run's trace (as the tool writes it, or as a
// spreadsheet reads it) and the movie, each a task made in the workers; and the picture of the
// page as it stands.

import {BallStrokes, TrackStrokes} from './charts.js';
import {Geometry, loadCore} from './core.js';
import {composePicture, download} from './files.js';
import {keptFigures, makeGif} from './movie.js';
import {page} from './store.js';
import {goOn, runTask, say, taskSetUp} from './tasks.js';
import {status} from './views.js';
import * as work from './work.js';
import {words} from './words.js';

// The longest run a CSV download may have.
const MaxCsvSteps = 100000;

const $ = (id) => document.getElementById(id);

// The digits a table gives its times: the stopwatch's three, or as many as tell its steps apart.
function timeDigits(dt) {
  for (let digits = 3; digits < 6; ++digits) {
    const scaled = dt * 10 ** digits;
    if (Math.abs(scaled - Math.round(scaled)) < 1e-6 * Math.max(1, scaled)) return digits;
  }
  return 6;
}

// The run's trace of `setUp`, one file per track: as the tool writes it, or (`sheet`) as a
// spreadsheet in the page's language (as the task started) reads it.
async function downloadTrace(setUp, sheet) {
  const {steps, dt} = setUp.settings;
  // The track a command names: the one, or a placeholder for each file's.
  const command = () => page.core.toolCommand(
      setUp.experiment, setUp.tracks.length > 1 ? words.eachFile : setUp.tracks[0]);
  if (steps > MaxCsvSteps) {
    status(() => words.csvTooLong(steps, MaxCsvSteps, command()));
    return;
  }
  const started = performance.now();
  const sheetWords = words;
  try {
    const making = sheet ? (percent) => words.makingSheet(percent) : (percent) => words.makingCsv(percent);
    say(() => making(0));
    // One file per track, each as cycloid-trace --track NAME writes it, made in the workers:
    // each the rows of its share of the steps of every track, which are put together here.
    const parts = work.size(), rows = setUp.tracks.length;
    const done = new Array(parts).fill(0);
    const table = sheet ? {...sheetWords.sheet, timeDigits: timeDigits(dt)} : null;
    const shares = await Promise.all(Array.from({length: parts}, (_, part) => {
      const first = part === 0 ? 0 : Math.floor(steps * part / parts) + 1;
      const last = Math.floor(steps * (part + 1) / parts);
      const pieces = first > last ? [] : Array.from({length: rows}, (__, row) => ({row, first, last}));
      return work.run('csv', setUp.settings, {index: part, more: {pieces, sheet: table},
                                              progress: (fraction) => {
        done[part] = fraction;
        const percent = Math.floor(100 * done.reduce((a, b) => a + b) / parts);
        say(() => making(percent));
      }});
    }));
    goOn();
    for (let row = 0; row < rows; ++row) {
      // A byte order mark tells a spreadsheet the file is UTF-8 where its language needs it.
      const file = new Blob([...(sheet && sheetWords.sheet.bom ? ['\uFEFF'] : []),
                             ...shares.flatMap((pieces) => pieces.slice(row, row + 1))],
                            {type: 'text/csv'});
      download(`cycloid-lab-${setUp.tracks[row]}${sheet ? `-${sheetWords.code}` : ''}.csv`,
               'text/csv', file);
    }
    page.lab.csvMs = performance.now() - started;
    status(() => (sheet ? words.sheetSaved(steps) : words.csvSaved(steps, command())));
  } catch (error) {
    if (!work.isCancelled(error)) work.cancel();
    const cancelled = work.isCancelled(error);
    status(() => (cancelled ? (sheet ? words.sheetCancelled : words.csvCancelled)
                            : words.csvFailed(error.message)));
  }
}

// The set-up and the run's time in one line, over the PNG and the printed page (which alone
// shows its line, written as it is printed).
function setUpLine() {
  const {settings} = page.store.state;
  return words.setUpLine(settings.tracks.map((name) => words.trackNames[name]).join(', '),
                         words.list(settings.starts), page.core.dampingText(),
                         words.number(settings.gravity), words.number(settings.dt),
                         words.fixed(page.core.stepCount() * settings.dt, 2));
}

// The page as it stands in one picture: the set-up, the scenes, the stopwatch and the charts.
async function downloadPicture() {
  const {core, scenes, runCharts, sweepCharts} = page;
  const {swept} = page.store.state;
  const key = [0, 1, 2, 3].map((b) => [BallStrokes[b], words.ballKeys[b],
                                       Geometry.BallMarks[b]]);
  // The sweep goes into the picture only where it was made of the set-up the heading names.
  const sweep = swept?.experiment === core.queryText();
  if (sweep) key.push(...swept.tracks.map((name) => [TrackStrokes[name], words.trackNames[name]]));
  const heading = setUpLine();
  const name = `${taskSetUp().base}.png`;
  // The stopwatch as its table reads.
  const table = $('stopwatch');
  const stopwatch = {caption: table.caption.textContent.trim(),
                     rows: [...table.rows].map((row) => ({
                       cells: [...row.cells].map((cell) => cell.textContent.trim()),
                       heading: row.parentElement === table.tHead || row.classList.contains('track'),
                     }))};
  const picture = await composePicture(heading, key, scenes.pictures(), stopwatch,
                                       [...runCharts.pictures(),
                                        ...(sweep ? sweepCharts.pictures() : [])]);
  download(name, 'image/png', picture);
  status(() => words.pictureSaved);
}

// The movie is made by a core of its own, which nothing on the page steps or sets up meanwhile:
// the run on the page stays where it is, and may go on.
let movieCore = null;
let movies = 0;  // the movies begun, each encoded under its number
async function downloadMovie(setUp) {
  const movie = ++movies;
  try {
    movieCore ??= await loadCore({});
    goOn();
    // The frames drawn here in the page's language as the movie started, encoded in a worker.
    const language = words, {settings: set} = setUp;
    const file = await makeGif(movieCore, set, language, (done, all) => {
      say(() => words.makingGif(done, all));
    }, {encode: (frame) => {
      goOn();
      ++page.pageWork.gifFrames;
      return work.run('gifFrame', null, {more: {...frame, movie}, transfer: [frame.picture]});
    },
        finish: () => work.run('gifFinish', null, {more: {movie}})});
    goOn();
    download(`${setUp.base}.gif`, 'image/gif', file);
    // How long it plays, as its plan's delays add up.
    const seconds = keptFigures.plan.delays.reduce((sum, delay) => sum + delay, 0) / 100;
    status(() => words.gifSaved(words.fixed(seconds, 2), words.number(set.speed)));
  } catch (error) {
    // What the worker has of the movie goes with it.
    work.run('gifDrop', null, {more: {movie}}).catch(() => {});
    const cancelled = work.isCancelled(error);
    status(() => (cancelled ? words.gifCancelled : words.gifFailed(error.message)));
  }
}

export function wireDownloads() {
  $('download-csv').addEventListener('click', (event) => runTask('csv', (setUp) => downloadTrace(setUp, false), event));
  $('download-sheet').addEventListener('click', (event) => runTask('sheet', (setUp) => downloadTrace(setUp, true), event));
  $('download-gif').addEventListener('click', (event) => runTask('gif', downloadMovie, event));
  // One picture a press, however often it is clicked while the picture is made.
  $('download-png').addEventListener('click', async (event) => {
    if (event.detail > 1 || page.store.state.picturing) return;
    page.store.set({picturing: true});
    try {
      await downloadPicture();
    } finally {
      page.store.set({picturing: false});
    }
  });
  window.addEventListener('beforeprint', () => { $('print-setup').textContent = setUpLine(); });
}
