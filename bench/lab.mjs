// Times the lab page's sweep (100 depths) from the button to its figures and to its drawn charts,
// each round in a fresh page, against the native cycloid-trace making the same sweep's CSV and
// chart; then plays the three tracks racing for a few seconds and counts the frames.
//   node bench/lab.mjs LAB.html CYCLOID_TRACE [ROUNDS]
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {launchChromium, recordLongTasks} from '../web/test/harness.mjs';

const [labFile, traceTool, roundsText = '5'] = process.argv.slice(2);
const rounds = Number(roundsText);
if (!labFile || !traceTool || !(rounds >= 1 && rounds <= 100)) {
  console.error('usage: node bench/lab.mjs LAB.html CYCLOID_TRACE [ROUNDS]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const url = pathToFileURL(path.resolve(labFile)).href;

const browser = await launchChromium();
async function open(query) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1000}});
  await page.goto(url + query);
  await page.waitForFunction(() => window.cycloidLab?.ready === true);
  return page;
}

// The sweep in the page and in the tool for a link's query: the page's time until the figures
// and the CSV are there against the tool writing the CSV, and until the charts are drawn against
// the tool drawing its chart into a PNG; medians in ms.
async function sweep(query, what) {
  const computedMs = [], drawnMs = [];
  let command = null;
  for (let round = 1; round <= rounds; ++round) {
    const page = await open(query);
    // The workers load their modules while the page is read: the press comes after.
    await page.waitForFunction(() => window.cycloidLab.workersReady(), null, {timeout: 20000});
    await page.locator('#sweep').click();
    await page.waitForFunction(() => window.cycloidLab.sweepMs !== null, null, {timeout: 60000});
    computedMs.push(await page.evaluate(() => window.cycloidLab.sweepComputeMs));
    drawnMs.push(await page.evaluate(() => window.cycloidLab.sweepMs));
    command ??= /cycloid-trace (--sweep [^(]*?)[ .]*(\(|$)/.exec(
        await page.locator('#sweep-note').textContent())[1];
    await page.close();
  }
  const chart = path.join(os.tmpdir(), `cycloid-lab-bench-${process.pid}.png`);
  const tool = (extra) => {
    const ms = [];
    for (let round = 1; round <= rounds; ++round) {
      const start = process.hrtime.bigint();
      execFileSync(traceTool, [...command.split(' '), ...extra],
                   {stdio: ['ignore', 'ignore', 'inherit']});
      ms.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    return median(ms);
  };
  const csv = tool([]), drawn = tool(['--plot', chart]);
  fs.rmSync(chart, {force: true});
  const computed = median(computedMs), shown = median(drawnMs);
  console.log(`sweep, ${what}: computed in the page ${computed.toFixed(0)} ms, cycloid-trace's CSV ` +
              `${csv.toFixed(0)} ms, ratio ${(computed / csv).toFixed(2)}; drawn in the page ` +
              `${shown.toFixed(0)} ms, cycloid-trace's --plot ${drawn.toFixed(0)} ms, ratio ` +
              `${(shown / drawn).toFixed(2)} (medians of ${rounds}; cycloid-trace ${command})`);
}
// The lab as it opens; the three tracks at a fine step with the demonstration's friction per
// second; and with its factor per step taken at 0.0005 s steps, sixty times the friction, which
// holds most balls back for the sweep's whole length.
await sweep('', 'the lab as it opens');
await sweep('?track=cycloid,circle,incline&dt=0.0005&damping-rate=0.335',
            'three tracks, dt 0.0005 s, damping-rate 0.335');
await sweep('?track=cycloid,circle,incline&dt=0.0005&damping=0.99',
            'three tracks, dt 0.0005 s, damping 0.99');

// The run's CSV at the page's limit, 100,000 steps (about 41 MB a track), made in the page until
// the file is handed to the browser, against the tool writing the same CSV to a file.
async function csv(query, what) {
  const pageMs = [];
  let options = null;
  for (let round = 1; round <= rounds; ++round) {
    const page = await browser.newPage({viewport: {width: 1400, height: 1000}, acceptDownloads: true});
    await page.goto(url + query);
    await page.waitForFunction(() => window.cycloidLab?.ready === true);
    await page.waitForFunction(() => window.cycloidLab.workersReady(), null, {timeout: 20000});
    await page.locator('#download-csv').click();
    await page.waitForFunction(() => window.cycloidLab.csvMs != null, null, {timeout: 120000});
    pageMs.push(await page.evaluate(() => window.cycloidLab.csvMs));
    options ??= / (--starts .*?)\.?$/.exec(await page.locator('#status').textContent())[1];
    await page.close();
  }
  const tracks = new URLSearchParams(query).get('track')?.split(',') ?? ['cycloid'];
  const file = path.join(os.tmpdir(), `cycloid-lab-bench-${process.pid}.csv`);
  const toolMs = [];
  for (let round = 1; round <= rounds; ++round) {
    const start = process.hrtime.bigint();
    for (const track of tracks) {
      const out = fs.openSync(file, 'w');
      execFileSync(traceTool, ['--track', track, ...options.split(' ')],
                   {stdio: ['ignore', out, 'inherit']});
      fs.closeSync(out);
    }
    toolMs.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  fs.rmSync(file, {force: true});
  const page = median(pageMs), tool = median(toolMs);
  console.log(`CSV, ${what}: the page ${page.toFixed(0)} ms, cycloid-trace ${tool.toFixed(0)} ms, ` +
              `ratio ${(page / tool).toFixed(2)} (medians of ${rounds}; cycloid-trace --track ` +
              `${tracks.join('|')} ${options})`);
}
await csv('?steps=100000&dt=0.001&damping=0.99', '100,000 steps of the cycloid');
await csv('?track=cycloid,circle,incline&steps=100000&dt=0.001&damping=0.99', '100,000 steps of three tracks');

// Playback of the three tracks at 1x for 5 s: frames drawn, and the page's work in each; at the
// tool's step and at the lab's own (0.0005 s, some 33 steps of each track a frame).
for (const [query, what] of [['?track=cycloid,circle,incline&dt=0.03&steps=100000', 'three tracks'],
                             ['?track=cycloid,circle,incline', 'three tracks at the lab\'s defaults']]) {
  const playing = await open(query);
  // Played through, not held at the bottom.
  await playing.locator('#pause-bottom').uncheck();
  await playing.locator('#play').click();
  await playing.waitForTimeout(1000);
  const before = await playing.evaluate(() => window.cycloidLab.frameMs.length);
  await playing.evaluate(() => { window.cycloidLab.frameMs.length = 0; });
  await playing.waitForTimeout(5000);
  const work = await playing.evaluate(() => window.cycloidLab.frameMs.slice());
  const sorted = [...work].sort((a, b) => a - b);
  console.log(`playback, ${what}: ${(work.length / 5).toFixed(1)} frames a second ` +
              `(after ${before} warm-up frames); work per frame median ` +
              `${median(work).toFixed(2)} ms, 95th percentile ` +
              `${sorted[Math.floor(0.95 * sorted.length)].toFixed(2)} ms`);
}
// The page's own thread while the long work runs beside it: its tasks over 50 ms, as the browser
// counts them, during a 100,000-step CSV of three tracks and a GIF of three tracks.
for (const [what, query, button] of [
  ['a 100,000-step CSV of three tracks', '?track=cycloid,circle,incline&steps=100000&dt=0.001', '#download-csv'],
  ['a GIF of three tracks', '?track=cycloid,circle,incline&steps=600', '#download-gif'],
]) {
  const counts = [], longest = [];
  for (let round = 1; round <= rounds; ++round) {
    const context = await browser.newContext({viewport: {width: 1400, height: 1000}, acceptDownloads: true});
    await recordLongTasks(context);
    const page = await context.newPage();
    await page.goto(url + query);
    await page.waitForFunction(() => window.cycloidLab?.ready === true);
    await page.waitForFunction(() => window.cycloidLab.workersReady(), null, {timeout: 20000});
    const from = await page.evaluate(() => performance.now());
    const saved = page.waitForEvent('download', {timeout: 300000});
    await page.locator(button).click();
    await saved;
    const tasks = await page.evaluate((start) => window.longTasks.filter(([at]) => at >= start)
        .map(([, ms]) => ms), from);
    counts.push(tasks.length);
    longest.push(Math.max(0, ...tasks));
    await context.close();
  }
  console.log(`the page's thread during ${what}: tasks over 50 ms median ${median(counts)}, ` +
              `the longest median ${median(longest).toFixed(0)} ms (medians of ${rounds})`);
}
await browser.close();
