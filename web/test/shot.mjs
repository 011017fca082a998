// Screenshots of lab.html as it opens, for looking at it: one PNG per size and query.
//   node shot.mjs LAB.html OUTDIR WIDTHxHEIGHT[,...] [QUERY ...]
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium} from './harness.mjs';

const [labFile, outDir, sizes, ...queries] = process.argv.slice(2);
if (!labFile || !outDir || !sizes) {
  console.error('usage: node shot.mjs LAB.html OUTDIR WIDTHxHEIGHT[,...] [QUERY ...]');
  process.exit(2);
}
const browser = await launchChromium();
for (const size of sizes.split(',')) {
  const [width, height] = size.split('x').map(Number);
  for (const query of queries.length ? queries : ['']) {
    const page = await browser.newPage({viewport: {width, height}});
    await page.goto(pathToFileURL(path.resolve(labFile)).href + query);
    await page.waitForFunction(() => window.cycloidLab?.ready === true);
    await page.waitForTimeout(300);
    const name = `${size}${query.replace(/[^a-z0-9=,]+/gi, '_')}.png`;
    await page.screenshot({path: path.join(outDir, name)});
    console.log(path.join(outDir, name));
    await page.close();
  }
}
await browser.close();
