// How a link with many keys opens the lab and switches its language: from the navigation to the
// first frame with the controls and the scene drawn (cycloidLab.drawnMs), and the Language
// control's change, German and back, timed around its handler (the whole task on the page's
// thread), each round in a fresh page; with the notice's sentences counted, and the browser's own
// time for so long an address: a bare page's, from the navigation until it is parsed.
//   node bench/link.mjs LAB.html [ROUNDS] [KEYS...]   (default 5 rounds; 20000 and 60000 keys)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium} from '../web/test/harness.mjs';

const [labFile, roundsText = '5', ...keysText] = process.argv.slice(2);
const rounds = Number(roundsText);
const keyCounts = keysText.length ? keysText.map(Number) : [20000, 60000];
if (!labFile || !(rounds >= 1 && rounds <= 100) || !keyCounts.every((n) => n >= 0)) {
  console.error('usage: node bench/link.mjs LAB.html [ROUNDS] [KEYS...]');
  process.exit(2);
}
const url = pathToFileURL(path.resolve(labFile)).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The lab's own link, then `count` unknown keys k0=1&k1=1&... after it.
const ownLink = '?track=cycloid,circle,incline&starts=0,3,5.2,6.5&damping-rate=0.335&speed=1';
const link = (count) => ownLink +
    Array.from({length: count}, (_, i) => `&k${i}=1`).join('');

const bare = path.join(os.tmpdir(), `cycloid-link-bench-${process.pid}.html`);
fs.writeFileSync(bare, '<!doctype html><title>bare</title><p>bare</p>');

const browser = await launchChromium();
try {
  for (const count of [0, ...keyCounts]) {
    const ready = [], switches = [], bareReady = [];
    let sentences = 0;
    for (let round = 0; round < rounds; ++round) {
      const page = await browser.newPage({viewport: {width: 1400, height: 1000}});
      await page.goto(url + link(count));
      await page.waitForFunction(() => window.cycloidLab?.drawnMs != null, null,
                                 {timeout: 300000});
      ready.push(await page.evaluate(() => window.cycloidLab.drawnMs));
      sentences = await page.locator('#notice p').count();
      for (const code of ['de', 'en']) {
        switches.push(await page.evaluate((language) => {
          const control = document.getElementById('language');
          const start = performance.now();
          control.value = language;
          control.dispatchEvent(new Event('change'));
          return performance.now() - start;
        }, code));
      }
      await page.close();
      const barePage = await browser.newPage();
      await barePage.goto(pathToFileURL(bare).href + link(count));
      bareReady.push(await barePage.evaluate(
          () => performance.getEntriesByType('navigation')[0].domInteractive));
      await barePage.close();
    }
    console.log(`link of ${count} unknown keys (${link(count).length} characters): ready in ` +
                `${median(ready).toFixed(0)} ms, a language switch ${median(switches).toFixed(0)} ms ` +
                `(medians of ${rounds} and ${2 * rounds}; ready ${ready.map((ms) => ms.toFixed(0))
                    .join(', ')}); the notice says ${sentences} sentences; a bare page with the ` +
                `same address is parsed in ${median(bareReady).toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  fs.rmSync(bare, {force: true});
}
