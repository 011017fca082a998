// Main-thread task time per second of the demonstration page and of the bare page, each opened
// afresh in the system's Chromium, in rounds that alternate which goes first; "Neustart" is
// clicked every 6 s in both. Beside it, the CPU time of all the processes of the browser it
// started over the same seconds. Prints each round and the median ratios.
//   node bench/page_cpu.mjs PAGE.html BARE.html [ROUNDS] [SECONDS]
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {launchChromium} from '../web/test/harness.mjs';

const [pageFile, bareFile, roundsText = '5', secondsText = '12'] = process.argv.slice(2);
const rounds = Number(roundsText), seconds = Number(secondsText);
if (!pageFile || !bareFile || !(rounds >= 1) || !(seconds >= 1)) {
  console.error('usage: node bench/page_cpu.mjs PAGE.html BARE.html [ROUNDS] [SECONDS]');
  process.exit(2);
}

const browser = await launchChromium();

// The bare page draws at the demonstration page's own client area and pixel mapping.
async function bareAddress() {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(path.resolve(pageFile)).href);
  await page.waitForFunction(() => window.cycloidReady === true);
  const g = await page.evaluate(() => window.cycloidGeometry);
  await page.close();
  const url = pathToFileURL(path.resolve(bareFile));
  const b = g.button;
  url.search = `?geometry=${[g.clientWidth, g.clientHeight, g.scale, g.originX, g.originY]}` +
      `&button=${[b.x, b.y, b.width, b.height]}`;
  return url.href;
}
const bareHref = await bareAddress();

// CPU seconds so far of the browser this benchmark started: the processes descended from this
// one, as the kernel counts them (a browser another program runs on the machine is not ours).
function browserCpu() {
  const stats = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      // After the command's name in parentheses: state, parent, ... user and system ticks.
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ').at(-1).split(' ');
      stats.set(Number(pid), {parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12])});
    } catch {
      // gone meanwhile
    }
  }
  const ours = (pid) => {
    for (let at = stats.get(pid)?.parent; at; at = stats.get(at)?.parent) {
      if (at === process.pid) return true;
    }
    return false;
  };
  let ticks = 0;
  for (const [pid, {ticks: own}] of stats) if (ours(pid)) ticks += own;
  return ticks / 100;
}

// Seconds of main-thread tasks, and of all the browser's CPU, per second of animation.
async function measure(href) {
  const context = await browser.newContext({viewport: {width: 800, height: 660}});
  const page = await context.newPage();
  await page.goto(href);
  await page.waitForFunction(() => window.cycloidReady === true || window.bareReady === true);
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  const taskTime = async () => (await session.send('Performance.getMetrics'))
                                   .metrics.find((m) => m.name === 'TaskDuration').value;
  await page.waitForTimeout(1000);
  const before = await taskTime();
  const cpuBefore = browserCpu();
  const started = Date.now();
  for (let s = 0; s < seconds; s += 6) {
    await page.click('#button1');
    await page.waitForTimeout(Math.min(6, seconds - s) * 1000);
  }
  const elapsed = (Date.now() - started) / 1000;
  const perSecond = (await taskTime() - before) / elapsed;
  const cpu = (browserCpu() - cpuBefore) / elapsed;
  await context.close();
  return {main: perSecond, cpu};
}

const ratios = [], cpuRatios = [];
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
for (let round = 1; round <= rounds; ++round) {
  const pageFirst = round % 2 === 1;
  const pageHref = pathToFileURL(path.resolve(pageFile)).href;
  const first = await measure(pageFirst ? pageHref : bareHref);
  const second = await measure(pageFirst ? bareHref : pageHref);
  const [cycloid, bare] = pageFirst ? [first, second] : [second, first];
  ratios.push(cycloid.main / bare.main);
  cpuRatios.push(cycloid.cpu / bare.cpu);
  console.log(`round ${round}: main thread: page ${(1000 * cycloid.main).toFixed(1)} ms/s, bare ${
      (1000 * bare.main).toFixed(1)} ms/s (${(cycloid.main / bare.main).toFixed(2)}); all CPU: page ${
      (1000 * cycloid.cpu).toFixed(0)} ms/s, bare ${(1000 * bare.cpu).toFixed(0)} ms/s`);
}
await browser.close();
console.log(`median ratio of main-thread time, page to bare page: ${median(ratios).toFixed(2)}`);
console.log(`median ratio of the browser's CPU time, page to bare page: ${
    median(cpuRatios).toFixed(2)}`);
