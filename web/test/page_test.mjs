// Drives cycloid.html, opened from disk, in the system's Chromium: the first picture, the run on
// the page's own clock, "Neustart", pauses, a high-density screen, the paint timings it
// measured, and the page's pixels against the native build's pictures of the scene and button.
// Each behaviour is a named test (node:test) in pages of its own: a failure or a throw in one
// leaves the others to run.
//   node --test-reporter=./reporter.mjs page_test.mjs PAGE.html SCREENSHOT_DIR [CYCLOID_TRACE BUTTON_SHOT]
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after} from 'node:test';
import {pathToFileURL} from 'node:url';

import {behaviours, launchChromium} from './harness.mjs';

const [pageFile, screenshots, traceTool, buttonShot] = process.argv.slice(2);
if (!pageFile || !screenshots) {
  console.error('usage: node page_test.mjs PAGE.html SCREENSHOT_DIR');
  process.exit(2);
}

const Navy = [0, 0, 128], Red = [255, 0, 0], Green = [0, 128, 0], Yellow = [255, 255, 0];
const Black = [0, 0, 0];
const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

// Rows of canvas pixels, read from its backing store in the page: only what a check needs
// crosses over to the test.
async function rows(page, top, count) {
  return page.evaluate(([top, count]) => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, top, canvas.width, count).data;
    return {width: canvas.width, height: canvas.height, top, data: Array.from(data)};
  }, [top, count]);
}
function at(picture, x, y) {
  const i = 4 * ((y - picture.top) * picture.width + x);
  return picture.data.slice(i, i + 3);
}
// The mean column of a colour along a row, or -1 where it does not show.
async function meanColumn(page, y, colour) {
  const picture = await rows(page, y, 1);
  let sum = 0, count = 0;
  for (let x = 0; x < picture.width; ++x) {
    if (same(at(picture, x, y), colour)) {
      sum += x;
      ++count;
    }
  }
  return count ? sum / count : -1;
}
async function pixel(page, x, y) { return at(await rows(page, y, 1), x, y); }

// Decodes two PNG files in the page and counts the pixels whose channels differ by more than 16
// levels, and the largest difference, outside `mask` (x, y, width, height; in the pictures'
// pixels). A picture given as null is the page's canvas.
async function compareImages(page, first, second, mask = null) {
  return page.evaluate(async ([a, b, mask]) => {
    const pixelsOf = async (base64) => {
      if (base64 === null) {
        const canvas = document.getElementById('canvas');
        return canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      }
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const one = await pixelsOf(a), two = await pixelsOf(b);
    if (one.width !== two.width || one.height !== two.height) {
      return {over16: one.width * one.height, largest: 255, pixels: 0,
              size: `${one.width}x${one.height} against ${two.width}x${two.height}`};
    }
    let over16 = 0, largest = 0, pixels = 0;
    for (let y = 0; y < one.height; ++y) {
      for (let x = 0; x < one.width; ++x) {
        if (mask && x >= mask[0] && x < mask[0] + mask[2] && y >= mask[1] &&
            y < mask[1] + mask[3]) continue;
        const i = 4 * (y * one.width + x);
        const difference = Math.max(Math.abs(one.data[i] - two.data[i]),
                                    Math.abs(one.data[i + 1] - two.data[i + 1]),
                                    Math.abs(one.data[i + 2] - two.data[i + 2]));
        ++pixels;
        if (difference > 16) ++over16;
        largest = Math.max(largest, difference);
      }
    }
    return {over16, largest, pixels};
  }, [first === null ? null : first.toString('base64'), second.toString('base64'), mask]);
}

// The page's canvas against a PNG of the window's client area, the button masked where the
// page's start placed it.
async function compareCanvas(page, reference, ratio) {
  const {x, y, width, height} = await page.evaluate(() => window.cycloidGeometry.button);
  return compareImages(page, null, reference, [x, y, width, height].map((v) => v * ratio));
}

const browser = await launchChromium();
after(() => browser.close());
// Each behaviour's pages are closed once it ends, however it ended.
const behaviour = behaviours(async () => {
  for (const context of browser.contexts()) await context.close();
});
const url = pathToFileURL(path.resolve(pageFile)).href;

// The page on a clock of the test's own: time moves only when the test moves it, unless it is
// left to run on its own.
async function open(deviceScaleFactor, ownClock = true) {
  const context = await browser.newContext(
      {viewport: {width: 800, height: 660}, deviceScaleFactor});
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
  if (ownClock) {
    await page.clock.install({time: new Date(2026, 11, 15, 14, 30, 0)});
    await page.clock.pauseAt(new Date(2026, 11, 15, 14, 30, 1));
  }
  await page.goto(url);
  await page.waitForFunction(() => window.cycloidReady === true);
  return {page, problems};
}

// The first picture: the window's title, its button, its client area and colour, and the four
// discs where the pixel mapping puts them right after the restart.
behaviour('the first picture', async (check) => {
  const {page} = await open(1);
  await check(await page.title() === 'Form1', 'the title is "Form1"');
  // Where the window has it (its C++ places both), and within the client area.
  const button = await page.locator('#button1').boundingBox();
  const {button: place, clientWidth, clientHeight} = await page.evaluate(() => window.cycloidGeometry);
  await check(button && ['x', 'y', 'width', 'height'].every((side) => button[side] === place[side]) &&
                  place.width > 0 && place.x + place.width <= clientWidth &&
                  place.y + place.height <= clientHeight,
              `"Neustart" at the window's place (${JSON.stringify(button)}, ${JSON.stringify(place)})`);
  await check(await page.locator('#button1').textContent() === 'Neustart', 'the button says "Neustart"');

  // The client area the program gives, which the comparisons below hold to the window's.
  const client = await page.evaluate(() => window.cycloidGeometry);
  const picture = await rows(page, 60, 300);
  await check(picture.width === client.clientWidth && picture.height === client.clientHeight,
              `the canvas is the client area, ${picture.width} x ${picture.height} pixels`);
  const face = at(picture, 700, 100);
  await check(face[0] === face[1] && face[1] === face[2] && face[0] > 200,
              `the window colour is a light grey (${face})`);
  const starts = [[80, 80, Navy], [141, 200, Red], [249, 288, Green], [372, 340, Yellow]];
  for (const [x, y, colour] of starts) {
    await check(same(at(picture, x, y), colour) && same(at(picture, x - 11, y), colour) &&
                    same(at(picture, x + 10, y), colour) && !same(at(picture, x + 13, y), colour),
                `a disc of ${colour} centred on ${x}, ${y}`);
  }
});

// The run on the page's clock: it settles and rests, "Neustart" sets it off again, and a clock
// put back or a pause while the balls run down loses no ball.
behaviour('the run settles, rests and starts again on the page\'s clock', async (check) => {
  const {page, problems} = await open(1);
  const client = await page.evaluate(() => window.cycloidGeometry);
  // The run settles: 400 ticks of 30 ms.
  await page.clock.runFor(400 * 30);
  const columns = [];
  for (const colour of [Navy, Red, Green, Yellow]) columns.push(await meanColumn(page, 580, colour));
  await check(columns[0] > 0 && columns[1] > columns[0] && columns[2] > columns[1] &&
                  columns[3] > columns[2],
              `settled on row 580 in the order navy, red, green, yellow (columns ${columns})`);
  // Once the balls rest (their last creep along the floor over) nothing changes, and nothing is
  // painted.
  await page.clock.runFor(600 * 30);
  const resting = await page.evaluate(() => window.cycloidRepaints());
  await page.clock.runFor(20 * 30);
  await check(await page.evaluate(() => window.cycloidRepaints()) === resting,
              'with the balls at rest, ticks paint nothing');
  await check(same(await pixel(page, 150, 230), Black), 'the dark rim shows at the track\'s lower left');
  await check(!same(await pixel(page, 160, 219), Black), 'the groove itself is light');
  fs.mkdirSync(screenshots, {recursive: true});
  await page.screenshot({path: path.join(screenshots, 'page.png'),
                         clip: {x: 0, y: 0, width: client.clientWidth,
                                height: client.clientHeight}});

  // "Neustart" paints nothing; the next tick shows the balls back on the track.
  await page.click('#button1');
  await check(await meanColumn(page, 580, Navy) > 0, 'a click paints nothing');
  await page.clock.runFor(30);
  const floor = await rows(page, 580, 1);
  await check(floor.data.every((v, i) => i % 4 === 3 || v === floor.data[i % 4]),
              'after the next tick no ball is on the floor');
  const navy = await meanColumn(page, 90, Navy);
  await check(navy >= 70 && navy <= 90, `the navy ball is back at the top of the track (${navy})`);

  // A clock put back an hour gives one long step, and the page goes on.
  await page.clock.setSystemTime(new Date(2026, 11, 15, 13, 30, 1));
  await page.clock.runFor(30 * 20);
  await check(problems.length === 0, `no console error (${problems.join('; ')})`);

  // A pause while the balls run down (a tab the browser held back, a suspended laptop) or the
  // clock set back: no ball is lost, and all four come to rest on the floor in their order.
  for (const pause of [100, 3000, 8000, 45000, 300000, -8000]) {
    await page.click('#button1');
    await page.clock.runFor(25 * 30);
    if (pause > 0) {
      await page.clock.fastForward(pause);
    } else {
      const now = await page.evaluate(() => Date.now());
      await page.clock.setSystemTime(new Date(now + pause));
    }
    await page.clock.runFor(400 * 30);
    const settled = [];
    for (const colour of [Navy, Red, Green, Yellow]) {
      settled.push(await meanColumn(page, 580, colour));
    }
    await check(settled[0] > 0 && settled[1] > settled[0] && settled[2] > settled[1] &&
                    settled[3] > settled[2],
                `after a pause of ${pause / 1000} s all four balls rest on the floor in order (${
                    settled})`);
  }
});

// The scene's colour is the system's button face, whatever the button is doing.
behaviour('the button\'s states leave the scene', async (check) => {
  const {page} = await open(1);
  const faceBefore = await pixel(page, 700, 100);
  await page.hover('#button1');
  await page.clock.runFor(30);
  await check(same(await pixel(page, 700, 100), faceBefore), 'hovering the button leaves the scene');
  await page.mouse.down();
  await page.clock.runFor(30);
  await check(same(await pixel(page, 700, 100), faceBefore), 'pressing the button leaves the scene');
  await page.mouse.up();
  await page.focus('#button1');
  await page.evaluate(() => { document.getElementById('button1').disabled = true; });
  await page.clock.runFor(30);
  await check(same(await pixel(page, 700, 100), faceBefore),
              'a focused or disabled button leaves the scene');
  await page.evaluate(() => { document.getElementById('button1').disabled = false; });
});

if (traceTool && buttonShot) {
  // Pixel for pixel against the window's pictures of the same steps, at device pixel ratios 1
  // and 2, the button masked: at most 200 pixels' worth (at ratio 2, four device pixels to a
  // pixel) more than 16 levels apart, none more than 64. What is left is how the browser and
  // the desktop smooth the discs' edges, a tenth of a device pixel apart.
  for (const ratio of [1, 2]) {
    behaviour(`the canvas is the window's picture at device pixel ratio ${ratio}`, async (check) => {
      const fresh = await open(ratio);
      let tick = 0;
      for (const step of [0, 70, 300]) {
        await fresh.page.clock.runFor((step - tick) * 30);
        tick = step;
        const reference = execFileSync(traceTool, ['--frame', '-', '--at', String(step),
                                                   '--steps', '300', '--frame-scale',
                                                   String(ratio)]);
        const result = await compareCanvas(fresh.page, reference, ratio);
        await check(result.over16 <= 200 * ratio * ratio && result.largest <= 64,
                    `ratio ${ratio}, tick ${step}: ${result.over16} pixels differ by more than 16 ` +
                        `levels, at most ${result.largest} (of ${result.pixels})`);
      }
      await check(fresh.problems.length === 0, `no console error (${fresh.problems.join('; ')})`);
    });
  }
  // The button as the window draws it: the same face, border and text, to a third of its box.
  behaviour('the button is the window\'s', async (check) => {
    const {page} = await open(1);
    const shot = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'cycloid-')), 'button.png');
    execFileSync(buttonShot, [shot]);
    const mine = await page.locator('#button1').screenshot();
    const buttons = await compareImages(page, mine, fs.readFileSync(shot));
    await check(buttons.over16 * 3 <= buttons.pixels,
                `the button is the window's: ${buttons.over16} of ${buttons.pixels} pixels differ by ` +
                    `more than 16 levels`);
  });
}

// What the paints cost, measured by the page on the browser's real clock over two seconds: said,
// not checked (a busy machine makes it what it will).
behaviour('the paint timings the page measured', async (check, t) => {
  const timed = await open(1, false);
  await timed.page.waitForTimeout(2000);
  const times = await timed.page.evaluate(() => window.cycloidPaintTimes());
  t.diagnostic(`paint times: first ${times.first.toFixed(2)} ms, steady ${
      times.steadyMedian.toFixed(3)} ms (median of ${times.steadyCount})`);
});

// On a high-density screen the backing store has the device's pixels.
behaviour('a high-density screen', async (check) => {
  const sharp = await open(2);
  const picture = await rows(sharp.page, 160, 1);
  await check(picture.width === 1562 && picture.height === 1252,
              `at device pixel ratio 2 the canvas has 1562 x 1252 pixels (${picture.width} x ${
                  picture.height})`);
  await check(same(at(picture, 2 * 80, 2 * 80), Navy) && same(at(picture, 2 * 80 - 22, 2 * 80), Navy) &&
                  !same(at(picture, 2 * 80 - 26, 2 * 80), Navy),
              'the navy disc is drawn at twice the size');
  await check(sharp.problems.length === 0, `no console error at ratio 2 (${sharp.problems.join('; ')})`);
});

// On a phone the picture is scaled down whole to the screen's width, in its proportions, and
// nothing scrolls sideways.
behaviour('a phone', async (check) => {
  const context = await browser.newContext({viewport: {width: 390, height: 844},
                                            isMobile: true, hasTouch: true});
  const phone = await context.newPage();
  await phone.goto(url);
  await phone.waitForFunction(() => window.cycloidReady === true);
  const fit = await phone.evaluate(() => {
    const box = document.getElementById('form1').getBoundingClientRect();
    return {wide: document.documentElement.scrollWidth, width: box.width, height: box.height,
            lang: document.documentElement.lang};
  });
  await check(fit.wide === 390 && Math.abs(fit.width - 390) < 0.5 &&
                  Math.abs(fit.height - 390 * 626 / 781) < 0.5,
              `on a 390-pixel phone the picture is 390 wide in its proportions (${JSON.stringify(fit)})`);
  await check(fit.lang === 'de', 'the page\'s language is German, as its one word is');
  await context.close();
});
