// Drives lab.html in the system's Chromium, a lone copy of the file opened from disk with the
// network refused: every control by keyboard, a link's set-up and its downloads against the
// native tool's output for the same options, the GIF decoded, bad values in a link, dragging a
// ball, and no console errors anywhere. Each behaviour is a named test (node:test) in pages of
// its own, its checks reported one by one: a failure or a throw in one leaves the others to run.
//   node --test-reporter=./reporter.mjs lab_test.mjs LAB.html CYCLOID_TRACE CYCLOID_SWEEP_FIGURES \
//     CYCLOID_RUN_FIGURES CYCLOID_MOVIE_FIGURES
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after} from 'node:test';
import {pathToFileURL} from 'node:url';

import {behaviours, launchChromium} from './harness.mjs';
import {gifFrames, sameCsv} from './labfiles.mjs';

const [labFile, traceTool, figuresTool, runFiguresTool, movieFiguresTool] = process.argv.slice(2);
if (!labFile || !traceTool || !figuresTool || !runFiguresTool || !movieFiguresTool) {
  console.error('usage: node lab_test.mjs LAB.html CYCLOID_TRACE CYCLOID_SWEEP_FIGURES ' +
                'CYCLOID_RUN_FIGURES CYCLOID_MOVIE_FIGURES');
  process.exit(2);
}

// The page alone in a folder of its own: nothing beside it to lean on.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cycloid-lab-'));
const lone = path.join(folder, 'lab.html');
fs.copyFileSync(labFile, lone);
const pageUrl = pathToFileURL(lone).href;

const native = (args) => execFileSync(traceTool, args, {encoding: 'utf8', maxBuffer: 1 << 28});

const browser = await launchChromium();
after(async () => {
  await browser.close();
  fs.rmSync(folder, {recursive: true, force: true});
});
const problems = [];
const requests = [];
// Each behaviour's pages are closed once it ends, however it ended; what they said is noted with
// its name.
let current = '';
const each = behaviours(async () => {
  for (const context of browser.contexts()) await context.close();
});
const behaviour = (name, body) => each(name, (check, t) => {
  current = name;
  return body(check, t);
});

// Opens the lab with a link's query; `before` runs in the page before its scripts (to play a
// browser's quirk), `device` sets the browser's screen (a phone's, say), and the page is awaited
// ready unless `ready` is false; `Pause at the bottom` is unticked unless `hold`.
async function open(query = '', {before = null, ready = true, device = {}, hold = false} = {}) {
  const context = await browser.newContext({viewport: {width: 1400, height: 1000},
                                            acceptDownloads: true, ...device});
  // Offline: anything but the file itself is refused, and noted.
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith('file:') || url.startsWith('blob:') || url.startsWith('data:')) {
      return route.continue();
    }
    requests.push(`${current}: ${url}`);
    return route.abort();
  });
  if (before) await context.addInitScript(before);
  const page = await context.newPage();
  if (ready) {
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`${current}, ${query}: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`${current}, ${query}: ${error.message}`));
  }
  await page.goto(pageUrl + query);
  if (ready) {
    await page.waitForFunction(() => window.cycloidLab?.ready === true, null, {timeout: 60000});
    // The run plays through unless a test holds it at the bottom.
    if (!hold) await page.locator('#pause-bottom').uncheck();
  }
  return page;
}

// Saves what a press of the focused control downloads (several files for several tracks).
async function downloads(page, press, count = 1) {
  const files = [];
  const arrived = new Promise((resolve) => {
    page.on('download', async function taken(download) {
      const file = path.join(folder, download.suggestedFilename());
      // A file still on its way as the page closes (its behaviour ended early) is left out.
      if (!await download.saveAs(file).then(() => true, () => false)) return;
      files.push({name: download.suggestedFilename(), file});
      if (files.length === count) {
        page.off('download', taken);
        resolve();
      }
    });
  });
  await press();
  let waited;
  await Promise.race([arrived, new Promise((resolve) => { waited = setTimeout(resolve, 60000); })]);
  clearTimeout(waited);
  return files;
}

// The name the focused element goes by: its label, or a button's text.
const focusedName = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e?.labels?.[0]?.textContent.trim() ?? e?.textContent.trim() ?? '';
});

// Moves the focus with the Tab key to the control of that name.
async function tabTo(page, name) {
  for (let i = 0; i < 40; ++i) {
    if (await focusedName(page) === name) return true;
    await page.keyboard.press('Tab');
  }
  throw new Error(`Tab never reached "${name}"`);
}
// Types into a field, and leaves it with `key`: Tab, or Enter, which takes the value in place.
async function typeInto(page, name, text, key = 'Tab') {
  await tabTo(page, name);
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  await page.keyboard.press(key);
}
const query = (page) => page.evaluate(() => Object.fromEntries(new URLSearchParams(location.search)));
const stepCount = (page) => page.evaluate(() => window.cycloidLab.stepCount());

// Every control by keyboard, in the order Tab reaches them.
behaviour('every control by keyboard', async (check) => {
  const page = await open();
  const names = [];
  for (let i = 0; i < 40; ++i) {
    await page.keyboard.press('Tab');
    names.push(await focusedName(page));
  }
  const controls = ['Track', 'Start depth 1', 'Start depth 2', 'Start depth 3', 'Start depth 4',
                    'Damping', 'Gravity', 'Step length', 'Steps', 'Theory', 'Play', 'Step', 'Restart',
                    'Full screen', 'Speed', 'Sweep', 'Download CSV', 'Download table',
                    'Download sweep CSV', 'Download PNG',
                    'Download GIF'];
  const missing = controls.filter((name) => !names.includes(name));
  await check(missing.length === 0, `Tab reaches every control (missing: ${missing.join(', ')})`);

  await tabTo(page, 'Track');
  await page.keyboard.press('ArrowDown');
  await check((await query(page)).track === 'circle', 'Track: the arrow key chooses the circle');
  await page.keyboard.press('End');
  await check((await query(page)).track === 'cycloid,circle,incline' &&
                  await page.locator('#scenes canvas:not(.ball-numbers)').count() === 3,
              'Track: "all three" shows three scenes');
  await typeInto(page, 'Start depth 2', '4.5');
  await check((await query(page)).starts === '0,4.5,5.2,6.5', 'Start depth 2 takes 4.5 m');
  await typeInto(page, 'Start depth 4', '7');
  await check((await query(page)).starts === '0,4.5,5.2,6.5' &&
                  await page.locator('#start4').getAttribute('aria-invalid') === 'true' &&
                  /Start depth 4 takes/.test(await page.locator('#status').textContent()) &&
                  /Start depth 4 takes/.test(await page.locator('#start4-refusal').textContent()),
              'Start depth 4 refuses 7 m and says so');
  await tabTo(page, 'Damping');
  await page.keyboard.press('End');
  await check((await query(page))['damping-rate'] === '0.335' &&
                  await page.locator('#damping-rate').isVisible(),
              'Damping: a rate per second shows its own field');
  await typeInto(page, 'Damping rate', '0.5');
  await check((await query(page))['damping-rate'] === '0.5', 'Damping rate takes 0.5/s');
  await tabTo(page, 'Damping');
  await page.keyboard.press('Home');
  const none = await query(page);
  await check(none.damping === '1' && !('damping-rate' in none), 'Damping: none is a factor of 1');
  await typeInto(page, 'Gravity', '1.62');
  await typeInto(page, 'Step length', '0.01');
  await page.evaluate(() => { window.samePage = true; });
  await typeInto(page, 'Steps', '500', 'Enter');
  const set = await query(page);
  await check(set.gravity === '1.62' && set.dt === '0.01' && set.steps === '500' &&
                  await page.evaluate(() => window.samePage) === true,
              `Gravity, Step length and Steps are set, Enter without leaving the page ` +
                  `(${JSON.stringify(set)})`);

  await tabTo(page, 'Speed');
  await page.keyboard.press('End');
  await check((await query(page)).speed === '2', 'Speed: 2×');
  await tabTo(page, 'Play');
  // The page's own clock as Play is pressed and as Pause is: at 2× the run keeps to it, never
  // ahead. A busy machine may give the page fewer frames, so the run is let play until it is
  // past 20 steps however long that takes.
  const pressed = await page.evaluate(() => performance.now());
  await page.keyboard.press('Enter');
  await check(await focusedName(page) === 'Pause', 'Play turns into Pause');
  await page.waitForTimeout(600);
  await page.waitForFunction(() => window.cycloidLab.stepCount() > 20, null, {timeout: 30000})
      .catch(() => {});
  await page.keyboard.press('Space');
  const [played, paused] = await page.evaluate(() => [window.cycloidLab.stepCount(),
                                                       performance.now()]);
  const seconds = (paused - pressed) / 1000;
  const most = Math.floor(seconds * 2 / 0.01) + 1;
  await check(await focusedName(page) === 'Play' && played > 20 && played <= most,
              `the run played on the page's clock at 2× (${played} steps of 0.01 s, at most ${
                  most} in the ${seconds.toFixed(2)} s its clock moved)`);
  await page.waitForTimeout(200);
  await check(await stepCount(page) === played, 'Pause holds the run');
  await tabTo(page, 'Step');
  await page.keyboard.press('Enter');
  await check(await stepCount(page) === played + 1, 'Step takes one step');
  await tabTo(page, 'Restart');
  await page.keyboard.press('Enter');
  await check(await stepCount(page) === 0 &&
                  (await page.locator('#stopwatch tbody tr:not(.track, .spread) td:nth-child(3)').allTextContents())
                      .every((t) => t === '—'),
              'Restart goes back to the start and clears the stopwatch');

  await tabTo(page, 'Sweep');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null);
  await check(await page.locator('#sweep-charts .uplot').count() === 2, 'Sweep draws its two charts');

  const png = await downloads(page, async () => {
    await tabTo(page, 'Download PNG');
    await page.keyboard.press('Enter');
  });
  const header = png.length ? fs.readFileSync(png[0].file).subarray(0, 8) : Buffer.alloc(0);
  await check(header.equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])),
              `Download PNG saves a PNG (${png[0]?.name})`);
  // A4 landscape: the scenes on the left, the stopwatch's caption and the charts on the right,
  // none over another, all inside the picture, and the caption drawn where the layout says.
  const layout = await page.evaluate(() => window.cycloidLab.pictureLayout());
  const captionInk = png.length ? await page.evaluate(async ([data, box]) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(box.x, box.y, box.width, box.height).data;
    let ink = 0;
    for (let i = 0; i < pixels.length; i += 4) ink += pixels[i] < 100 && pixels[i + 2] < 100;
    return image.width === 2339 && image.height === 1654 ? ink : -1;
  }, [fs.readFileSync(png[0].file).toString('base64'), layout.caption]) : 0;
  const parts = [...layout.scenes, layout.caption, ...layout.charts];
  const meet = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                         b.y < a.y + a.height;
  await check(parts.every((p) => p.x >= 0 && p.y >= 0 && p.x + p.width <= layout.width &&
                                 p.y + p.height <= layout.height) &&
                  parts.every((p, i) => parts.slice(i + 1).every((q) => !meet(p, q))) &&
                  layout.scenes.length === 3 && layout.charts.length === 5 &&
                  layout.scenes[0].width > 450,
              `the PNG lays out three scenes ${Math.round(layout.scenes[0].width)} px wide, the ` +
                  `stopwatch and five charts on A4 landscape, none over another`);
  await check(captionInk > 30, `the PNG is 2339 × 1654 and shows the stopwatch (${captionInk} dark pixels of its caption)`);
  // Printed (here as Chromium prints to PDF, on the page's own paper size): one A4 page.
  const pdf = (await page.pdf({preferCSSPageSize: true})).toString('latin1');
  const pages = pdf.match(/\/Type\s*\/Page[^s]/g)?.length ?? 0;
  const [, width, height] = /\/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)/.exec(pdf) ?? [];
  await check(pages === 1 && Math.round(width) === 842 && Math.round(height) === 595,
              `printing the lab with three tracks and a sweep gives one A4 landscape page (${pages} ` +
                  `of ${width} x ${height} pt)`);
  const printed = await page.locator('#print-setup').textContent();
  await check(printed.startsWith('Cycloid lab: cycloid, circle, incline; starts 0, 4.5, 5.2, 6.5 m'),
              `the printed page names the set-up (${printed})`);
  const csvs = await downloads(page, async () => {
    await tabTo(page, 'Download CSV');
    await page.keyboard.press('Enter');
  }, 3);
  await check(csvs.map((f) => f.name).sort().join() ===
                  'cycloid-lab-circle.csv,cycloid-lab-cycloid.csv,cycloid-lab-incline.csv',
              'Download CSV saves one trace per track');
  const sweepCsv = await downloads(page, async () => {
    await tabTo(page, 'Download sweep CSV');
    await page.keyboard.press('Enter');
  });
  await check(sweepCsv.length === 1 && fs.readFileSync(sweepCsv[0].file, 'utf8')
                                           .startsWith('track,start_depth,arrival_step,arrival_time,release_angle'),
              'Download sweep CSV saves the sweep');
  await page.context().close();
});

// Numbers as the class writes them, in a German and an English browser at 1024 x 768: a field
// takes its language's form (and the other's where it cannot be mistaken) and shows its value
// in the language's form, while the link keeps the tool's; a text that could be either of two
// numbers, or none, is refused in words under its field (its description, in view) and in the
// status line, quoted as typed; switching the language shows every field in the new form.
const typing = {
  'de-DE': [['start3', '5,2', '5,2', 'starts', '0,3,5.2,6.5'],
            ['start2', '4.5', '4,5', 'starts', '0,4.5,5.2,6.5'],
            ['dt', '0,01', '0,01', 'dt', '0.01'],
            ['steps', '1.000.000', '1000000', 'steps', '1000000'],
            ['steps', '18.000', 'Schritte: „18.000“ kann 18000 oder 18 heißen'],
            ['start3', '52', 'Starttiefe 3 nimmt eine Tiefe in m mit 0 <= Y < 7, nicht „52“.'],
            ['gravity', 'abc', 'Fallbeschleunigung nimmt m/s² mit 0 <= G <= 1000, nicht „abc“.']],
  'en-US': [['start3', '5.2', '5.2', 'starts', '0,3,5.2,6.5'],
            ['gravity', '1,62', '1.62', 'gravity', '1.62'],
            ['steps', '18,000', 'Steps: “18,000” could be 18000 or 18; type 18000 or 18.'],
            ['dt', '0', 'Step length takes seconds with 0 < S < 60, not “0”.']],
};
for (const [locale, cases] of Object.entries(typing)) {
  behaviour(`numbers as the class writes them, ${locale}`, async (check) => {
    const page = await open('', {device: {locale, viewport: {width: 1024, height: 768}}});
    for (const [id, typed, shown, key, value] of cases) {
      const before = await query(page);
      await page.locator(`#${id}`).fill(typed);
      await page.locator(`#${id}`).press('Tab');
      const seen = await page.evaluate((field) => {
        const input = document.getElementById(field);
        const said = document.getElementById(input.getAttribute('aria-describedby'));
        const box = said?.getBoundingClientRect();
        return {value: input.value, invalid: input.getAttribute('aria-invalid'),
                said: said && !said.hidden ? said.textContent : '', status:
                document.getElementById('status').textContent,
                inView: box && box.top >= 0 && box.bottom <= innerHeight};
      }, id);
      const link = await query(page);
      if (key) {
        await check(seen.value === shown && link[key] === value && seen.invalid === null && !seen.said,
                    `${locale}: ${id} takes "${typed}", shows "${seen.value}", links ${key}=${link[key]}`);
      } else {
        await check(seen.said.startsWith(shown) && seen.status === seen.said && seen.inView &&
                        seen.invalid === 'true' && seen.value === typed &&
                        JSON.stringify(link) === JSON.stringify(before),
                    `${locale}: ${id} refuses "${typed}" under the field, in view, and in the status ` +
                        `(${seen.said})`);
      }
    }
    if (locale === 'de-DE') {
      await page.locator('#language').selectOption('en');
      const fields = await page.evaluate(() => ['start2', 'start3', 'dt', 'damping-rate']
          .map((id) => document.getElementById(id).value).join(' '));
      await check(fields === '4.5 5.2 0.01 0.335' && await page.locator('.refusal:visible').count() === 0,
                  `switched to English, the fields show English numbers (${fields})`);
    }
    await page.context().close();
  });
}

// A link's set-up: the page's files against the native tool's for the same options.
const linkOptions = {track: 'circle', starts: '0.5,2,4.25,6.9', 'damping-rate': '0.5',
                     gravity: '9.7', dt: '0.01', steps: '400', speed: '0.5'};
const linkQuery = `?${new URLSearchParams(linkOptions).toString().replaceAll('%2C', ',')}`;
const linkArgs = ['--track', 'circle', '--starts', '0.5,2,4.25,6.9', '--damping-rate', '0.5',
                  '--gravity', '9.7', '--dt', '0.01', '--steps', '400'];
behaviour("a link's set-up: its controls, CSV, sweep CSV and GIF", async (check) => {
  const page = await open(linkQuery);
  const shown = await page.evaluate(() => ['track', 'start1', 'start4', 'damping', 'damping-rate',
                                           'gravity', 'dt', 'steps', 'speed']
                                        .map((id) => document.getElementById(id).value));
  await check(shown.join() === 'circle,0.5,6.9,rate,0.5,9.7,0.01,400,0.5',
              `the controls show the link's set-up (${shown.join()})`);
  await check(await page.locator('#notice').isHidden(), 'a good link raises no notice');
  const [csv] = await downloads(page, () => page.locator('#download-csv').click());
  const difference = sameCsv(fs.readFileSync(csv.file, 'utf8'), native(linkArgs));
  await check(difference === '', `the CSV is cycloid-trace ${linkArgs.join(' ')}'s ${difference}`);

  const [sweep] = await downloads(page, () => page.locator('#download-sweep').click());
  const note = await page.locator('#sweep-note').textContent();
  const command = /cycloid-trace (--sweep [^(]*?)[ .]*(\(|$)/.exec(note);
  await check(command !== null, `the sweep names the tool's command (${note})`);
  if (command) {
    const sweepArgs = command[1].split(' ');
    const same = sameCsv(fs.readFileSync(sweep.file, 'utf8'), native(sweepArgs));
    await check(same === '', `the sweep CSV is cycloid-trace ${command[1]}'s ${same}`);
  }

  // The movie at half speed: it decodes, the tool's lesson frame, and its delays add up to twice
  // the run's 101 steps of 0.01 s.
  await page.locator('#steps').fill('100');
  await page.locator('#steps').press('Tab');
  const [gif] = await downloads(page, () => page.locator('#download-gif').click());
  const decoded = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const decoder = new ImageDecoder({data: bytes, type: 'image/gif'});
    await decoder.tracks.ready;
    const frames = decoder.tracks.selectedTrack.frameCount;
    let microseconds = 0, width = 0, height = 0;
    for (let i = 0; i < frames; ++i) {
      const {image} = await decoder.decode({frameIndex: i});
      microseconds += image.duration;
      width = image.displayWidth;
      height = image.displayHeight;
      image.close();
    }
    return {frames, microseconds, width, height};
  }, fs.readFileSync(gif.file).toString('base64'));
  await check(decoded.frames > 10 && decoded.microseconds === 2020000 && decoded.width === 1280 &&
                  decoded.height === 720,
              `the GIF decodes: ${decoded.frames} frames of ${decoded.width} x ${decoded.height}, ` +
                  `${decoded.microseconds / 1e6} s for 1.01 s of run at 0.5×`);
  await check(await stepCount(page) === 0, 'making the GIF leaves the run where it was');
  await page.context().close();
});

// The figures of `tool` and of `lab` the same, numbers to 1e-9 of their size and texts to the
// letter; the first place where they differ, '' where none does.
function sameFigures(tool, lab, where = '') {
  if (typeof tool === 'number' && typeof lab === 'number') {
    return Math.abs(tool - lab) <= 1e-9 * Math.max(1, Math.abs(tool)) ? '' : `${where}: ${tool} against ${lab}`;
  }
  if (tool === null || lab === null || typeof tool !== 'object' || typeof lab !== 'object') {
    const said = (value) => JSON.stringify(value)?.slice(0, 100);
    return tool === lab ? '' : `${where}: ${said(tool)} against ${said(lab)}`;
  }
  const keys = [...new Set([...Object.keys(tool), ...Object.keys(lab)])];
  for (const key of keys) {
    const differing = sameFigures(tool[key], lab[key], `${where}.${key}`);
    if (differing) return differing;
  }
  return '';
}

// The lab's GIF paints the tool's lesson frames: for one track, the race of three tracks and the
// swing in German, the plan (the frame's size, the steps filmed and the delays) and the figures of
// a few frames (every box, text, line and mark, the charts' axes and curves) are
// cycloid-movie-figures' for the same set-up at the same speed, in the same language.
for (const [name, search, frames] of [
  ['one track', '?steps=3000&speed=0.5', [0, 40, 74]],
  ['the race of three tracks', '?track=cycloid,circle,incline&steps=6000', [0, 30, 60, 74]],
  ['the swing, in German', '?track=circle&swing=1&steps=8000&lang=de', [0, 50, 99]],
]) {
  behaviour(`the GIF's frames are the tool's lesson frames: ${name}`, async (check) => {
    const page = await open(search);
    await page.evaluate((keep) => { window.cycloidLab.movieFigures().keep = keep; }, frames);
    const [gif] = await downloads(page, () => page.locator('#download-gif').click());
    const lab = await page.evaluate(() => window.cycloidLab.movieFigures());
    const options = await page.evaluate(() => window.cycloidLab.toolOptions());
    await page.context().close();
    const given = new URLSearchParams(search);
    const args = ['--frames', frames.join(','), '--language', given.get('lang') ?? 'en',
                  '--track', given.get('track') ?? 'cycloid', '--own-rate',
                  '--movie-speed', String(lab.plan?.speed), ...options.split(' ').filter(Boolean)];
    const tool = JSON.parse(execFileSync(movieFiguresTool, args,
                                         {encoding: 'utf8', maxBuffer: 1 << 28}));
    await check(gif && gifFrames(fs.readFileSync(gif.file)).frames === tool.plan.frames,
                `the GIF has the plan's ${tool.plan.frames} frames`);
    const plan = sameFigures(tool.plan, lab.plan, 'plan');
    await check(plan === '', `the plan is cycloid-movie-figures ${args.join(' ')}'s ${plan}`);
    for (const [k, frame] of frames.entries()) {
      const differing = sameFigures(tool.frames[k], lab.frames[frame], `frame ${frame}`);
      await check(differing === '' && tool.frames[k]?.texts.length > 5,
                  `frame ${frame}'s figures are the tool's (${tool.frames[k]?.texts.length} texts) ` +
                      differing);
    }
  });
}

// The table for a spreadsheet, in each language: the tool's rows with the language's separator
// and decimal mark, the balls 1 to 4 and the figures to the millisecond and the millimetre; the
// tool's CSV stays as it is.
for (const [code, separator, decimal, head] of [['de', ';', ',', '\uFEFFSchritt;Zeit (s);Kugel;'],
                                                ['en', ',', '.', 'step,time (s),ball,']]) {
  behaviour(`a link's set-up as a table for a spreadsheet in ${code}`, async (check) => {
    const toolRows = native(linkArgs).trimEnd().split('\n').slice(1).map((line) => line.split(','));
    const sheetPage = await open(`${linkQuery}&lang=${code}`);
    const [sheet] = await downloads(sheetPage, () => sheetPage.locator('#download-sheet').click());
    const lines = sheet ? fs.readFileSync(sheet.file, 'utf8').trimEnd().split('\n') : [];
    const wrong = lines.slice(1).findIndex((line, i) => {
      const tool = toolRows[i];
      const expected = [tool[0], Number(tool[1]).toFixed(3), String(Number(tool[2]) + 1),
                        ...[3, 4, 5, 6, 7].map((c) => Number(tool[c]).toFixed(3)), tool[8]]
          .map((cell) => cell.replace('.', decimal).replace(/^-(0[.,]0*)$/, '$1'));
      return line !== expected.join(separator);
    });
    await check(sheet?.name === `cycloid-lab-circle-${code}.csv` && lines[0].startsWith(head) &&
                    lines.length === toolRows.length + 1 && wrong === -1,
                `the table for a spreadsheet in ${code} (${sheet?.name}: ${lines[0]?.slice(0, 40)}; ${
                    wrong === -1 ? 'every row' : `row ${wrong + 1}: ${lines[wrong + 1]}`})`);
    await sheetPage.context().close();
  });
}

// The workers share a CSV's steps: however few there are, each row comes once, in order. The
// command the page names for it gives the same trace in the tool, whose defaults differ from the
// lab's (which a link's missing keys keep).
for (const steps of ['', '?steps=0', '?steps=1', '?steps=3']) {
  behaviour(`the CSV of ${steps || 'the defaults'}, as its command makes it`, async (check) => {
    const short = await open(steps);
    const [file] = await downloads(short, () => short.locator('#download-csv').click());
    const said = await short.locator('#status').textContent();
    const shortArgs = /the same as cycloid-trace (.*)\.$/.exec(said)?.[1].split(' ') ?? [];
    const shortDifference = file && shortArgs.length
        ? sameCsv(fs.readFileSync(file.file, 'utf8'), native(shortArgs)) : `no file (${said})`;
    await check(shortDifference === '' && shortArgs.includes('--dt') && shortArgs.includes('--steps'),
                `the CSV of ${steps || 'the defaults'} is cycloid-trace ${shortArgs.join(' ')}'s ` +
                    shortDifference);
    await short.context().close();
  });
}

// The sweep's charts plot the tool's sweep chart's figures, number for number, on its ranges:
// all three tracks, damped and undamped, against the amplitude and against the swing's angle
// (with the pendulum's table marked).
for (const damping of ['damping-rate=0.335', 'damping=1']) {
  behaviour(`the sweep's charts plot the tool's figures with ${damping}`, async (check) => {
    const page = await open(`?track=cycloid,circle,incline&${damping}&dt=0.005`);
    await page.locator('#sweep').click();
    await page.waitForFunction(() => window.cycloidLab.sweepMs !== null);
    const sweepsPlotted = [];
    for (const axis of ['amplitude', 'angle']) {
      await page.locator('#sweep-axis').selectOption(axis);
      sweepsPlotted.push({axis, note: await page.locator('#sweep-note').textContent(),
                          plotted: await page.evaluate(() => window.cycloidLab.sweepPlotted())});
    }
    await page.context().close();
    for (const {axis, note, plotted} of sweepsPlotted) {
      const command = /cycloid-trace (--sweep [^(]*?)[ .]*(\(|$)/.exec(note);
      if (!command) {
        await check(false, `the sweep names the tool's command (${note})`);
        continue;
      }
      const tool = JSON.parse(execFileSync(figuresTool, command[1].split(' '), {encoding: 'utf8'}));
      const near = (a, b) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b));
      // Each panel's columns: the tracks' simulated points, then their theory, the cycloid last.
      const panels = [['times', 'simulated', 'theory'],
                      ['relatives', 'simulatedRelative', 'theoryRelative']];
      const curves = tool.curves.slice().reverse();
      let compared = 0, differing = [];
      panels.forEach(([range, simulated, theory], p) => {
        const [xs, ...columns] = plotted[p].data;
        // The column of an amplitude, which the maths libraries may round apart in the last bits.
        const indexOf = (x) => {
          let low = 0, high = xs.length - 1;
          while (low < high) {
            const middle = (low + high) >> 1;
            if (xs[middle] < x) low = middle + 1; else high = middle;
          }
          const best = [low - 1, low].filter((i) => i >= 0)
                           .sort((a, b) => Math.abs(xs[a] - x) - Math.abs(xs[b] - x))[0];
          return near(xs[best], x) ? best : undefined;
        };
        const expected = [...curves.map((c) => c[simulated]), ...curves.map((c) => c[theory])];
        expected.forEach((points, column) => {
          for (const [x, y] of points) {
            ++compared;
            const i = indexOf(x);
            if (i === undefined || !near(columns[column][i], y)) {
              differing.push(`${range} ${column} at ${x}: ${i === undefined ? 'none' : columns[column][i]} against ${y}`);
            }
          }
        });
        if (!near(plotted[p].y[0], tool[range][0]) || !near(plotted[p].y[1], tool[range][1])) {
          differing.push(`${range} axis ${plotted[p].y} against ${tool[range]}`);
        }
        if (!near(plotted[p].x[0], tool.across[0]) || !near(plotted[p].x[1], tool.across[1])) {
          differing.push(`${range} across ${plotted[p].x} against ${tool.across}`);
        }
      });
      // The axes' titles as the tool writes them, every character whole.
      const titles = axis === 'angle' ? ['swing angle from the vertical (°)', 'time ÷ small-swing time']
                                      : ['amplitude: arc length from the lowest point (m)',
                                         'relative to π√(r/g) (%)'];
      if (JSON.stringify(plotted[1].labels) !== JSON.stringify(titles)) {
        differing.push(`the lower chart's axes ${JSON.stringify(plotted[1].labels)}`);
      }
      if (axis === 'angle') {
        // The table's rings, after the curves' columns; the incline left out, and said to be.
        const [xs, ...columns] = plotted[1].data;
        const rings = xs.map((x, i) => [x, columns[columns.length - 1][i]]).filter(([, y]) => y !== null);
        if (JSON.stringify(rings) !== JSON.stringify(tool.table) || tool.table.length !== 6) {
          differing.push(`the table's rings ${JSON.stringify(rings)} against ${JSON.stringify(tool.table)}`);
        }
        if (!command[1].includes('--sweep-axis angle') || !note.includes('incline, which does not swing')) {
          differing.push(`the note ${note}`);
        }
      }
      await check(compared > 1000 && differing.length === 0,
                  `with ${damping} the page's sweep charts plot cycloid-trace ${command[1]}'s ${compared} ` +
                      `figures on its axes (${differing.slice(0, 5).join('; ') || 'all equal'})`);
    }
  });
}

// Where two figures differ: numbers within what the maths libraries round apart in the last
// bits, everything else exactly; each difference with its path.
function figureDifferences(a, b, at = '') {
  if (typeof a === 'number' && typeof b === 'number') {
    return Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b)) ? [] : [`${at} ${a} against ${b}`];
  }
  if (Array.isArray(a) && Array.isArray(b)) {
    return a.length !== b.length ? [`${at} ${a.length} items against ${b.length}`]
                                 : a.flatMap((item, i) => figureDifferences(item, b[i], `${at}[${i}]`));
  }
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    return [...new Set([...Object.keys(a), ...Object.keys(b)])]
        .flatMap((key) => figureDifferences(a[key], b[key], `${at}.${key}`));
  }
  return a === b ? [] : [`${at} ${JSON.stringify(a)} against ${JSON.stringify(b)}`];
}

// The run's charts draw the tool's run charts' figures, number for number and word for word: for
// one track, three tracks (in German) and the swing, each kind over the descent and the whole
// run; each chart on the figures' ranges and direction, with their title, curves' names, colours,
// widths and dashes, and their theory.
for (const [link, what, tracks, language] of [
  ['', 'one track', 'cycloid', 'en'],
  ['?track=cycloid,circle,incline&lang=de', 'three tracks in German', 'cycloid,circle,incline', 'de'],
  ['?swing=1&track=circle&steps=20000', 'the swing', 'circle', 'en'],
]) {
  behaviour(`the run's charts draw the tool's figures: ${what}`, async (check) => {
    const page = await open(link);
    const options = (await page.evaluate(() => window.cycloidLab.toolOptions())).split(' ');
    for (const kind of ['arc', 'depth']) {
      await page.locator('#chart-kind').selectOption(kind);
      for (const span of ['descent', 'whole']) {
        await page.locator('#whole-run').setChecked(span === 'whole');
        await page.waitForFunction(([k, s]) => {
          const [first] = window.cycloidLab.runPlotted();
          return first?.figures.whole.kind === k && first.x[1] === first.figures[s].time[1];
        }, [kind, span], {timeout: 30000});
        const plotted = await page.evaluate(() => window.cycloidLab.runPlotted());
        const tool = JSON.parse(execFileSync(runFiguresTool,
            [kind, span, language, ...options, '--track', tracks], {encoding: 'utf8'}));
        const differing = [];
        if (plotted.length !== tool.length) differing.push(`${plotted.length} charts against ${tool.length}`);
        plotted.forEach(({figures, x, y, dir, title, series, theory}, r) => {
          const shown = figures[span];
          differing.push(...figureDifferences(shown, tool[r]).map((d) => `row ${r}${d}`));
          // What the chart draws of them.
          const drawn = {x, y, dir, title, names: series.map((s) => s.label),
                         colours: series.map((s) => s.colour), edges: series.map((s) => s.edge),
                         dashed: series.map((s) => s.dash.length > 0),
                         widths: series.map((s) => s.width / series[0].width)};
          const expected = {x: shown.time, y: shown.values, dir: shown.downward ? -1 : 1,
                            title: shown.title, names: shown.series.map((s) => s.name),
                            colours: shown.series.map((s) => s.colour),
                            edges: shown.series.map((s) => s.edge),
                            dashed: shown.series.map((s) => s.dash.length > 0),
                            widths: shown.series.map((s) => s.width / shown.series[0].width)};
          differing.push(...figureDifferences(drawn, expected).map((d) => `row ${r} drawn${d}`));
          // The theory's columns hold the whole run's theory curves, point for point.
          figures.whole.series.slice(4).forEach((one, b) => {
            const held = theory[b].filter((v) => v !== null).length;
            if (held !== one.points.length) differing.push(`row ${r} theory ${b}: ${held} of ${one.points.length} points`);
          });
        });
        await check(differing.length === 0 && tool.length === tracks.split(',').length,
                    `with ${what}, the ${kind} chart over the ${span} is cycloid-run-figures ` +
                        `${kind} ${span} ${language} ${options.join(' ')} --track ${tracks}'s ` +
                        `(${differing.slice(0, 5).join('; ') || 'all equal'})`);
      }
    }
    await page.context().close();
  });
}

// Bad values in a link are said, and their settings keep the defaults.
behaviour('bad values in a link are said, and their settings keep the defaults', async (check) => {
  const page = await open('?track=square&starts=1,2,3&gravity=-1&dt=abc&steps=1e9&speed=3' +
                          '&damping=0.9&damping-rate=1');
  const notice = await page.locator('#notice').textContent();
  const said = ['track', 'starts', 'gravity', 'dt', 'steps', 'speed', 'damping-rate']
                   .filter((name) => notice.includes(`The link's ${name} `) ||
                                     name === 'damping-rate' && notice.includes('do not go together'));
  await check(said.length === 7, `the notice names every bad value (${notice})`);
  const q = await query(page);
  await check(q.track === 'cycloid' && q.starts === '0,3,5.2,6.5' && q.gravity === '9.81' &&
                  q.dt === '0.0005' && q.steps === '18000' && q.speed === '1' &&
                  q['damping-rate'] === '0.335' && !('damping' in q),
              `the lab's defaults stand in for them (${JSON.stringify(q)})`);
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() > 0, null, {timeout: 30000})
      .catch(() => {});
  await check(await stepCount(page) > 0, 'the page still runs');
  await page.context().close();
});

// A projector's screen: with three tracks, the three scenes, the clock (5 % of the window's
// height at least) and the stopwatch all inside the window, as it opens and after the window
// was made that size.
behaviour("a projector's screen holds the scenes, the clock and the stopwatch", async (check) => {
  const inside = (page) => page.evaluate(() => {
    const parts = [...document.querySelectorAll('#scenes canvas:not(.ball-numbers)'),
                   document.getElementById('clock'), document.getElementById('stopwatch')];
    const out = parts.filter((e) => {
      const r = e.getBoundingClientRect();
      return r.width === 0 || r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 ||
             r.bottom > innerHeight + 0.5;
    }).map((e) => e.id || e.tagName.toLowerCase());
    const clock = parseFloat(getComputedStyle(document.getElementById('clock')).fontSize);
    return {out, clock, height: innerHeight, wide: document.documentElement.scrollWidth};
  });
  for (const [width, height] of [[1024, 768], [1366, 768], [1920, 1080]]) {
    const page = await open('?track=cycloid,circle,incline', {device: {viewport: {width, height}}});
    const seen = await inside(page);
    await check(seen.out.length === 0 && seen.clock >= 0.05 * seen.height && seen.wide === width,
                `at ${width} x ${height} the three scenes, the clock (${seen.clock} px) and the ` +
                    `stopwatch are inside the window (outside: ${seen.out.join(', ') || 'none'}; ` +
                    `the page ${seen.wide} wide)`);
    await page.context().close();
  }
  const page = await open('?track=cycloid,circle,incline');
  await page.locator('#full-screen').click();
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  // The control's words change as the browser says the page went full screen, a moment after.
  await page.waitForFunction(() => document.getElementById('full-screen').textContent ===
                                   'Leave full screen', null, {timeout: 30000}).catch(() => {});
  await check(await page.locator('#full-screen').textContent() === 'Leave full screen',
              'Full screen fills the screen with the page, and says how to leave');
  await page.locator('#full-screen').click();
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.setViewportSize({width: 1024, height: 768});
  await page.waitForTimeout(200);
  const seen = await inside(page);
  await check(seen.out.length === 0, `made 1024 x 768, the window still shows them all (outside: ${
            seen.out.join(', ') || 'none'})`);
  await page.context().close();
});

// Where the balls meet at the lowest point, their numbers stand apart: two side by side never
// read as one number ("12"), in the scenes and the GIF's frames alike (both place them so).
behaviour("the balls' numbers stand apart where the balls meet", async (check) => {
  for (const query of ['', '?track=cycloid,circle,incline&lang=de']) {
    const page = await open(query, {hold: true});
    await page.locator('#play').click();
    await page.waitForFunction(() => !window.cycloidLab.playing() && window.cycloidLab.stepCount() > 0,
                               null, {timeout: 60000});
    const close = await page.evaluate(() => window.cycloidLab.drawn().flatMap((scene, r) => {
      const numbers = scene.labels.filter((label) => label.number);
      return numbers.flatMap((a, i) => numbers.slice(i + 1).filter((b) => {
        const sameLine = a.y < b.y + b.height && b.y < a.y + a.height;
        const gap = Math.max(b.x - a.x - a.width, a.x - b.x - b.width);
        return sameLine && gap < Math.min(a.width, b.width) / 2 - 0.5;
      }).map((b) => `scene ${r + 1}: ${a.text} and ${b.text}`));
    }));
    await check(close.length === 0, `${query || 'the defaults'}, held at the lowest point: no two numbers ` +
                                    `read as one (${close.join(', ') || 'none'})`);
    await page.context().close();
  }
});

// No ball is known by its colour alone: each has its number beside its disc in the scenes, in
// the stopwatch, the key and the charts' labels; the charts say what they show to a screen
// reader.
behaviour('no ball is known by its colour alone', async (check) => {
  const page = await open('?track=cycloid,circle,incline&theory=shown');
  await page.locator('#sweep').click();
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null);
  const marks = await page.evaluate(() => {
    const g = window.cycloidLab.geometry;
    const far = [];
    let numbers = 0;
    const drawn = window.cycloidLab.drawn();
    document.querySelectorAll('#scenes .scene').forEach((scene, r) => {
      // Each number as the scene placed it, and written there on the numbers' layer.
      const layer = scene.querySelector('canvas.ball-numbers');
      const ratio = layer.width / layer.getBoundingClientRect().width;
      const context = layer.getContext('2d');
      drawn[r].labels.filter((label) => label.number).forEach((box, b) => {
        const ball = drawn[r].balls[b];
        const distance = Math.hypot(box.x + box.width / 2 - ball.x, box.y + box.height / 2 - ball.y);
        const {data} = context.getImageData(Math.floor(box.x * ratio), Math.floor(box.y * ratio),
                                            Math.ceil(box.width * ratio), Math.ceil(box.height * ratio));
        const inked = data.some((value, i) => i % 4 === 3 && value > 200 && data[i - 3] < 100);
        if (inked) ++numbers;
        if (box.text !== String(b + 1) || !inked || distance > 4 * ball.r + 12) {
          far.push(`${r}:${b + 1} ${Math.round(distance)} px${inked ? '' : ', not written'}`);
        }
      });
    });
    const cells = [...document.querySelectorAll('#stopwatch tbody tr:not(.track, .spread)')]
        .map((row) => row.cells[0].textContent.trim());
    const labels = [...document.querySelectorAll('#run-charts [role="img"], #sweep-charts [role="img"]')]
        .map((chart) => chart.getAttribute('aria-label'));
    return {far, cells, key: document.getElementById('chart-key').textContent, labels,
            numbers};
  });
  await check(marks.numbers === 12 && marks.far.length === 0,
              `each ball's number stands beside its disc in every scene (${marks.numbers} numbers; ` +
                  `off: ${marks.far.join(', ') || 'none'})`);
  await check(marks.cells.slice(0, 4).join() === '1 navy,2 red,3 green,4 yellow' &&
                  /1 navy.*2 red.*3 green.*4 yellow/s.test(marks.key),
              `the stopwatch and the key name each ball by number and colour (${marks.cells.slice(0, 4)})`);
  await check(marks.labels.length === 5 && marks.labels.every((label) => label.length > 60) &&
                  /1 navy from 0 m, by the theory at the lowest point after 2\.161 s/.test(marks.labels[0]),
              `each chart says what it shows to a screen reader (${marks.labels[0]})`);
  await page.context().close();
});

// A phone's and a tablet's screen, touched with a finger: nothing wider than the screen, with
// one track or three and a sweep drawn, and every control at least 44 CSS pixels each way.
for (const [width, height] of [[390, 844], [768, 1024]]) {
  for (const track of ['cycloid', 'cycloid,circle,incline']) {
    behaviour(`a ${width} x ${height} touch screen with ${track}`, async (check) => {
      const page = await open(`?track=${track}`, {device: {viewport: {width, height},
                                                           isMobile: true, hasTouch: true}});
      await page.locator('#sweep').click();
      await page.waitForFunction(() => window.cycloidLab.sweepMs !== null);
      const fit = await page.evaluate(() => ({
        wide: document.documentElement.scrollWidth,
        small: [...document.querySelectorAll('button, select, input, a')]
                   .map((e) => [e.id, e.getBoundingClientRect()])
                   .filter(([, r]) => r.width > 0 && (r.width < 44 || r.height < 44))
                   .map(([id]) => id),
      }));
      await check(fit.wide === width && fit.small.length === 0,
                  `at ${width} x ${height} with ${track} the lab is ${fit.wide} wide and its controls ` +
                      `fit a finger (too small: ${fit.small.join(', ') || 'none'})`);
      await page.context().close();
    });
  }
}

// Any browser language: one Intl refuses (WebKitGTK's "C" under a C locale) leaves the lab
// working; a failure while its script loads is said in the page, never left blank.
behaviour('any browser language', async (check) => {
  let page = await open('', {before: () => {
    Object.defineProperty(Navigator.prototype, 'language', {get: () => 'C'});
    Object.defineProperty(Navigator.prototype, 'languages', {get: () => ['C']});
  }});
  await page.locator('#sweep').click();
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null);
  await check(await page.locator('#notice').isHidden(),
              'a browser language Intl refuses leaves the lab and its charts working');
  await page.context().close();
  page = await open('', {ready: false, before: () => {
    Object.defineProperty(Navigator.prototype, 'languages', {
      get: () => { throw new RangeError('no languages here'); },
    });
  }});
  await page.waitForFunction(() => !document.getElementById('notice').hidden);
  const said = await page.locator('#notice').textContent();
  await check(/could not start.*no languages here/.test(said),
              `a failure while the script loads is said in the page (${said})`);
  await page.context().close();
});

// As it opens, the page shows nothing until it is set up: never its English template, empty
// fields or a layout that then moves, however slowly it opens.
behaviour('the page shows itself only when set up', async (check) => {
  const page = await open('?lang=de&track=cycloid,circle,incline&dt=0.001', {ready: false, before: () => {
    window.openingFrames = [];
    const look = () => {
      const shown = document.documentElement.classList.contains('opening') === false;
      const title = document.querySelector('h1')?.textContent ?? '';
      const dt = document.getElementById('dt')?.value ?? '';
      const top = document.getElementById('scenes')?.getBoundingClientRect().top ?? null;
      window.openingFrames.push({shown, title, dt, top});
      if (!window.cycloidLab?.paintedMs) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }});
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Emulation.setCPUThrottlingRate', {rate: 4});
  await page.reload();
  await page.waitForFunction(() => window.cycloidLab?.paintedMs != null, null, {timeout: 60000});
  const frames = await page.evaluate(() => window.openingFrames);
  const final = await page.evaluate(() => document.getElementById('scenes').getBoundingClientRect().top);
  const shown = frames.filter((frame) => frame.shown);
  const wrong = shown.filter((frame) => !/Zykloiden-Labor/.test(frame.title) || frame.dt !== '0,001' ||
                                        Math.abs(frame.top - final) > 0.5);
  await check(frames.length > shown.length && shown.length > 0 && wrong.length === 0,
              `${frames.length} frames as it opened, ${frames.length - shown.length} of them hidden; every ` +
                  `frame shown in German with the link's values and the final layout ` +
                  `(${wrong.map((frame) => JSON.stringify(frame)).join(', ') || 'all were'})`);
});

// The module is compiled by a worker while the page is read; where that worker cannot, the page
// compiles it itself, and its scenes, run and sweep work as ever.
behaviour('the module compiled by the page where its first worker fails', async (check) => {
  const page = await open('', {before: () => {
    const Real = window.Worker;
    let first = true;
    window.Worker = function Worker(url, options) {
      if (first) {
        first = false;
        url = URL.createObjectURL(new Blob(['onmessage = () => postMessage("no module here");']));
      }
      return new Real(url, options);
    };
  }});
  const early = await page.evaluate(() => globalThis.labModule.then(() => 'compiled', (e) => e.message));
  await check(early === 'no module here', `the first worker failed as it was made to (${early})`);
  await page.waitForFunction(() => window.cycloidLab.paintedMs !== null);
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() > 50);
  await page.locator('#sweep').click();
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null);
  await check(await page.locator('#sweep-charts .uplot').count() === 2 &&
                  await page.locator('#notice').isHidden(),
              'the page compiled the module itself: the run plays and the sweep is drawn');
});

// Every occurrence of a key is checked, an unknown key is named, a long value is cut as the
// tool cuts it, and a track comes once.
behaviour('every occurrence and every key of a link checked', async (check) => {
  const page = await open(`?dt=abc&dt=0.01&gravty=1&track=cycloid,cycloid&starts=${'7'.repeat(100000)}`);
  const notice = await page.locator('#notice').textContent();
  await check(notice.includes("The link's dt takes seconds with 0 < S < 60, not 'abc': its other value is used.") &&
                  notice.includes("The link's 'gravty' is no setting of the lab") &&
                  notice.includes("The link's track takes") && notice.length < 1000,
              `every occurrence and every key is checked, long values cut (${notice.slice(0, 400)})`);
  const q = await query(page);
  await check(q.dt === '0.01' && q.track === 'cycloid', `the link's good values stand (${JSON.stringify(q)})`);
  await page.context().close();
});

// A key or a value with a control character is refused in words, quoted so that each
// character shows, and its setting keeps its default (or its other value given); a link of
// tens of thousands of keys is read as far as the lab reads links, the rest named by their
// number and first key, in the page's language, also after a switch of the language.
behaviour('a control character in a link, and a link of 20,000 keys', async (check) => {
  const page = await open('?steps=5%00000&track%00zzz=circle&dt=0.01%0A&dt=0.02&speed=2%7F');
  const notice = await page.locator('#notice').textContent();
  await check(notice.includes("The link's steps, '5\\x00000', holds a control character: the default is used.") &&
                  notice.includes("A key of the link, 'track\\x00zzz', holds a control character: it is left out.") &&
                  notice.includes("The link's dt, '0.01\\n', holds a control character: its other value is used.") &&
                  notice.includes("The link's speed, '2\\x7F', holds a control character: that value is left out."),
              `a control character in a key or a value is refused, quoted (${notice})`);
  const q = await query(page);
  await check(q.steps === '18000' && q.track === 'cycloid' && q.dt === '0.02' && q.speed === '1',
              `their settings keep the defaults, or the other value given (${JSON.stringify(q)})`);
  await page.context().close();

  const keys = Array.from({length: 20000}, (_, i) => `k${i}=1`).join('&');
  const many = await open(`?steps=2000&${keys}&lang=de&dt=0.01`);
  const sentences = () => many.locator('#notice p').allTextContents();
  const said = await sentences();
  await check(said.length === 100 && said[0] === "The link's 'k0' is no setting of the lab: it is left out." &&
                  said.at(-1) === 'The link gives 20003 keys, more than the 100 the lab reads: the last ' +
                                  "19903, from 'k99' on, are left out." &&
                  await many.evaluate(() => document.documentElement.lang) === 'en' &&
                  await many.evaluate(() => document.getElementById('notice').offsetHeight <
                                            window.innerHeight / 3),
              `a link of 20,000 keys: the first 100 read, the rest named, all but the first few ` +
                  `folded (${said.length} sentences: ${said.at(-1)})`);
  const q2 = await query(many);
  await check(q2.steps === '2000' && q2.dt === '0.0005',
              `a setting among the keys read is taken, one beyond them is not (${JSON.stringify(q2)})`);
  await many.locator('#language').selectOption('de');
  const german = await sentences();
  await check(german.length === 100 && german.at(-1) === 'Der Link gibt 20003 Schlüssel an, mehr als ' +
                                                         "die 100, die das Labor liest: die letzten 19903, ab 'k99', bleiben unbeachtet.",
              `the notice says it in German after the switch (${german.at(-1)})`);
  await many.context().close();
});

// What a run, or a sweep, in which no ball gets to the lowest point says; the damping's words
// from the rate given, though its factor per step rounds to 1.
behaviour("no arrival in a run or a sweep; the damping's words from its rate", async (check) => {
  let page = await open('?dt=0.03&steps=20');
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() === 20);
  const said = await page.locator('#status').textContent();
  await check(said.includes('no ball reached the lowest point within 20 steps of 0.03 s'),
              `a run that ends before any arrival says so (${said})`);
  await page.context().close();
  page = await open('?gravity=0');
  await page.locator('#sweep').click();
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null);
  const sweepSaid = await page.locator('#status').textContent();
  await check(/No ball reached the lowest point in the sweep within .*: there is no gravity/.test(sweepSaid),
              `a sweep without an arrival says so (${sweepSaid})`);
  await page.context().close();
  page = await open('?dt=1e-300&damping-rate=0.335&steps=3');
  await page.locator('#sweep').click();
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null);
  const note = await page.locator('#sweep-note').textContent();
  await check(note.includes('damping 0.335 /s') && !note.includes('no damping'),
              `the damping's words come from its rate (${note})`);
  await page.context().close();
});

// The long work runs beside the page: a 100,000-step CSV, a sweep at a step of 1e-9 s and a
// GIF's encoding are the workers', and the page's own thread only hands the work over and
// saves what comes back, which the page counts (how long its tasks take depends on the machine's
// load, and is measured in bench/lab.mjs and bench/longtasks.mjs); a CSV can be cancelled.
const pageWork = (page) => page.evaluate(() => window.cycloidLab.pageWork());
behaviour('a 100,000-step CSV is made in the workers, and can be cancelled', async (check) => {
  const page = await open('?steps=100000&dt=0.001&damping=0.99');
  const [csv] = await downloads(page, () => page.locator('#download-csv').click());
  const work = await pageWork(page);
  await check(csv && fs.statSync(csv.file).size > 40e6 && work.calls === 0,
              `a 100,000-step CSV (${csv && fs.statSync(csv.file).size} bytes) is made in the ` +
                  `workers (the page's own thread ran ${work.calls} of its long work's calls)`);
  // Pressed while it runs (a CSV takes well under a second here, so both presses come from the
  // page's own script in one go, with Cancel offered in between).
  const offered = await page.evaluate(() => {
    document.getElementById('download-csv').click();
    const shown = !document.getElementById('cancel').hidden;
    document.getElementById('cancel').click();
    return shown;
  });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('cancelled'));
  await check(offered && await page.locator('#cancel').isHidden(), 'a CSV under way can be cancelled');
  await page.context().close();
});
behaviour('a sweep at a step of 1e-9 s is made in the workers', async (check) => {
  const page = await open('?track=cycloid,circle,incline&dt=1e-9&damping-rate=0');
  await page.locator('#sweep').click();
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null, null, {timeout: 60000});
  const work = await pageWork(page);
  await check(work.calls === 0,
              `a sweep at a step of 1e-9 s is made in the workers (the page's own thread ran ${
                  work.calls} of its long work's calls)`);
  await page.context().close();
});
behaviour("a GIF's frames are encoded in a worker", async (check) => {
  const page = await open('?track=cycloid,circle,incline&steps=600');
  const [gif] = await downloads(page, () => page.locator('#download-gif').click());
  const frames = gif ? gifFrames(fs.readFileSync(gif.file)).frames : 0;
  const handed = (await pageWork(page)).gifFrames;
  await check(gif && frames > 0 && handed === frames,
              `a GIF of three tracks is encoded in a worker (${handed} frames handed over, ${frames} ` +
                  'in the file)');
  await page.context().close();
});

// A ball that left its track cannot be taken: pressing a resting ball changes nothing.
// A double click is one press: Play starts the run and leaves it playing, Download PNG saves one
// picture.
behaviour('a double click is one press', async (check) => {
  const page = await open('?steps=3000');
  await page.locator('#play').dblclick();
  await page.waitForTimeout(500);
  await check(await page.evaluate(() => window.cycloidLab.playing()) &&
                  await page.locator('#play').textContent() === 'Pause',
              'a double click on Play plays the run');
  await page.locator('#play').click();
  let pictures = 0;
  page.on('download', () => ++pictures);
  await page.locator('#download-png').dblclick();
  // A second picture would follow the first within moments, however busy the machine.
  const said = await page.waitForFunction(
      () => document.getElementById('status').innerText === 'Saved the picture of the page.', null,
      {timeout: 60000}).then(() => true, () => false);
  await page.waitForTimeout(2000);
  await check(pictures === 1 && said,
              `a double click on Download PNG saves one picture, and says so (${pictures})`);
});

behaviour('a ball that left its track cannot be taken', async (check) => {
  const page = await open('?dt=0.03&damping=0.99&steps=250');
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() === 250, null, {timeout: 30000});
  const before = (await query(page)).starts;
  const box = await page.locator('#scenes canvas:not(.ball-numbers)').boundingBox();
  const g = await page.evaluate(() => window.cycloidLab.geometry);
  const red = (await page.evaluate(() => window.cycloidLab.balls(0)))[1];
  const scale = box.width / g.ClientWidth;
  await page.mouse.move(box.x + scale * (g.OriginX + g.Scale * red.x),
                        box.y + scale * (g.OriginY + g.Scale * red.y));
  await page.mouse.down();
  await page.mouse.up();
  await check(red.y > 7 && (await query(page)).starts === before && await page.locator('#notice').isHidden(),
              `a resting ball off its track stays where it is (at depth ${red.y}; starts ${before})`);
  await page.context().close();
});

// A link's own damping factor, and a ball dragged along its track while paused.
behaviour("a link's own damping factor, and a ball dragged along its track", async (check) => {
  const page = await open('?damping=0.95');
  await check(await page.locator('#damping option:checked').textContent() === '0.95 per step',
              'a damping factor of the link\'s own is among the choices');
  const box = await page.locator('#scenes canvas:not(.ball-numbers)').boundingBox();
  const g = await page.evaluate(() => window.cycloidLab.geometry);
  const scale = box.width / g.ClientWidth;
  // The yellow ball at depth 6.5 on the cycloid, to depth 3 or so.
  const at = (x, y) => [box.x + scale * (g.OriginX + g.Scale * x),
                        box.y + scale * (g.OriginY + g.Scale * y)];
  const theta = 2 * Math.acos(Math.sqrt(1 - 6.5 / 7));
  await page.mouse.move(...at(3.5 * (theta - Math.sin(theta)), 6.5));
  await page.mouse.down();
  const target = 2 * Math.acos(Math.sqrt(1 - 3 / 7));
  await page.mouse.move(...at(3.5 * (target - Math.sin(target)), 3), {steps: 5});
  await page.mouse.up();
  const starts = (await query(page)).starts.split(',').map(Number);
  await check(Math.abs(starts[3] - 3) < 0.1 && starts.slice(0, 3).join() === '0,3,5.2',
              `dragging the yellow ball sets Start depth 4 (${starts})`);
  await page.context().close();
});

// In a swing the arch's far half is track too: a ball dropped there at a depth starts at that
// depth, and a ball paused there can be taken.
behaviour("in a swing the arch's far half is track too", async (check) => {
  const page = await open('?swing=1&dt=0.01&steps=2000&speed=2');
  const box = await page.locator('#scenes canvas:not(.ball-numbers)').boundingBox();
  // The centre line from depth 0 to 7 in 140 steps, each depth's point on the near half then
  // its mirror image on the far half, in CSS pixels of the canvas.
  const drawn = (await page.evaluate(() => window.cycloidLab.drawn()))[0];
  const at = ([x, y]) => [box.x + x, box.y + y];
  const lowest = drawn.track[2 * 140][0];
  const yellow = drawn.balls[3];
  await page.mouse.move(box.x + yellow.x, box.y + yellow.y);
  await page.mouse.down();
  const far = drawn.track[2 * 60 + 1];  // depth 3 on the far half
  await page.mouse.move(...at(far), {steps: 5});
  await page.mouse.up();
  const starts = (await query(page)).starts.split(',').map(Number);
  await check(far[0] > lowest + 50 && Math.abs(starts[3] - 3) < 0.1 &&
                  starts.slice(0, 3).join() === '0,3,5.2',
              `dropped on the far half at depth 3, the yellow ball starts at 3 m (${starts})`);

  // About 3 s into the run (1.5 s at twice the speed): past the lowest point, which the
  // cycloid's balls reach after 1.88 s from any depth, and short of the far end (twice that).
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() >= 300, null, {timeout: 30000});
  await page.locator('#play').click();
  // Where the scene is now, the page having changed since.
  const now = await page.locator('#scenes canvas:not(.ball-numbers)').boundingBox();
  const paused = (await page.evaluate(() => window.cycloidLab.drawn()))[0];
  const red = paused.balls[1];
  await page.mouse.move(now.x + red.x, now.y + red.y);
  await page.mouse.down();
  const near = paused.track[2 * 40];  // depth 2 on the near half
  await page.mouse.move(now.x + near[0], now.y + near[1], {steps: 5});
  await page.mouse.up();
  const moved = (await query(page)).starts.split(',').map(Number);
  await check(red.x > paused.track[2 * 140][0] && Math.abs(moved[1] - 2) < 0.1,
              `a ball paused on the far half is taken and dropped at depth 2 (${moved}; it was at ` +
                  `${(red.x - paused.track[2 * 140][0]).toFixed(0)} px past the lowest point)`);
  await page.context().close();
});

// The same with a finger, on a phone.
behaviour('a ball dragged by a finger, on a phone', async (check) => {
  const page = await open('', {device: {viewport: {width: 390, height: 844}, isMobile: true,
                                        hasTouch: true}});
  await page.locator('#scenes canvas:not(.ball-numbers)').scrollIntoViewIfNeeded();
  const box = await page.locator('#scenes canvas:not(.ball-numbers)').boundingBox();
  const g = await page.evaluate(() => window.cycloidLab.geometry);
  const scale = box.width / g.ClientWidth;
  const at = (x, y) => ({x: box.x + scale * (g.OriginX + g.Scale * x),
                         y: box.y + scale * (g.OriginY + g.Scale * y)});
  const along = (depth) => {
    const theta = 2 * Math.acos(Math.sqrt(1 - depth / 7));
    return at(3.5 * (theta - Math.sin(theta)), depth);
  };
  const touch = await page.context().newCDPSession(page);
  const send = (type, points) => touch.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  await send('touchStart', [along(6.5)]);
  for (const depth of [6, 5, 4, 3]) await send('touchMove', [along(depth)]);
  await send('touchEnd', []);
  const starts = (await query(page)).starts.split(',').map(Number);
  await check(Math.abs(starts[3] - 3) < 0.15 && starts.slice(0, 3).join() === '0,3,5.2',
              `dragging the yellow ball by touch sets Start depth 4 (${starts})`);
  await page.context().close();
});

// The sweep at its own fine step whatever the run's, the run's damping as a rate; the run's
// charts over the descent, or over the whole run.
behaviour("the sweep's own fine step, and the span of the run's charts", async (check) => {
  const page = await open('');
  await page.locator('#sweep').click();
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null, null, {timeout: 30000});
  const note = await page.locator('#sweep-note').textContent();
  await check(/--damping-rate 0\.335\d* --gravity 9\.81 --dt 0\.0005 --steps 20000\b/.test(note),
              `the default sweep is made at dt 0.0005 s (${note})`);
  const across = () => page.evaluate(() => {
    const chart = document.querySelector('#run-charts .u-wrap');
    return chart ? window.cycloidLab.runAcross() : null;
  });
  const descent = await across();
  await page.locator('#whole-run').check();
  const whole = await across();
  await check(descent[1] > 2.2 && descent[1] < 3 && whole[1] === 9,
              `the run's chart spans the descent (${descent}), or the whole run (${whole})`);
  await page.context().close();
});

// The lab's defaults show the physics: a step so fine that the stopwatch has nothing to say of
// it, the undamped cycloid's four arrivals reading the same, and the default swing's latest
// half-periods on the cycloid within 0.2 % of the theory's.
for (const [link, what] of [['?damping-rate=0&speed=2', 'arrivals'], ['?swing=1&speed=2', 'swing']]) {
  behaviour(`the lab's defaults show the physics: ${what}`, async (check) => {
    const page = await open(link);
    await page.waitForFunction(() => window.cycloidLab.stepChecked(), null, {timeout: 30000});
    const quiet = await page.locator('#step-note').isHidden();
    await page.locator('#play').click();
    await page.waitForFunction(() => window.cycloidLab.stepCount() === 18000, null, {timeout: 30000});
    if (what === 'arrivals') {
      const arrivals = await page.locator('#stopwatch tbody tr:not(.spread, .track) td:nth-child(3)')
          .allTextContents();
      await check(quiet && arrivals.length === 4 && arrivals.every((t) => t === arrivals[0] && / s$/.test(t)),
                  `at the defaults without damping the cycloid's arrivals agree (${arrivals.join(', ')}), ` +
                      'and the step is not named');
    } else {
      const said = await page.locator('#stopwatch .spread td').textContent();
      const halves = [...said.matchAll(/(\d\.\d{3}) s \((\d\.\d{3}) s; (\d+)×\)/g)];
      await check(quiet && halves.length === 4 && halves.every(([, time, theory]) =>
                      Math.abs(Number(time) / Number(theory) - 1) < 0.002),
                  `the default swing's half-periods on the cycloid agree with the theory's (${said})`);
    }
    await page.context().close();
  });
}

// Predict first: with Theory hidden (the default) no figure of the theory is in the page's text
// or its screen reader's labels before the moment it describes (a ball's until it arrived, the
// fastest path until every track's top ball is down, the step's error in figures until every
// ball is), and all of them after it; theory=shown shows them from the start.
behaviour("predict first: the theory's figures only once they are due", async (check) => {
  const link = '?track=cycloid,circle,incline&dt=0.03&damping=0.99&steps=300&speed=2';
  const said = (page) => page.evaluate(() => [document.body.innerText,
      ...[...document.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label'))]
      .join('\n'));
  const noted = (page) => page.waitForFunction(() => window.cycloidLab.stepChecked() &&
                                                    document.getElementById('run-charts').children.length === 3);
  // The theory's figures as the page shows them from the start: each ball's time, the fastest
  // path's and the step's error.
  const shown = await open(`${link}&theory=shown`);
  await noted(shown);
  const figures = await shown.evaluate(() => {
    const balls = [...document.querySelectorAll('#stopwatch tbody tr:not(.spread, .track)')]
        .map((row) => row.cells[3].textContent.replace(' s', ''));
    return {balls, all: [...balls, document.getElementById('step-note').textContent
        .match(/\d+\.\d %/)?.[0]]};
  });
  const shownText = await said(shown);
  await check(figures.all.every((figure) => figure && shownText.includes(figure)) &&
              (await query(shown)).theory === 'shown' &&
              await shown.locator('#theory').inputValue() === 'shown',
              `theory=shown shows every figure from the start (${figures.all.join(', ')})`);
  await shown.context().close();

  const page = await open(link, {hold: true});
  await noted(page);
  const unseen = (text) => figures.all.filter((figure) => text.includes(figure));
  const atStart = unseen(await said(page));
  await check(atStart.length === 0 && !('theory' in await query(page)),
              `with Theory hidden no theory figure is in the page's text before the arrivals (${
                  atStart.join(', ') || 'none'})`);
  // Held where the cycloid's balls arrived together: each ball's theory beside its arrival,
  // none beside a ball still on its way.
  await page.locator('#play').click();
  await page.waitForFunction(() => document.getElementById('play').textContent === 'Play' &&
                                   window.cycloidLab.stepCount() > 0, null, {timeout: 30000});
  const held = await page.evaluate(() => {
    const rows = [...document.querySelectorAll('#stopwatch tbody tr:not(.spread, .track)')];
    const charts = [...document.querySelectorAll('#run-charts [role="img"]')]
        .map((chart) => chart.getAttribute('aria-label'));
    return {rows: rows.map((row, i) => ({arrived: row.cells[2].textContent !== '—',
                                         theory: row.cells[3].textContent !== '?',
                                         labelled: charts[Math.floor(i / 4)]
                                             .split('; ')[i % 4].includes('by the theory')})),
            fastest: !document.getElementById('fastest').hidden,
            note: document.getElementById('step-note').textContent};
  });
  const arrived = held.rows.filter((row) => row.arrived).length;
  await check(arrived >= 4 && arrived < 12 &&
                  held.rows.every((row) => row.theory === row.arrived && row.labelled === row.arrived) &&
                  !held.fastest && !held.note.includes('%'),
              `at the cycloid's common arrival the theory stands beside the ${arrived} balls arrived ` +
                  'alone, the fastest path and the step\'s figure still kept');
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() === 300, null, {timeout: 30000});
  const atEnd = unseen(await said(page));
  await check(atEnd.length === figures.all.length && await page.locator('#fastest').isVisible(),
              `after the arrivals every theory figure is there (${atEnd.join(', ')})`);
  await page.context().close();
});

// The class's prediction, before Play: said beside the result once the balls have arrived,
// right or wrong, in either language; a bad theory value in a link is named.
for (const [link, choice, expected] of [
  ['?speed=2&theory=maybe', 'together',
   'Your prediction: together. On the cycloid the balls arrived together: right.'],
  ['?lang=de&speed=2', '0',
   'Eure Vorhersage: 1 marineblau. Auf der Bahn Zykloide kamen die Kugeln gleichzeitig an: falsch.'],
  ['?track=cycloid,circle,incline&dt=0.03&damping=0.99&steps=300&speed=2', '3',
   'Your prediction: 4 yellow. On the cycloid the balls arrived together: wrong. On the circle ' +
   'ball 4 yellow arrived first: right. On the incline ball 4 yellow arrived first: right.'],
]) {
  behaviour(`the class's prediction, ${link}`, async (check) => {
    const page = await open(link);
    await page.locator(`input[name="prediction"][value="${choice}"]`).check();
    const before = await page.locator('#prediction-result').isHidden();
    await page.locator('#play').click();
    await page.waitForFunction(() => !document.getElementById('prediction-result').hidden, null,
                               {timeout: 30000});
    const result = await page.locator('#prediction-result').textContent();
    const notice = await page.locator('#notice').textContent();
    await check(before && result === expected &&
                    (!link.includes('maybe') ||
                     notice.includes("The link's theory takes hidden, shown, not 'maybe': the default is used.")),
                `the prediction is said once the balls arrived (${result}${link.includes('maybe')
                    ? `; ${notice}` : ''})`);
    await page.context().close();
  });
}

// Pause at the bottom: the playback holds where the cycloid's balls arrive together (not at the
// incline's first arrival), and Play goes on from there; with one track, at its first arrival.
behaviour('Pause at the bottom', async (check) => {
  const page = await open('?track=cycloid,circle,incline&dt=0.03&damping=0.99&steps=300&speed=2',
                          {hold: true});
  await page.locator('#play').click();
  await page.waitForFunction(() => document.getElementById('play').textContent === 'Play' &&
                                   window.cycloidLab.stepCount() > 0, null, {timeout: 30000});
  const held = [await stepCount(page), await page.locator('#status').textContent()];
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() === 300, null, {timeout: 30000});
  await check(held[0] === 70 && held[1].includes('2.10 s'),
              `the playback pauses at the cycloid's common arrival and goes on (${held.join('; ')})`);
  await page.context().close();
  const one = await open('?track=incline&dt=0.03&damping=0.99&steps=300&speed=2', {hold: true});
  await one.locator('#play').click();
  await one.waitForFunction(() => document.getElementById('play').textContent === 'Play' &&
                                  window.cycloidLab.stepCount() > 0, null, {timeout: 30000});
  await check(await stepCount(one) === 19, `with one track it pauses at the first arrival (${
            await stepCount(one)})`);
  await one.context().close();
  // The cycloid alone, at the lab's defaults: held once all four balls are down, whose arrivals
  // the stopwatch then shows, each the same to the millisecond.
  const cycloid = await open('', {hold: true});
  await cycloid.locator('#play').click();
  await cycloid.waitForFunction(() => document.getElementById('play').textContent === 'Play' &&
                                      window.cycloidLab.stepCount() > 0, null, {timeout: 30000});
  const arrivals = await cycloid.locator('#stopwatch tbody tr:not(.spread, .track) td:nth-child(3)')
      .allTextContents();
  await check(arrivals.length === 4 && arrivals.every((t) => t === arrivals[0] && / s$/.test(t)),
              `the cycloid alone pauses once its four balls are down (${arrivals.join(', ')})`);
  await cycloid.context().close();
});

// What the status says of the run, or of a field's refused text, holds until the run starts over;
// a refusal goes with a language switch, which shows the field's value in use again.
behaviour('the status says what is so now', async (check) => {
  const page = await open('?dt=0.01&steps=20');
  const said = () => page.locator('#status').textContent();
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() === 20, null, {timeout: 30000});
  const done = await said();
  await page.locator('#restart').click();
  await check(/steps are done/.test(done) && await said() === '',
              `"done" is taken back by Restart (${done})`);
  await typeInto(page, 'Gravity', 'xyz');
  const refused = await said();
  await page.locator('#language').selectOption('de');
  const switched = await said();
  await page.locator('#language').selectOption('en');
  await typeInto(page, 'Gravity', 'xyz');
  await page.locator('#track').selectOption('circle');
  await check(refused.includes('xyz') && switched === '' && await said() === '',
              `a refusal goes with a language switch and with a new set-up (${refused} Then: "${switched}", "${await said()}")`);
  await page.context().close();
  const none = await open('?steps=0');
  await none.locator('#play').click();
  await check(/has no steps/.test(await none.locator('#status').textContent()) &&
                  await none.locator('#play').textContent() === 'Play',
              'Play with no steps says so');
  await none.context().close();
});

// The energy bars: at the release all potential, g (7 m − depth), and no kinetic; as the run
// plays damping takes from the total (and without damping the cycloid's balls keep nearly all
// of theirs until they leave the track); every ball's bar is drawn in its colour.
for (const damping of ['0.99', '1']) {
  behaviour(`the energy bars with damping ${damping}`, async (check) => {
    const page = await open(`?track=cycloid,circle,incline&damping=${damping}&dt=0.03&steps=300`);
    const released = await page.evaluate(() => window.cycloidLab.energies());
    for (let i = 0; i < 40; ++i) await page.locator('#step').click();
    const later = await page.evaluate(() => window.cycloidLab.energies());
    const colours = await page.evaluate(() => {
      const canvas = document.getElementById('energy');
      const {data} = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      const found = new Set();
      for (let i = 0; i < data.length; i += 4) found.add(`${data[i]},${data[i + 1]},${data[i + 2]}`);
      return ['0,0,128', '255,0,0', '0,128,0', '255,255,0'].filter((c) => found.has(c)).length;
    });
    await page.context().close();
    const starts = [0, 3, 5.2, 6.5];
    const atRelease = released.length === 12 && released.every(([kinetic, potential], i) =>
      kinetic === 0 && Math.abs(potential - 9.81 * (7 - starts[i % 4])) < 1e-9);
    const total = ([kinetic, potential]) => kinetic + potential;
    // The cycloid's balls are all on their track after 40 steps (1.2 s).
    const cycloid = later.slice(0, 4).map((e, i) => total(e) / total(released[i]) - 1);
    // (The step itself takes a little: under 5 % without damping, against 15 % and more with.)
    const kept = damping === '1' ? cycloid.every((d) => Math.abs(d) < 0.05)
                                 : cycloid.every((d) => d < -0.15);
    await check(atRelease && kept && later.every(([kinetic]) => kinetic > 0) && colours === 4,
                `with damping ${damping} the energy bars start all potential and ${damping === '1'
                    ? 'keep' : 'lose'} the cycloid's totals (${cycloid.map((d) => d.toFixed(3))}; ${
                    colours} colours drawn)`);
  });
}

// A swing of long steps without damping stays within each ball's energy at its release: the
// most any ball has is g times the track's 7 m.
behaviour("a swing of long steps keeps every ball within its release's energy", async (check) => {
  const page = await open('?track=cycloid,circle,incline&swing=1&dt=1&damping=1&steps=2000');
  const most = await page.evaluate(() => {
    let highest = 0;
    for (let i = 0; i < 200; ++i) {
      document.getElementById('step').click();
      for (const [kinetic, potential] of window.cycloidLab.energies()) {
        highest = Math.max(highest, kinetic + potential);
      }
    }
    return {highest, steps: window.cycloidLab.stepCount()};
  });
  await check(most.steps === 200 && most.highest <= 9.81 * 7 * (1 + 1e-9),
              `the swing at dt 1 s keeps every ball within its release's energy (at most ${
                  most.highest.toFixed(2)} J/kg in ${most.steps} steps, g · 7 m = 68.67)`);
  await page.context().close();
});

// Swing on the whole arch: the balls pass the lowest point again and again, the stopwatch gives
// each ball's latest time between passes beside the theory's (the cycloid's the same for all),
// the link carries swing=1, and the CSV is the tool's --swing trace.
behaviour('the swing on the whole arch', async (check) => {
  const page = await open('?track=cycloid&swing=1&damping-rate=0.2&dt=0.005&steps=3000&speed=2');
  await check(await page.locator('#swing').isChecked() && (await query(page)).swing === '1',
              'a link with swing=1 sets the swing up and keeps it');
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() === 3000, null, {timeout: 60000});
  const said = await page.locator('#stopwatch .spread td').textContent();
  const halves = [...said.matchAll(/(\d\.\d{3}) s \((\d\.\d{3}) s; (\d+)×\)/g)]
      .map(([, time, theory, passes]) => [Number(time), Number(theory), Number(passes)]);
  await check(halves.length === 4 && halves.every(([time, theory, passes]) =>
                  Math.abs(time / theory - 1) < 0.01 && Math.abs(theory - 3.780) < 0.001 && passes >= 3),
              `the stopwatch gives each ball's time between passes against the theory (${said})`);
  const [csv] = await downloads(page, () => page.locator('#download-csv').click());
  const args = ['--track', 'cycloid', '--starts', '0,3,5.2,6.5', '--damping-rate', '0.2',
                '--gravity', '9.81', '--dt', '0.005', '--steps', '3000', '--swing'];
  const difference = sameCsv(fs.readFileSync(csv.file, 'utf8'), native(args));
  await check(difference === '', `the swing's CSV is cycloid-trace ${args.join(' ')}'s ${difference}`);
  await page.locator('#swing').uncheck();
  await check(!('swing' in await query(page)), 'unticking the swing takes it out of the link');
  await page.context().close();
  const bad = await open('?swing=yes');
  await check((await bad.locator('#notice').textContent()).includes("The link's swing takes 0, 1, not 'yes'"),
              `a bad swing value is named (${await bad.locator('#notice').textContent()})`);
  await bad.context().close();
});

// The incline's swing: each ball's latest time between passes and the theory's are those of
// the tool's summary, as the run ends; again after a restart (the theory worked out before is
// kept), and after a start changed (which brings that start's own).
behaviour("the incline's swing against the tool's summary", async (check) => {
  const page = await open('?track=incline&swing=1&damping-rate=0.2&dt=0.005&steps=1500&speed=2' +
                          '&theory=shown');
  // Each ball's last listed interval in the tool's summary: [simulated, theory, passes].
  const tool = (starts) => {
    const rows = native(['--swing', '--summary', '--track', 'incline', '--starts', starts,
                         '--damping-rate', '0.2', '--gravity', '9.81', '--dt', '0.005',
                         '--steps', '1500']).split('\n').map((line) => line.trim().split(/\s+/));
    return [0, 1, 2, 3].map((b) => {
      // "4 yellow  9  7.1200  7.7471  -8.095 %  0.5950  0.7274  -18.203 %"
      const last = rows.filter((row) => row[0] === String(b + 1) && row.length === 11).at(-1);
      return [Number(last[7]), Number(last[8]), Number(last[2])];
    });
  };
  // The stopwatch's, once the run has played to its end.
  const played = async () => {
    await page.locator('#play').click();
    await page.waitForFunction(() => window.cycloidLab.stepCount() === 1500 &&
                                     !window.cycloidLab.playing(), null, {timeout: 60000});
    const said = await page.locator('#stopwatch .spread td').textContent();
    return {said, halves: [...said.matchAll(/(\d\.\d{3}) s \((\d\.\d{3}) s; (\d+)×\)/g)]
        .map(([, time, theory, passes]) => [Number(time), Number(theory), Number(passes)])};
  };
  // The stopwatch rounds to the millisecond, the summary to a tenth of one.
  const agree = (shown, listed) => shown.length === 4 && shown.every((half, b) =>
      half[2] === listed[b][2] && [0, 1].every((i) => Math.abs(half[i] - listed[b][i]) < 6e-4));
  const first = await played();
  const expected = tool('0,3,5.2,6.5');
  await check(agree(first.halves, expected),
              `the incline's swing gives the tool's half-periods and theory (${first.said}; the tool's ` +
                  `${JSON.stringify(expected)})`);
  await page.locator('#restart').click();
  const again = await played();
  await check(again.said === first.said, `after a restart the same (${again.said})`);
  await page.locator('#start1').fill('2');
  await page.locator('#start1').press('Tab');
  const moved = await played();
  const movedExpected = tool('2,3,5.2,6.5');
  await check(agree(moved.halves, movedExpected) && moved.halves[0][1] !== first.halves[0][1],
              `a start changed brings its own theory (${moved.said}; the tool's ${
                  JSON.stringify(movedExpected)})`);
  await page.context().close();
});

// Each track's spread of arrivals, the differences from the theory named as the step's error
// as soon as the set-up is made, and Finer step re-running the set-up at the step the tool's
// summary names.
behaviour("each track's spread, the step's error and Finer step", async (check) => {
  const page = await open('?track=cycloid,circle,incline&dt=0.03&damping=0.99&steps=100&speed=2');
  // The step's error is worked out beside the page, before the run.
  await page.waitForFunction(() => !document.getElementById('step-note').hidden, null,
                             {timeout: 30000});
  const before = [await stepCount(page), await page.locator('#step-note').textContent()];
  await check(before[0] === 0 && before[1].startsWith('At dt = 0.03 s the step\'s error will put the ' +
                                                      'arrivals noticeably off the theory'),
              `the step's error is named before the run, its figure kept until the arrivals (${
                  before.join(': ')})`);
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() === 100, null, {timeout: 30000});
  const spreads = await page.evaluate(() => [...document.querySelectorAll('#stopwatch .spread td')]
      .map((cell) => cell.textContent));
  await check(spreads.map((text) => text.split(';')[0]).join() === ['0.000', '0.180', '1.920'].map(
                  (s) => `spread of the arrivals: ${s} s`).join() &&
              (await page.locator('#step-note').textContent()).startsWith(
                  'At dt = 0.03 s the step\'s error puts the arrivals up to 7.3 % off the theory'),
              `each track's spread and the step's error are shown (${spreads.join('; ')})`);
  await check(spreads[1].endsWith('as a pendulum: released 60°, 44°, 29° and 15° from the lowest point'),
              `the circle's starts read as a pendulum's angles (${spreads[1]})`);
  const fastest = await page.locator('#fastest').textContent();
  await check(fastest === 'From 0 m the cycloid is the fastest path to the lowest point: 2.161 s; ' +
                          'the circle 2.331 s, the incline 2.539 s.', `the fastest path is named (${fastest})`);
  await page.locator('#finer-step').click();
  const finer = await query(page);
  await page.locator('#play').click();
  await page.waitForFunction(() => window.cycloidLab.stepCount() === 6000, null, {timeout: 30000});
  const differences = await page.evaluate(() => [...document.querySelectorAll('#stopwatch tr')]
      .filter((row) => row.cells.length === 5 && row.cells[2].textContent.endsWith(' s'))
      .map((row) => Number(row.cells[2].textContent.split(' ')[0]) /
                    Number(row.cells[3].textContent.split(' ')[0]) - 1));
  await check(finer.dt === '0.0005' && finer['damping-rate'] === '0.335011' && finer.steps === '6000' &&
              differences.length === 12 && differences.every((d) => Math.abs(d) < 0.002) &&
              await page.locator('#step-note').isHidden(),
              `Finer step re-runs at the summary's step, every arrival within 0.2 % (${
                  JSON.stringify(finer)}; ${differences.map((d) => d.toFixed(4))})`);
  await page.context().close();
});

// German and English: every text of the page in the language chosen, its numbers with the
// language's decimal mark; a link's lang overrides the browser's language, and the Language
// control switches the whole page.
behaviour('German and English', async (check) => {
  // Everything the page says of a bad link, a set-up on three tracks, its run and its sweep,
  // as it reads and as a screen reader is told.
  const said = async (page) => {
    await page.locator('#sweep').click();
    await page.waitForFunction(() => window.cycloidLab.sweepMs !== null, null, {timeout: 30000});
    await page.locator('#play').click();
    await page.waitForFunction(() => window.cycloidLab.stepCount() === 100, null, {timeout: 30000});
    // The clock is a picture: its reading as drawn.
    return page.evaluate(() => [document.title, document.body.innerText, window.cycloidLab.clock(),
                                ...[...document.querySelectorAll('[aria-label]')].map(
                                    (e) => e.getAttribute('aria-label'))].join('\n'));
  };
  const wordsOf = (text) => new Set(text.match(/\p{L}{2,}/gu));
  const link = '?track=cycloid,circle,incline&dt=0.03&damping=0.99&steps=100&gravity=abc&speed=7';
  const english = await open(link);
  const englishText = await said(english);
  const german = await open(`${link}&lang=fr&lang=de`);
  const germanText = await said(german);
  // A word both pages show is an English word left untranslated, unless it is one of the
  // tool's names (in commands and link keys), a file type, a language's own name or a word
  // both languages share.
  const shared = new Set(['cycloid', 'trace', 'track', 'circle', 'incline', 'sweep', 'damping',
                          'gravity', 'dt', 'steps', 'speed', 'lang', 'de', 'en', 'abc', 'CSV',
                          'rate',
                          'fr', 'PNG', 'GIF', 'English', 'Deutsch', 'Start', 'Pause', 'Amplitude',
                          'Link', 'in', 'ms', 'kg']);
  const germanWords = wordsOf(germanText);
  const untranslated = [...wordsOf(englishText)].filter((w) => germanWords.has(w) && !shared.has(w));
  await check(untranslated.length === 0 && germanWords.has('Abspielen') && germanWords.has('Zykloide'),
              `?lang=de shows no English text (untranslated: ${untranslated.join(' ') || 'none'})`);
  await check(/\d,\d{3} s/.test(await german.locator('#stopwatch').innerText()) &&
              /t = 3,00 s/.test(germanText) && /0,1; 0,25; 0,5; 1; 2/.test(germanText) &&
              /\d\.\d{3} s/.test(await english.locator('#stopwatch').innerText()),
              'German numbers have a decimal comma, English a point');
  await check(/lang im Link nimmt en; de, nicht 'fr': sein anderer Wert gilt/.test(germanText) &&
              (await query(german)).lang === 'de' && (await query(english)).lang === undefined &&
              await german.evaluate(() => document.documentElement.lang) === 'de',
              'the link\'s lang is checked, kept in the link and sets the document\'s language');
  // Switched to English, the German page says what the English one does.
  await german.locator('#language').selectOption('en');
  const switched = wordsOf(await german.evaluate(() => [document.body.innerText,
      ...[...document.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label'))]
      .join('\n')));
  const englishWords = wordsOf(englishText);
  const stillGerman = [...switched].filter((w) => germanWords.has(w) && !englishWords.has(w) &&
                                                  !shared.has(w));
  await check(stillGerman.length === 0 && (await query(german)).lang === 'en' &&
              await german.locator('#play').textContent() === 'Play',
              `the Language control switches every text (still German: ${stillGerman.join(' ') || 'none'})`);
  await english.context().close();
  await german.context().close();
  // Without a lang in the link the browser's language chooses.
  const browserGerman = await open('', {device: {locale: 'de-DE'}});
  await check(await browserGerman.locator('#play').textContent() === 'Abspielen' &&
              await browserGerman.locator('#language').inputValue() === 'de',
              'a German browser gets the German lab');
  // A name every object carries is no language: the German browser's language is used instead.
  for (const value of ['toString', '__proto__', 'constructor']) {
    const page = await open(`?lang=${value}`, {device: {locale: 'de-DE'}});
    const text = await page.locator('body').innerText();
    await check(await page.locator('#play').textContent() === 'Abspielen' &&
                text.includes(`lang im Link nimmt en; de, nicht '${value}': die Sprache des Browsers gilt.`),
                `?lang=${value} is refused with a notice and the browser's language is used`);
    await page.context().close();
  }
  await browserGerman.context().close();
});

// Throughout, in every behaviour's pages: no error said on the console and nothing asked of the
// network.
behaviour('no console errors and no network requests', async (check) => {
  await check(problems.length === 0, `no console errors (${problems.join(' | ')})`);
  await check(requests.length === 0, `no network requests (${requests.join(' ')})`);
});
