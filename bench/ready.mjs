// How soon the lab is ready in each engine: from the navigation to the first frame with its
// controls and scene drawn, each round in a fresh page (median of the rounds).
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
const url = pathToFileURL(path.resolve(labFile)).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

for (const name of chosen.length ? chosen : EngineNames) {
  const engine = await startEngine(name);
  const times = [];
  try {
    for (let round = 0; round < rounds; ++round) {
      const page = await engine.open(url);
      await page.waitFor(() => window.cycloidLab?.drawnMs != null);
      times.push(await page.evaluate(() => window.cycloidLab.drawnMs));
      await page.close();
    }
  } finally {
    await engine.stop();
  }
  console.log(`lab ready in ${name}: ${median(times).toFixed(0)} ms (median of ${rounds}; ` +
              `${times.map((ms) => ms.toFixed(0)).join(', ')})`);
}
