// What both pages must do in every engine, Chromium, Firefox ESR and WebKitGTK alike, opened
// from disk: the demonstration's scene, its motion, its rest and "Neustart"; the lab's controls,
// run, sweep, CSV, GIF, a link's set-up, a bad link's notice, and no error anywhere. Each
// behaviour is a named test (node:test): a failure or a throw in one leaves the others to run.
//   node --test-reporter=./reporter.mjs engines_test.mjs ENGINE PAGE.html LAB.html   (webkit: xvfb-run)
import path from 'node:path';
import {after} from 'node:test';
import {pathToFileURL} from 'node:url';

import {startEngine} from './engines.mjs';
import {behaviours} from './harness.mjs';

const [engineName, pageFile, labFile] = process.argv.slice(2);
if (!engineName || !pageFile || !labFile) {
  console.error('usage: node engines_test.mjs ENGINE PAGE.html LAB.html');
  process.exit(2);
}
// The lab speaks the machine's language: German under a German locale, English otherwise (the C
// locale's "C" among them).
const german = /^de/i.test(process.env.LANG ?? '');
const said = german
    ? {language: 'de', play: 'Abspielen', csv: (steps) => `Die Aufzeichnung von ${steps} Schritten`,
       gif: 'GIF gespeichert', making: /erstellt/, refused: 'dt im Link nimmt',
       shown: 'circle 0,5 6,9 400'}
    : {language: 'en', play: 'Play', csv: (steps) => `Saved the trace of ${steps} steps`,
       gif: 'Saved the GIF', making: /Making/, refused: 'The link\'s dt takes',
       shown: 'circle 0.5 6.9 400'};
const pageUrl = pathToFileURL(path.resolve(pageFile)).href;
const labUrl = pathToFileURL(path.resolve(labFile)).href;

const engine = await startEngine(engineName);
after(() => engine.stop());
const errors = [];
// The pages a behaviour opened and has not closed yet, by what each is.
const opened = new Map();
const open = async (url, what) => {
  const page = await engine.open(url);
  opened.set(page, what);
  return page;
};
const close = async (page) => {
  errors.push(...page.errors().map((error) => `${opened.get(page)}: ${error}`));
  opened.delete(page);
  await page.close();
};
// What a behaviour left open, once it ends however it ended, is closed (its errors noted).
const behaviour = behaviours(async () => {
  for (const page of [...opened.keys()]) await close(page).catch(() => {});
});

// The demonstration: its picture as a short fingerprint, and how many pixels of each ball's
// colour it shows.
const picture = (page) => page.evaluate(() => {
  const canvas = document.getElementById('canvas');
  const {data} = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  const colours = {navy: [0, 0, 128], red: [255, 0, 0], green: [0, 128, 0], yellow: [255, 255, 0]};
  const counts = Object.fromEntries(Object.keys(colours).map((name) => [name, 0]));
  let hash = 0;
  for (let i = 0; i < data.length; i += 4) {
    hash = (hash * 31 + data[i] * 7 + data[i + 1] * 3 + data[i + 2]) >>> 0;
    for (const [name, [r, g, b]] of Object.entries(colours)) {
      if (data[i] === r && data[i + 1] === g && data[i + 2] === b) counts[name]++;
    }
  }
  return {hash, counts};
});
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The demonstration's picture once it is other than `than`: looked at every 250 ms, up to 30 s
// (a busy machine gives the page's clock its ticks late), the last seen if it never is.
async function changed(page, than) {
  let now = await picture(page);
  for (let waited = 0; now.hash === than?.hash && waited < 30000; waited += 250) {
    await pause(250);
    now = await picture(page);
  }
  return now;
}

// The demonstration: its scene, its motion, its rest and "Neustart".
behaviour('the demonstration draws, moves, rests and starts again', async (check) => {
  const page = await open(pageUrl, 'cycloid.html');
  await page.waitFor(() => window.cycloidGeometry !== undefined);
  const first = await picture(page);
  await check(Object.values(first.counts).every((count) => count > 20),
              `the page draws the four balls (${JSON.stringify(first.counts)})`);
  await check(await page.evaluate(() => document.getElementById('button1').textContent) === 'Neustart',
              'the page\'s button says "Neustart"');
  await pause(1500);
  const moving = await changed(page, first);
  await check(moving.hash !== first.hash, 'the balls move');
  // They come to rest on the floor within the run's first half minute.
  let before = moving, rest = null;
  for (let i = 0; i < 40 && !rest; ++i) {
    await pause(1000);
    const now = await picture(page);
    if (now.hash === before.hash) rest = now;
    before = now;
  }
  await check(rest !== null, 'the balls come to rest');
  await page.click('#button1');
  await check((await changed(page, rest)).hash !== rest?.hash, '"Neustart" sets the balls off again');
  await close(page);
});

// The lab: its controls, its run, its sweep and its CSV.
behaviour('the lab shows its controls, plays, sweeps and makes its CSV', async (check) => {
  const page = await open(labUrl, 'lab.html');
  await page.waitFor(() => window.cycloidLab?.ready === true);
  await check(await page.evaluate(() => document.getElementById('notice').hidden),
              'the lab starts without a notice');
  const controls = await page.evaluate(() => ['play', 'sweep', 'download-csv', 'track', 'dt']
      .filter((id) => document.getElementById(id)?.getBoundingClientRect().width > 0));
  await check(controls.length === 5, `the lab shows its controls (${controls.join(', ')})`);
  const spoken = await page.evaluate(() => [navigator.language, document.documentElement.lang,
                                            document.getElementById('play').textContent]);
  await check(spoken[1] === said.language && spoken[2] === said.play,
              `the lab speaks the browser's language (${spoken.join(', ')})`);
  await page.click('#play');
  await page.waitFor(() => window.cycloidLab.stepCount() > 30);
  await check(true, 'the lab plays the run');
  // Paused, so that the moment it would hold at says nothing over the tasks' words below.
  await page.click('#play');
  await page.click('#sweep');
  await page.waitFor(() => window.cycloidLab.sweepMs !== null, null, 60000);
  const sweep = await page.evaluate(() => {
    const charts = [...document.querySelectorAll('#sweep-charts > div')]
        .map((chart) => chart.getBoundingClientRect().top);
    return {plotted: window.cycloidLab.sweepPlotted().length, charts,
            note: document.getElementById('sweep-note').textContent};
  });
  await check(sweep.plotted === 2 && sweep.note.includes('cycloid-trace --sweep 100'),
              `the sweep draws its two charts and names the tool's command (${sweep.note})`);
  await check(sweep.charts.length === 2 && sweep.charts[0] === sweep.charts[1],
              `the sweep's two charts stand side by side (tops ${sweep.charts.join(', ')})`);
  await page.click('#download-csv');
  await page.waitFor(() => window.cycloidLab.csvMs != null, null, 60000);
  const [saved, steps] = await page.evaluate(() => [
    document.getElementById('status').textContent,
    new URLSearchParams(location.search).get('steps')]);
  await check(saved.startsWith(said.csv(steps)), `the lab makes its CSV (${saved})`);
  // The table for a spreadsheet, whose worker reads the trace it made as text.
  await page.evaluate(() => { window.cycloidLab.csvMs = null; });
  await page.click('#download-sheet');
  await page.waitFor(() => window.cycloidLab.csvMs != null, null, 60000);
  const table = await page.evaluate(() => document.getElementById('status').textContent);
  await check(/table|Tabelle/.test(table) && !/fail|fehl/i.test(table), `the lab makes its table (${table})`);
  const early = await page.evaluate(() => globalThis.labModule.then(() => 'compiled', (e) => String(e)));
  await check(early === 'compiled', `its module was compiled by a worker as the page was read (${early})`);
  await close(page);
});

// A GIF of a 2 s run (the default 9 s run's 225 frames take minutes in a loaded WebKitGTK).
behaviour('the lab makes its GIF', async (check) => {
  const page = await open(`${labUrl}?steps=4000`, 'lab.html for a GIF');
  await page.waitFor(() => window.cycloidLab?.ready === true);
  await page.click('#download-gif');
  await page.waitFor((making) => /GIF/.test(document.getElementById('status').textContent) &&
                                 !new RegExp(making).test(
                                     document.getElementById('status').textContent),
                     said.making.source, 120000);
  const gif = await page.evaluate(() => document.getElementById('status').textContent);
  await check(gif.startsWith(said.gif), `the lab makes its GIF (${gif})`);
  await close(page);
});

behaviour('the lab shows a link\'s set-up', async (check) => {
  const page = await open(`${labUrl}?track=circle&starts=0.5,2,4.25,6.9&steps=400`,
                          'lab.html with a set-up');
  await page.waitFor(() => window.cycloidLab?.ready === true);
  const shown = await page.evaluate(() => ['track', 'start1', 'start4', 'steps']
      .map((id) => document.getElementById(id).value).join(' '));
  await check(shown === said.shown, `the controls show a link's set-up in the page's language (${shown})`);
  await close(page);
});

// Numbers typed as the class writes them, in German and in English: the field takes the
// language's form and the other's where it cannot be mistaken, shows the language's, and the
// link keeps the tool's; a text that reads as either of two numbers is refused under its field.
for (const [language, cases] of Object.entries({
  de: [['start3', '5,2', '5,2', '0,3,5.2,6.5'], ['start2', '4.5', '4,5', '0,4.5,5.2,6.5'],
       ['steps', '18.000', '18.000', null]],
  en: [['start3', '5.2', '5.2', '0,3,5.2,6.5'], ['start2', '4,5', '4.5', '0,4.5,5.2,6.5'],
       ['steps', '18,000', '18,000', null]],
})) {
  behaviour(`numbers typed in ${language}`, async (check) => {
    const page = await open(`${labUrl}?lang=${language}`, `lab.html?lang=${language}, numbers typed`);
    await page.waitFor(() => window.cycloidLab?.ready === true);
    for (const [id, typed, shown, starts] of cases) {
      await page.type(`#${id}`, typed);
      const seen = await page.evaluate((field) => {
        const input = document.getElementById(field);
        const said = document.getElementById(`${field}-refusal`);
        return {value: input.value, starts: new URLSearchParams(location.search).get('starts'),
                refused: said.hidden ? '' : said.textContent};
      }, id);
      await check(seen.value === shown && (starts ? seen.starts === starts && !seen.refused
                                                  : /18000.*18\b/.test(seen.refused)),
                  `${language}: "${typed}" in ${id} ${starts ? `sets starts=${seen.starts}` : 'is refused'}` +
                      `, the field showing "${seen.value}"${seen.refused ? ` (${seen.refused})` : ''}`);
    }
    await close(page);
  });
}

behaviour('a bad link\'s values and keys are named', async (check) => {
  const page = await open(`${labUrl}?dt=abc&gravty=1`, 'lab.html with a bad link');
  await page.waitFor(() => window.cycloidLab?.ready === true);
  const notice = await page.evaluate(() => document.getElementById('notice').textContent);
  await check(notice.includes(said.refused) && notice.includes("'gravty'"),
              `a bad link's values and keys are named (${notice})`);
  await close(page);
});

behaviour('no console or page error', async (check) => {
  await check(errors.length === 0, `no console or page error (${errors.join('; ') || 'none'})`);
});
