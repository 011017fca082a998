// The lab on a slow machine: in headless Chromium with its CPU slowed by DevTools' throttling
// (1× is this machine), at 1366 × 768 with three tracks, each round in a fresh page: how soon it
// is ready (its controls and first scene drawn; and every scene), and over a few seconds of playback the frames' intervals, the main thread's tasks
// over 50 ms and the share of the time the main thread was busy. Medians of the rounds.
//   node bench/slow.mjs LAB.html [ROUNDS] [SECONDS] [RATE...]   (default 5 rounds, 4 s, 1 4 6)
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium} from '../web/test/harness.mjs';

const [labFile, roundsText = '5', secondsText = '4', ...rateTexts] = process.argv.slice(2);
const rounds = Number(roundsText), seconds = Number(secondsText);
const rates = (rateTexts.length ? rateTexts : ['1', '4', '6']).map(Number);
if (!labFile || !(rounds >= 1 && rounds <= 100) || !(seconds >= 1 && seconds <= 60) ||
    !rates.every((rate) => rate >= 1 && rate <= 20)) {
  console.error('usage: node bench/slow.mjs LAB.html [ROUNDS] [SECONDS] [RATE...]');
  process.exit(2);
}
const url = `${pathToFileURL(path.resolve(labFile)).href}?track=cycloid,circle,incline`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};

// One round at `rate`: the page opened slowed, ready, then played for `seconds`.
async function round(browser, rate) {
  const context = await browser.newContext({viewport: {width: 1366, height: 768}});
  const page = await context.newPage();
  const devtools = await context.newCDPSession(page);
  await devtools.send('Emulation.setCPUThrottlingRate', {rate});
  await devtools.send('Performance.enable');
  await page.goto(url);
  await page.waitForFunction(() => window.cycloidLab?.paintedMs != null, null, {timeout: 120000});
  const [ready, painted] = await page.evaluate(() => [window.cycloidLab.drawnMs,
                                                       window.cycloidLab.paintedMs]);
  // What the page is set up to do settles before the playback is measured.
  await page.waitForFunction(() => window.cycloidLab.workersReady(), null, {timeout: 120000});
  await page.waitForTimeout(1000);
  await page.evaluate(() => {
    window.slowBench = {frames: [], longTasks: []};
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.slowBench.longTasks.push(entry.duration);
    }).observe({type: 'longtask'});
    const frame = (time) => {
      window.slowBench.frames.push(time);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const busy = async () => (await devtools.send('Performance.getMetrics')).metrics
      .find(({name}) => name === 'TaskDuration').value;
  const busyBefore = await busy(), started = Date.now();
  await page.locator('#play').click();
  await page.waitForTimeout(seconds * 1000);
  const busyShare = (await busy() - busyBefore) / ((Date.now() - started) / 1000);
  const {frames, longTasks} = await page.evaluate(() => window.slowBench);
  await context.close();
  const intervals = frames.slice(1).map((time, i) => time - frames[i]);
  return {ready, painted, over25: intervals.filter((ms) => ms > 25).length / Math.max(1, intervals.length),
          p95: percentile(intervals, 0.95), longTasks: longTasks.length,
          longest: Math.max(0, ...longTasks), busyShare};
}

const browser = await launchChromium();
try {
  for (const rate of rates) {
    const results = [];
    for (let r = 0; r < rounds; ++r) results.push(await round(browser, rate));
    const of = (key) => median(results.map((result) => result[key]));
    console.log(`CPU ${rate}× slower: ready ${of('ready').toFixed(0)} ms (every scene ` +
                `${of('painted').toFixed(0)} ms), frames over 25 ms ` +
                `${(100 * of('over25')).toFixed(1)} %, 95th percentile frame ${of('p95').toFixed(1)} ms, ` +
                `long tasks in ${seconds} s ${of('longTasks')} (longest ${of('longest').toFixed(0)} ms), ` +
                `main thread busy ${(100 * of('busyShare')).toFixed(0)} % (medians of ${rounds})`);
  }
} finally {
  await browser.close();
}
