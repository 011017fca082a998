// Times the lab page's sweep (100 depths, all three tracks, dt 0.0005 s) from the button to the
// drawn charts, each round in a fresh page, against the native cycloid-trace running the same
// sweep; then plays the three tracks racing for a few seconds and counts the frames.
//   node bench/lab.mjs LAB.html CYCLOID_TRACE [ROUNDS]
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {launchChromium} from '../web/test/harness.mjs';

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

// The sweep in the page and in the tool, with a set-up's damping: medians in ms and the command.
async function sweep(damping) {
  const pageMs = [];
  let command = null;
  for (let round = 1; round <= rounds; ++round) {
    const page = await open(`?track=cycloid,circle,incline&dt=0.0005&${damping}`);
    // The workers load their modules while the page is read: the press comes after.
    await page.waitForFunction(() => window.cycloidLab.workersReady(), null, {timeout: 20000});
    await page.locator('#sweep').click();
    await page.waitForFunction(() => window.cycloidLab.sweepMs !== null, null, {timeout: 60000});
    pageMs.push(await page.evaluate(() => window.cycloidLab.sweepMs));
    command ??= /cycloid-trace (--sweep [^(]*?)[ .]*(\(|$)/.exec(
        await page.locator('#sweep-note').textContent())[1];
    await page.close();
  }
  const nativeMs = [];
  for (let round = 1; round <= rounds; ++round) {
    const start = process.hrtime.bigint();
    execFileSync(traceTool, command.split(' '), {stdio: ['ignore', 'ignore', 'inherit']});
    nativeMs.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  const page = median(pageMs), native = median(nativeMs);
  console.log(`sweep, ${damping}: the page ${page.toFixed(0)} ms (computed and drawn), ` +
              `cycloid-trace ${native.toFixed(0)} ms, ratio ${(page / native).toFixed(2)} ` +
              `(medians of ${rounds}; cycloid-trace ${command})`);
}
// The demonstration's friction per second, and its factor per step taken at 0.0005 s steps,
// sixty times the friction, which holds most balls back for the sweep's whole length.
await sweep('damping-rate=0.335');
await sweep('damping=0.99');

// Playback of the three tracks at 1x for 5 s: frames drawn, and the page's work in each.
{
  const playing = await open('?track=cycloid,circle,incline&dt=0.03&steps=100000');
  await playing.locator('#play').click();
  await playing.waitForTimeout(1000);
  const before = await playing.evaluate(() => window.cycloidLab.frameMs.length);
  await playing.evaluate(() => { window.cycloidLab.frameMs.length = 0; });
  await playing.waitForTimeout(5000);
  const work = await playing.evaluate(() => window.cycloidLab.frameMs.slice());
  const sorted = [...work].sort((a, b) => a - b);
  console.log(`playback, three tracks: ${(work.length / 5).toFixed(1)} frames a second ` +
              `(after ${before} warm-up frames); work per frame median ` +
              `${median(work).toFixed(2)} ms, 95th percentile ` +
              `${sorted[Math.floor(0.95 * sorted.length)].toFixed(2)} ms`);
}
await browser.close();
