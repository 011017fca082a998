// How soon the lab is ready in each engine, and how it plays: each round a fresh page at
// 1366 × 768 with three tracks, from the navigation to the first frame with its controls and
// scenes drawn; then, once its workers are ready, three tracks played for a few seconds: the
// frames' intervals (the share over 25 ms, the 95th percentile) and the share of the time the
// page's own frames took (its stepping and drawing; an engine's own painting is not in it, which
// only Chromium's DevTools tell: bench/slow.sh). Medians of the rounds.
//   node bench/ready.mjs LAB.html [ROUNDS] [ENGINE...]   (webkit: under xvfb-run)
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {EngineNames, startEngine} from '../web/test/engines.mjs';

const [labFile, roundsText = '5', ...chosen] = process.argv.slice(2);
const rounds = Number(roundsText);
if (!labFile || !(rounds >= 1 && rounds <= 100)) {
  console.error('usage: node bench/ready.mjs LAB.html [ROUNDS] [ENGINE...]');
  process.exit(2);
}
const url = `${pathToFileURL(path.resolve(labFile)).href}?track=cycloid,circle,incline`;
const PlayMs = 4000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] ?? 0;
};

for (const name of chosen.length ? chosen : EngineNames) {
  const engine = await startEngine(name);
  const results = [];
  try {
    for (let round = 0; round < rounds; ++round) {
      const page = await engine.open(url, {width: 1366, height: 768});
      await page.waitFor(() => window.cycloidLab?.drawnMs != null);
      const ready = await page.evaluate(() => window.cycloidLab.drawnMs);
      await page.waitFor(() => window.cycloidLab.workersReady(), undefined, 60000);
      await page.evaluate(() => {
        window.readyBench = {frames: []};
        const frame = (time) => {
          window.readyBench.frames.push(time);
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
        window.cycloidLab.frameMs.length = 0;
      });
      await page.click('#play');
      await new Promise((resolve) => setTimeout(resolve, PlayMs));
      const {frames, work} = await page.evaluate(() => ({frames: window.readyBench.frames,
                                                         work: window.cycloidLab.frameMs.slice()}));
      await page.close();
      const intervals = frames.slice(1).map((time, i) => time - frames[i]);
      const span = frames.length > 1 ? frames.at(-1) - frames[0] : 1;
      results.push({ready, over25: intervals.filter((ms) => ms > 25).length / Math.max(1, intervals.length),
                    p95: percentile(intervals, 0.95),
                    own: work.reduce((sum, ms) => sum + ms, 0) / span});
    }
  } finally {
    await engine.stop();
  }
  const of = (key) => median(results.map((result) => result[key]));
  console.log(`${name}: ready ${of('ready').toFixed(0)} ms (${results.map(({ready}) => ready.toFixed(0)).join(', ')}); ` +
              `three tracks playing: frames over 25 ms ${(100 * of('over25')).toFixed(1)} %, 95th ` +
              `percentile frame ${of('p95').toFixed(1)} ms, the page's own frames ${(100 * of('own')).toFixed(0)} % ` +
              `of the time (medians of ${rounds})`);
}
