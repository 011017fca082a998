// The lab's main thread under the inputs a class gives it: for each scenario, the longest task
// the page's main thread ran (from Chromium's trace of its tasks, on the wall's clock and in the
// thread's CPU time) and how many tasks the page's own PerformanceObserver saw over 50 ms, each
// round in a fresh page; medians of the rounds.
//   node bench/longtasks.mjs LAB.html [ROUNDS] [SCENARIO...]
// Scenarios: open, language, resize, drag, tracks (the Track control to all three), swing-on,
// whole-run, sweep, sweep-language (switches with a sweep shown), png, swing (the incline's swing
// played to t = 50 s), gif (Download GIF at the end of that swing), csv-language (language
// switches during a CSV).
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium, recordLongTasks} from '../web/test/harness.mjs';

const Scenarios = ['open', 'language', 'resize', 'drag', 'tracks', 'swing-on', 'whole-run', 'sweep',
                   'sweep-language', 'png', 'swing', 'gif', 'csv-language'];
const [labFile, roundsText = '3', ...chosen] = process.argv.slice(2);
const rounds = Number(roundsText);
if (!labFile || !(rounds >= 1 && rounds <= 100) || chosen.some((name) => !Scenarios.includes(name))) {
  console.error(`usage: node bench/longtasks.mjs LAB.html [ROUNDS] [${Scenarios.join('|')}...]`);
  process.exit(2);
}
const url = pathToFileURL(path.resolve(labFile)).href;
const labName = path.basename(labFile);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const threeTracks = '?track=cycloid,circle,incline';

const browser = await launchChromium();

// A fresh page whose own observer keeps every task over 50 ms, [start, duration] in ms.
async function open(query, {width = 1400, height = 1000} = {}) {
  const context = await browser.newContext({viewport: {width, height}, acceptDownloads: true});
  await recordLongTasks(context);
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.stack ?? error.message}`));
  return {context, page, go: () => page.goto(url + query)};
}
const settled = (page) => page.waitForFunction(() => window.cycloidLab?.ready === true &&
    window.cycloidLab.drawnMs !== null && window.cycloidLab.workersReady() &&
    window.cycloidLab.stepChecked(), null, {timeout: 60000});
const now = (page) => page.evaluate(() => performance.now());
const pause = (page, ms) => page.waitForTimeout(ms);

// The main thread's tasks while `action` runs, from Chromium's trace: the longest in ms, by the
// clock on the wall and by the thread's own CPU time (which leaves out the time a busy machine
// gave other processes). The renderer's main thread is the one named CrRendererMain.
async function traced(page, action) {
  await browser.startTracing(page, {categories: ['toplevel', 'devtools.timeline']});
  try {
    await action();
  } finally {
    const trace = JSON.parse((await browser.stopTracing()).toString());
    const events = trace.traceEvents ?? trace;
    // The lab's renderer: the process whose events name the lab's file (the browser may run
    // pages of its own beside it).
    const lab = new Set(events.filter((e) => e.args && JSON.stringify(e.args).includes(labName))
        .map((e) => e.pid));
    const main = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' &&
                                              e.args?.name === 'CrRendererMain' && lab.has(e.pid))
        .map((e) => `${e.pid}:${e.tid}`));
    // A task: a complete event on the main thread that no other one holds (its scheduler's run
    // of a task, or a microtask checkpoint it runs outside one, as a WebAssembly module's
    // compilation resolving).
    const tasks = [];
    for (const thread of main) {
      let end = -Infinity;
      for (const e of events.filter((e) => e.ph === 'X' && `${e.pid}:${e.tid}` === thread)
                            .sort((a, b) => a.ts - b.ts || b.dur - a.dur)) {
        if (e.ts < end) continue;
        tasks.push(e);
        end = e.ts + (e.dur ?? 0);
      }
    }
    traced.longest = {wall: Math.max(0, ...tasks.map((e) => (e.dur ?? 0) / 1000)),
                      cpu: Math.max(0, ...tasks.map((e) => (e.tdur ?? 0) / 1000))};
  }
  return traced.longest;
}

// The durations of the tasks over 50 ms the page's own observer saw since `from` (its clock).
const observed = (page, from) => page.evaluate((start) => window.longTasks
    .filter(([at, ms]) => at + ms >= start).map(([, ms]) => ms), from);

// The longest task while `action(page)` runs in a fresh page of `query`, set up and settled
// (and then given `before(page)`, which is not measured), with the observer's count.
async function measure(query, action, before = async () => {}) {
  const {context, page, go} = await open(query);
  await go();
  await settled(page);
  await before(page);
  const from = await now(page);
  const longest = await traced(page, async () => {
    await action(page);
    await pause(page, 500);
  });
  const over = await observed(page, from);
  await context.close();
  return {longest, over: over.length};
}
const sweep = async (page) => {
  await page.locator('#sweep').click();
  await page.waitForFunction(() => window.cycloidLab.sweepMs !== null, null, {timeout: 60000});
};

// Each scenario: runs once in a fresh page, returns {longest: {wall, cpu}, over} (ms, count), or
// such a result for each of the scenarios it ran, by name.
const scenarios = {
  // Opening the lab, from the navigation until it is drawn, its workers are ready and the
  // step's check came back.
  async open() {
    const {context, page, go} = await open('');
    const longest = await traced(page, async () => {
      await go();
      await settled(page);
      await pause(page, 500);
    });
    const over = await observed(page, 0);
    await context.close();
    return {longest, over: over.length};
  },
  // Switching the language of the three tracks' lab, four times.
  language: () => measure(threeTracks, async (page) => {
    for (const code of ['de', 'en', 'de', 'en']) {
      await page.selectOption('#language', code);
      await pause(page, 400);
    }
  }),
  // 24 viewports, from a phone's to a projector's, with the three tracks.
  resize: () => measure(threeTracks, async (page) => {
    for (const width of [360, 412, 768, 1024, 1280, 1400, 1600, 1920]) {
      for (const height of [640, 800, 1080]) {
        await page.setViewportSize({width, height});
        await pause(page, 150);
      }
    }
  }),
  // The lab as it opens switched to all three tracks; and the swing ticked with them.
  tracks: () => measure('', (page) => page.selectOption('#track', 'cycloid,circle,incline')),
  'swing-on': () => measure(threeTracks, (page) => page.locator('#swing').check()),
  // The run's charts over the whole run.
  'whole-run': () => measure(threeTracks, (page) => page.locator('#whole-run').check()),
  // A sweep of three tracks, until its charts are drawn; the language switched twice beside it.
  sweep: () => measure(threeTracks, sweep),
  'sweep-language': () => measure(threeTracks, async (page) => {
    for (const code of ['de', 'en']) {
      await page.selectOption('#language', code);
      await pause(page, 400);
    }
  }, sweep),
  // The page's picture of three tracks.
  png: () => measure(threeTracks, async (page) => {
    const saved = page.waitForEvent('download');
    await page.locator('#download-png').click();
    await saved;
  }),
  // A ball dragged by the mouse along the first of the three tracks, in 30 moves, and dropped.
  async drag() {
    const {context, page, go} = await open(threeTracks);
    await go();
    await settled(page);
    const canvas = page.locator('#scenes canvas:not(.ball-numbers)').first();
    await canvas.scrollIntoViewIfNeeded();
    const box = await canvas.boundingBox();
    const drawn = await page.evaluate(() => window.cycloidLab.drawn()[0]);
    // Ball 2 from its start towards the track's lowest point, along the track's line.
    const ball = drawn.balls[1];
    const track = drawn.track.filter(([, y]) => y > ball.y);
    const from = await now(page);
    const longest = await traced(page, async () => {
      await page.mouse.move(box.x + ball.x, box.y + ball.y);
      await page.mouse.down();
      for (let i = 1; i <= 30; ++i) {
        const [x, y] = track[Math.min(track.length - 1, Math.round(i * (track.length - 1) / 30))];
        await page.mouse.move(box.x + x, box.y + y);
        await pause(page, 30);
      }
      await page.mouse.up();
      await pause(page, 500);
    });
    const over = await observed(page, from);
    await context.close();
    return {longest, over: over.length};
  },
  // The incline's swing played at 2x to its end, t = 50 s (100,000 steps); with `gif`, then its
  // GIF made at that step.
  async swing(gif = false) {
    const {context, page, go} = await open('?track=incline&swing=1&steps=100000&speed=2');
    await go();
    await settled(page);
    await page.locator('#pause-bottom').uncheck();
    const from = await now(page);
    const longest = await traced(page, async () => {
      await page.locator('#play').click();
      await page.waitForFunction(() => window.cycloidLab.stepCount() >= 100000 &&
                                       !window.cycloidLab.playing(), null, {timeout: 120000});
    });
    const results = {swing: {longest, over: (await observed(page, from)).length}};
    if (gif) {
      const pressed = await now(page);
      const made = await traced(page, async () => {
        const saved = page.waitForEvent('download', {timeout: 600000});
        await page.locator('#download-gif').click();
        await saved;
        await pause(page, 1500);
      });
      results.gif = {longest: made, over: (await observed(page, pressed)).length};
    }
    await context.close();
    return results;
  },
  gif() {
    return scenarios.swing(true);
  },
  // The language switched twice while a 100,000-step CSV of three tracks is made.
  async 'csv-language'() {
    const {context, page, go} = await open(`${threeTracks}&steps=100000&dt=0.001`);
    await go();
    await settled(page);
    const from = await now(page);
    const longest = await traced(page, async () => {
      const saved = page.waitForEvent('download', {timeout: 300000});
      await page.locator('#download-csv').click();
      await pause(page, 300);
      await page.selectOption('#language', 'de');
      await pause(page, 300);
      await page.selectOption('#language', 'en');
      await saved;
      await pause(page, 500);
    });
    const over = await observed(page, from);
    await context.close();
    return {longest, over: over.length};
  },
};

// Each scenario's rounds, one result each; a scenario that ran another's on the way (the GIF
// plays the swing first) gives that one's result too.
const byName = new Map();
const wanted = chosen.length ? chosen : Scenarios;
for (const name of wanted) {
  if (name === 'swing' && wanted.includes('gif')) continue;
  for (let round = 0; round < rounds; ++round) {
    const result = await scenarios[name]();
    for (const [which, {longest, over}] of Object.entries(result.longest ? {[name]: result} : result)) {
      if (!byName.has(which)) byName.set(which, []);
      byName.get(which).push({...longest, over});
    }
  }
}
const list = (values) => values.map((ms) => ms.toFixed(0)).join(', ');
for (const name of wanted) {
  const results = byName.get(name);
  const wall = results.map((r) => r.wall), cpu = results.map((r) => r.cpu);
  console.log(`${name}: longest main-thread task ${median(wall).toFixed(0)} ms by the clock, ` +
              `${median(cpu).toFixed(0)} ms of CPU time; tasks over 50 ms ` +
              `${median(results.map((r) => r.over))} (medians of ${results.length}; by the clock ` +
              `${list(wall)} ms, CPU ${list(cpu)} ms)`);
}
await browser.close();
