// Drives lab.html's long tasks in the system's Chromium, the way a class presses buttons: every
// pair of tasks pressed one while the other runs, each pressed twice, each with the set-up and
// the language changed while it runs, and each cancelled. Every file saved must be the tool's
// output for the set-up it names, every press that cannot run must be refused, and the page must
// be ready for the next task once one ends. Each scenario is a named test (node:test) in a page
// of its own: a failure or a throw in one leaves the others to run.
//   node --test-reporter=./reporter.mjs tasks_test.mjs LAB.html CYCLOID_TRACE
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after} from 'node:test';
import {pathToFileURL} from 'node:url';

import {behaviours, launchChromium} from './harness.mjs';
import {gifFrames, sameCsv} from './labfiles.mjs';

const [labFile, traceTool] = process.argv.slice(2);
if (!labFile || !traceTool) {
  console.error('usage: node tasks_test.mjs LAB.html CYCLOID_TRACE');
  process.exit(2);
}
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cycloid-tasks-'));
const pageUrl = pathToFileURL(path.resolve(labFile)).href;
const native = (args) => execFileSync(traceTool, args, {encoding: 'utf8', maxBuffer: 1 << 28});

// The tasks by their buttons, and the files each saves for three tracks.
const Tracks = ['cycloid', 'circle', 'incline'];
const Tasks = {
  sweep: {button: 'sweep', files: [], said: /^(The sweep|No ball)/},
  csv: {button: 'download-csv', files: Tracks.map((t) => `cycloid-lab-${t}.csv`), said: /^Saved the trace/},
  sheet: {button: 'download-sheet', files: Tracks.map((t) => `cycloid-lab-${t}-en.csv`),
          said: /^Saved the table/},
  sweepCsv: {button: 'download-sweep', files: ['cycloid-lab-all-sweep.csv'], said: /^Saved the sweep/},
  gif: {button: 'download-gif', files: ['cycloid-lab-all.gif'], said: /^Saved the GIF/},
};

const browser = await launchChromium();
after(async () => {
  await browser.close();
  fs.rmSync(folder, {recursive: true, force: true});
});
const problems = [];
// The scenarios, one after another, each in a page of its own (`page`, the files it saved in
// `saved`), closed once it ends however it ended.
let page = null, saved = [], downloaded = 0;
const each = behaviours(async () => {
  for (const context of browser.contexts()) await context.close();
});
const behaviour = (name, body) => each(name, async (check, t) => {
  const context = await browser.newContext({viewport: {width: 1366, height: 768},
                                            acceptDownloads: true});
  page = await context.newPage();
  saved = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`${name}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`${name}: ${error.message}`));
  page.on('download', async (download) => {
    const file = path.join(folder, `${downloaded++}-${download.suggestedFilename()}`);
    const done = download.saveAs(file).then(() => file);
    // A file still on its way as the scenario's page closes is no one's.
    done.catch(() => {});
    saved.push({name: download.suggestedFilename(), done});
  });
  await body(check, t);
});
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The set-up a scenario starts from: three tracks, a short run of `steps` (a new number for each
// scenario, so that no sweep is already made for it), in English.
async function setUp(steps) {
  await page.goto(`${pageUrl}?track=cycloid,circle,incline&dt=0.01&steps=${steps}&lang=en`);
  await page.waitForFunction(() => window.cycloidLab?.ready && window.cycloidLab.workersReady(),
                             null, {timeout: 60000});
  return page.evaluate(() => window.cycloidLab.toolOptions());
}

// Waits for the task under way to end and the files it saved (`expected` of them, however long
// the browser takes to hand them over, and any more that come in 300 ms); then the page must be
// ready for the next: no task, Cancel gone, every task's button back, and no progress left in
// the status.
async function finish(check, what, expected = 0) {
  await page.waitForFunction(() => window.cycloidLab.task() === null, null, {timeout: 60000});
  for (const end = Date.now() + 30000; saved.length < expected && Date.now() < end;) await pause(50);
  await pause(300);
  const files = await Promise.all(saved.splice(0).map(async ({name, done}) => ({name, file: await done})));
  const state = await page.evaluate((ids) => ({
    cancel: document.getElementById('cancel').hidden,
    enabled: ids.every((id) => !document.getElementById(id).disabled &&
                               !document.getElementById(id).hasAttribute('aria-disabled')),
    status: document.getElementById('status').textContent,
  }), Object.values(Tasks).map((t) => t.button));
  await check(state.cancel && state.enabled && !state.status.endsWith('…'),
              `${what}: the page is ready again (${state.status})`);
  return {files, status: state.status};
}

// Whether the files of `kind` are the tool's for `options` (its set-up as the page had it when
// the task was pressed); '' when they are, else what is wrong.
function wrongFiles(kind, files, options, {status, note}) {
  const names = files.map(({name}) => name).sort();
  const expected = [...Tasks[kind].files].sort();
  if (names.join() !== expected.join()) return `saved ${names.join(', ') || 'nothing'}`;
  const args = options.split(' ');
  for (const {name, file} of files) {
    const text = fs.readFileSync(file, name.endsWith('.gif') ? null : 'utf8');
    const track = Tracks.find((t) => name.startsWith(`cycloid-lab-${t}`));
    if (kind === 'csv') {
      const difference = sameCsv(text, native(['--track', track, ...args]));
      if (difference) return `${name}: ${difference}`;
    } else if (kind === 'sheet') {
      const tool = native(['--track', track, ...args]).trimEnd().split('\n').slice(1);
      const rows = text.trimEnd().split('\n').slice(1);
      const bad = rows.findIndex((line, i) => {
        const c = tool[i]?.split(',');
        return !c || line !== [c[0], Number(c[1]).toFixed(3), String(Number(c[2]) + 1),
                               ...c.slice(3, 8).map((v) => Number(v).toFixed(3)), c[8]]
            .map((cell) => cell.replace(/^-(0\.0*)$/, '$1')).join(',');
      });
      if (rows.length !== tool.length || bad >= 0) return `${name}: row ${bad + 1} ${rows[bad]}`;
    } else if (kind === 'sweepCsv') {
      const command = sweepCommand(note);
      if (!command) return `note: ${note}`;
      const difference = sameCsv(text, native(command.split(' ')));
      if (difference) return `${name}: ${difference}`;
    } else if (kind === 'gif') {
      // Its frames and their delays: the run's steps, each shown for its step's time (the last
      // too), at the page's speed, 1×.
      const steps = Number(args[args.indexOf('--steps') + 1]);
      const dt = Number(args[args.indexOf('--dt') + 1]);
      const {frames, centiseconds} = gifFrames(text);
      if (frames !== Math.ceil(steps / Math.ceil(0.04 / dt - 1e-9)) ||
          centiseconds !== Math.round(100 * (steps + 1) * dt)) {
        return `${name}: ${frames} frames, ${centiseconds} cs`;
      }
    }
  }
  if ((kind === 'sweep' || kind === 'sweepCsv') && !sweepCommand(note)) return `note: ${note}`;
  return '';
}
// The tool's command a sweep's note names, where it is the three tracks'.
const sweepCommand = (note) => {
  const command = /cycloid-trace (--sweep [^(]*?)[ .]*(\(|$)/.exec(note)?.[1];
  return command?.includes('--track cycloid,circle,incline') ? command : null;
};
const note = () => page.locator('#sweep-note').textContent();

let steps = 200;

// Every pair: the second pressed as the first starts (its button marked as waiting, the press
// refused in words); a task pressed twice is a double click.
for (const first of Object.keys(Tasks)) {
  for (const second of Object.keys(Tasks)) {
    const what = `${first} then ${second}`;
    behaviour(what, async (check) => {
      const options = await setUp(++steps);
      let refused;
      if (first === second) {
        await page.locator(`#${Tasks[first].button}`).dblclick();
        refused = {waits: true, said: ''};
      } else {
        refused = await page.evaluate(([a, b]) => {
          document.getElementById(a).click();
          const button = document.getElementById(b);
          const waits = button.getAttribute('aria-disabled') === 'true';
          button.click();
          return {waits, said: document.getElementById('status').textContent};
        }, [Tasks[first].button, Tasks[second].button]);
      }
      const {files, status} = await finish(check, what, Tasks[first].files.length);
      const wrong = wrongFiles(first, files, options, {status, note: await note()});
      await check(wrong === '' && refused.waits && (first === second || refused.said.startsWith('Wait until')),
                  `${what}: the first's files are the tool's, the second waits (${wrong || 'right'}; ${
                      refused.said})`);
    });
  }
}

// Enter pressed twice on a task's button: the second press never cancels the first. It is told
// to wait, or, where the first task was done before it came (a short one), makes the files
// again; every file is the tool's.
for (const kind of Object.keys(Tasks)) {
  behaviour(`${kind} by Enter twice`, async (check) => {
    const options = await setUp(++steps);
    await page.focus(`#${Tasks[kind].button}`);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    const count = Tasks[kind].files.length;
    let {files, status} = await finish(check, `${kind} by Enter twice`, count);
    if (await page.evaluate(() => window.cycloidLab.task() !== null)) {
      const second = await finish(check, `${kind} by Enter twice, the second`, count);
      files = [...files, ...second.files];
      status = second.status;
    }
    const once = files.filter((file, i) => files.findIndex(({name}) => name === file.name) === i);
    const again = files.filter((file) => !once.includes(file));
    const wrong = wrongFiles(kind, once, options, {status, note: await note()}) ||
                  (again.length ? wrongFiles(kind, again, options, {status, note: await note()}) : '');
    const focused = await page.evaluate(() => document.activeElement?.id);
    await check(wrong === '' && !status.includes('cancelled') && focused === Tasks[kind].button,
                `${kind} by Enter twice: one task, not cancelled, the focus kept (${wrong || 'right'}; ` +
                    `${status}; focus on ${focused})`);
  });
}

// The set-up and the language changed as a task starts: its files are still those of the
// set-up it was pressed with, in the language it was pressed in, and the page shows the new.
for (const kind of Object.keys(Tasks)) {
  behaviour(`${kind} with the set-up changed`, async (check) => {
    const options = await setUp(++steps);
    await page.evaluate((button) => {
      document.getElementById(button).click();
      const change = (id, value) => {
        const element = document.getElementById(id);
        element.value = value;
        element.dispatchEvent(new Event('change', {bubbles: true}));
      };
      change('track', 'circle');
      change('steps', '150');
      change('language', 'de');
    }, Tasks[kind].button);
    const {files, status} = await finish(check, `${kind} with the set-up changed`,
                                         Tasks[kind].files.length);
    const wrong = wrongFiles(kind, files, options, {status, note: await note()});
    const shown = await page.evaluate(() => window.cycloidLab.toolOptions());
    await check(wrong === '' && shown.includes('--steps 150') && /^[A-ZÄÖÜ]/.test(status),
                `${kind} with the track, the steps and the language changed as it starts: the files ` +
                    `are the set-up's it was pressed with (${wrong || 'right'}; ${status})`);
    // Switched back, the status says what the task did in English.
    await page.locator('#language').selectOption('en');
    const retold = await page.locator('#status').textContent();
    await check(retold !== status && Tasks[kind].said.test(retold),
                `${kind}: the language switched after it, the status says it again (${retold})`);
  });
}

// Cancelled as it starts: nothing saved, and said.
for (const kind of Object.keys(Tasks)) {
  behaviour(`${kind} cancelled`, async (check) => {
    await setUp(++steps);
    await page.evaluate((button) => {
      document.getElementById(button).click();
      document.getElementById('cancel').click();
    }, Tasks[kind].button);
    const {files, status} = await finish(check, `${kind} cancelled`);
    await check(files.length === 0 && status.includes(kind === 'sheet' ? 'table was cancelled' : 'cancelled'),
                `${kind} cancelled as it starts saves nothing and says so (${status})`);
  });
}

// The PNG holds the sweep while it is the set-up's its heading names, and not once the set-up
// changed: the heading would name a set-up the sweep was not made of.
behaviour('the PNG holds the sweep of its own set-up only', async (check) => {
  await setUp(++steps);
  await page.click('#sweep');
  await finish(check, 'the sweep for the PNG');
  const charts = async () => {
    saved.splice(0);
    // This press's picture, not the one before it (a loaded machine makes it slowly).
    await page.evaluate(() => { window.layoutBefore = window.cycloidLab.pictureLayout(); });
    await page.click('#download-png');
    const made = await page.waitForFunction(() => window.cycloidLab.pictureLayout() !== window.layoutBefore,
                                            null, {timeout: 60000}).then(() => true, () => false);
    if (!made) {
      const status = await page.locator('#status').textContent();
      throw new Error(`no picture was made for the press (the status says "${status}")`);
    }
    return page.evaluate(() => window.cycloidLab.pictureLayout().charts.length);
  };
  const withSweep = await charts();
  await page.fill('#gravity', '1.62');
  await page.press('#gravity', 'Tab');
  const without = await charts();
  await check(withSweep - without === 2, `the PNG shows the sweep with its own set-up only (${
      withSweep} charts, then ${without} with the gravity changed)`);
});

each('no errors on the page', async (check) => {
  await check(problems.length === 0, `no errors on the page (${problems.join('; ')})`);
});
