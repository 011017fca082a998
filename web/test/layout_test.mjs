// The lab as a class meets it, on every screen: a projector's, a laptop's, a tablet's either way
// up and a phone's, with one track and three, the swing and a sweep shown, in German and English.
// Each cell is checked from the elements' boxes and the scenes' own list of what they drew where:
// nothing wider than the window, no text cut off or over another, no scene's text over the track,
// a ball or another text; on a projector the run's controls, the scenes, the clock and the
// stopwatch in view together and the text large enough for the back row; on a phone or an
// upright tablet the scenes and the clock still in view once the page is scrolled down. Each
// set-up in each language is a named test (node:test) in a page of its own: a failure or a throw
// in one leaves the others to run.
//   node --test-reporter=./reporter.mjs layout_test.mjs ENGINE LAB.html      (webkit: under xvfb-run)
import path from 'node:path';
import {after as afterAll} from 'node:test';
import {pathToFileURL} from 'node:url';

import {startEngine} from './engines.mjs';
import {behaviours} from './harness.mjs';

const [engineName, labFile] = process.argv.slice(2);
if (!engineName || !labFile) {
  console.error('usage: node layout_test.mjs ENGINE LAB.html');
  process.exit(2);
}

const Screens = [
  {name: 'projector', width: 1024, height: 768},
  {name: 'projector', width: 1280, height: 720},
  {name: 'projector', width: 1366, height: 768},
  {name: 'projector', width: 1920, height: 1080},
  {name: 'laptop', width: 1440, height: 900},
  {name: 'tablet upright', width: 768, height: 1024},
  {name: 'phone', width: 390, height: 844},
  {name: 'phone', width: 360, height: 640},
];
const SetUps = [
  {name: 'one track', query: ''},
  {name: 'three tracks', query: 'track=cycloid,circle,incline'},
  {name: 'the swing', query: 'track=cycloid,circle,incline&swing=1'},
  {name: 'a sweep shown', query: 'track=cycloid,circle', sweep: true},
];
const Languages = ['de', 'en'];

// Runs in the page: what is wrong with it as it stands, as sentences. While balls move (`moving`)
// they may pass over a scale's figure, which lies under them; their numbers still may not.
function inspect(moving = false) {
  const problems = [];
  window.scrollTo(0, 0);
  const view = {width: document.documentElement.clientWidth, height: window.innerHeight};
  const wide = getComputedStyle(document.documentElement).getPropertyValue('--wide').trim() === '1';
  const shown = (element) => element.getClientRects().length > 0 &&
      getComputedStyle(element).visibility !== 'hidden';
  const name = (element) => element.id ? `#${element.id}`
      : `${element.tagName.toLowerCase()}${element.className ? `.${String(element.className).split(' ')[0]}` : ''}` +
        `("${element.textContent.trim().slice(0, 24)}")`;
  const overlap = (a, b, slack = 1) => a.left + slack < b.right && b.left + slack < a.right &&
                                      a.top + slack < b.bottom && b.top + slack < a.bottom;

  if (document.documentElement.scrollWidth > view.width + 1) {
    problems.push(`the page is ${document.documentElement.scrollWidth} px wide in a ${view.width} px window`);
  }

  // Every piece of text the page shows, with the element it belongs to; the boxes it must stay
  // inside are its element's clipping ancestors and the window's width.
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!node.textContent.trim() || !shown(element) || element.closest('script, style, option, #print-setup')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const rect of range.getClientRects()) {
      if (rect.width < 1 || rect.height < 1) continue;
      texts.push({element, rect, node});
    }
  }
  // Controls whose text the browser draws inside them.
  for (const control of document.querySelectorAll('input:not([type=checkbox]), select')) {
    if (!shown(control)) continue;
    const rect = control.getBoundingClientRect();
    texts.push({element: control, rect, node: control});
    if (control.scrollWidth > control.clientWidth + 1) {
      problems.push(`${name(control)}'s text is cut off (${control.scrollWidth} > ${control.clientWidth} px)`);
    }
  }
  for (const {element, rect} of texts) {
    if (rect.left < -1 || rect.right > view.width + 1) {
      problems.push(`${name(element)} reaches outside the window (${Math.round(rect.left)}–${Math.round(rect.right)} px)`);
      continue;
    }
    for (let box = element.parentElement; box && box !== document.body; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const outer = box.getBoundingClientRect();
      if (rect.left < outer.left - 1 || rect.right > outer.right + 1 ||
          rect.top < outer.top - 1 || rect.bottom > outer.bottom + 1) {
        problems.push(`${name(element)} is cut off by ${name(box)}`);
        break;
      }
    }
    // A button's or a cell's text inside its own box.
    const own = element.closest('button, th, td, label, legend, caption');
    if (own && own !== element.closest('label')?.parentElement) {
      const outer = own.getBoundingClientRect();
      if (rect.left < outer.left - 1 || rect.right > outer.right + 1) {
        problems.push(`${name(element)} runs out of its ${own.tagName.toLowerCase()}`);
      }
    }
  }
  for (let i = 0; i < texts.length; ++i) {
    for (let j = i + 1; j < texts.length; ++j) {
      const a = texts[i], b = texts[j];
      if (a.node === b.node || a.element.contains(b.element) || b.element.contains(a.element)) continue;
      if (overlap(a.rect, b.rect, 2)) {
        problems.push(`"${a.node.textContent?.trim().slice(0, 30) ?? name(a.element)}" lies over ` +
                      `"${b.node.textContent?.trim().slice(0, 30) ?? name(b.element)}"`);
      }
    }
  }

  // The scenes' own texts: inside the scene, clear of the track, the balls and each other; the
  // balls' numbers on the page where the scene placed them; every ball at least 1.5 % of the
  // scene's width.
  const drawn = window.cycloidLab.drawn();
  const canvases = [...document.querySelectorAll('#scenes canvas:not(.ball-numbers)')];
  drawn.forEach((scene, r) => {
    const where = `scene ${r + 1}`;
    const box = canvases[r].getBoundingClientRect();
    if (Math.abs(box.width - scene.width) > 1 || Math.abs(box.height - scene.height) > 1) {
      problems.push(`${where} is drawn ${Math.round(box.width)} × ${Math.round(box.height)} px, listed ` +
                    `${Math.round(scene.width)} × ${Math.round(scene.height)}`);
    }
    if (box.left < -1 || box.right > view.width + 1) problems.push(`${where} reaches outside the window`);
    const rect = (l) => ({left: l.x, top: l.y, right: l.x + l.width, bottom: l.y + l.height});
    const near = (l, {x, y}, distance) =>
      Math.hypot(Math.max(l.x - x, 0, x - l.x - l.width), Math.max(l.y - y, 0, y - l.y - l.height)) < distance;
    scene.labels.forEach((label, i) => {
      if (label.x < -0.5 || label.y < -0.5 || label.x + label.width > scene.width + 0.5 ||
          label.y + label.height > scene.height + 0.5) {
        problems.push(`${where}: "${label.text}" is outside the scene`);
      }
      if ((label.number || !moving) && scene.balls.some((ball) => near(label, ball, ball.r))) {
        problems.push(`${where}: "${label.text}" lies over a ball`);
      }
      const clearance = label.number ? scene.numberClearance : scene.clearance;
      if (scene.track.some(([x, y]) => near(label, {x, y}, clearance))) {
        problems.push(`${where}: "${label.text}" lies over the track`);
      }
      for (const other of scene.labels.slice(i + 1)) {
        if (overlap(rect(label), rect(other), 0.5)) {
          problems.push(`${where}: "${label.text}" lies over "${other.text}"`);
        }
      }
    });
    scene.balls.forEach((ball) => {
      if (2 * ball.r < 0.015 * scene.width) problems.push(`${where}: a ball is ${(2 * ball.r).toFixed(1)} px across`);
      if (ball.x < 0 || ball.y < 0 || ball.x > scene.width || ball.y > scene.height) {
        problems.push(`${where}: a ball is outside the scene`);
      }
    });
    // Each number written on the numbers' layer where the scene placed it.
    const layer = canvases[r].parentElement.querySelector('canvas.ball-numbers');
    const ratio = layer.width / layer.getBoundingClientRect().width;
    const context = layer.getContext('2d');
    [0, 1, 2, 3].forEach((b) => {
      const listed = scene.labels.find((label) => label.text === String(b + 1) && label.number);
      const data = listed && context.getImageData(Math.floor(listed.x * ratio), Math.floor(listed.y * ratio),
                                                  Math.ceil(listed.width * ratio),
                                                  Math.ceil(listed.height * ratio)).data;
      if (!data?.some((value, i) => i % 4 === 3 && value > 200 && data[i - 3] < 100)) {
        problems.push(`${where}: ball ${b + 1}'s number is not written where the scene placed it`);
      }
    });
  });

  const inView = (element) => {
    const rect = element.getBoundingClientRect();
    return rect.top >= -1 && rect.left >= -1 && rect.bottom <= view.height + 1 && rect.right <= view.width + 1;
  };
  if (wide) {
    // The lesson's view, all in the window at once, and lettering for the back row.
    for (const id of ['play', 'step', 'restart', 'scenes', 'clock', 'stopwatch']) {
      const element = document.getElementById(id);
      if (!inView(element)) {
        const {top, bottom} = element.getBoundingClientRect();
        problems.push(`#${id} is not in view with the rest (${Math.round(top)}–${Math.round(bottom)} px)`);
      }
    }
    const least = 0.022 * view.height - 0.5;
    const lettered = [...document.querySelectorAll('#stopwatch td, #stopwatch th, #stopwatch caption, ' +
                                                   '.field label, .scene-name')];
    for (const element of lettered.filter(shown)) {
      const size = parseFloat(getComputedStyle(element).fontSize);
      if (size < least) {
        problems.push(`${name(element)}'s text is ${size} px, under 2.2 % of the window's height`);
        break;
      }
    }
    if (window.cycloidLab.labelSize() < least) problems.push(`the scenes' lettering is ${window.cycloidLab.labelSize()} px`);
  }
  return {problems, wide, view: {...view, outer: window.innerWidth}};
}

// Runs in the page on a narrow or upright screen: scrolled down to the stopwatch's foot, whether
// the run's controls, its clock and the scenes are still in view; then back to the top.
async function stayInView() {
  const table = document.getElementById('stopwatch').getBoundingClientRect();
  window.scrollTo(0, table.bottom + window.scrollY - window.innerHeight / 2);
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const missing = ['play', 'clock', 'scenes'].filter((id) => {
    const rect = document.getElementById(id).getBoundingClientRect();
    return rect.top < -1 || rect.bottom > window.innerHeight + 1;
  });
  const scrolled = window.scrollY;
  window.scrollTo(0, 0);
  return {missing, scrolled};
}

const settle = (page) => page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)))));

const engine = await startEngine(engineName);
afterAll(() => engine.stop());
const labUrl = pathToFileURL(path.resolve(labFile)).href;
// The page a behaviour opened, closed once it ends however it ended.
let current = null;
const behaviour = behaviours(async () => {
  await current?.close().catch(() => {});
  current = null;
});
for (const setUp of SetUps) {
  for (const language of Languages) {
    behaviour(`${setUp.name}, ${language}`, async (check) => {
      const query = `?lang=${language}${setUp.query ? `&${setUp.query}` : ''}`;
      const page = current = await engine.open(labUrl + query,
                                               {width: Screens[0].width, height: Screens[0].height});
      await page.waitFor(() => window.cycloidLab?.ready === true, null, 30000);
      if (setUp.sweep) {
        await page.click('#sweep');
        await page.waitFor(() => window.cycloidLab.sweepMs !== null, null, 60000);
      }
      for (const screen of Screens) {
        await page.resize(screen.width, screen.height);
        await settle(page);
        const {problems, wide, view} = await page.evaluate(inspect);
        // WebKitGTK's MiniBrowser keeps its window wider than a phone's (about 450 px): there the
        // phone's cells are checked at the narrowest width it takes, and named so.
        const narrowest = engineName === 'webkit' && view.outer > screen.width && screen.width < 480;
        const cell = `${engineName}, ${screen.name} ${screen.width} × ${screen.height}` +
                     `${narrowest ? ` (as ${view.outer} px)` : ''}, ${setUp.name}, ${language}`;
        if (Math.abs(view.outer - screen.width) > 1 && !narrowest) {
          problems.push(`the window is ${view.outer} px wide`);
        }
        const projector = screen.width >= 900 && screen.width > screen.height;
        if (projector !== wide) problems.push(`laid out ${wide ? 'wide' : 'narrow'}`);
        if (!wide) {
          const {missing, scrolled} = await page.evaluate(stayInView);
          if (scrolled > 0 && missing.length) {
            problems.push(`scrolled down, ${missing.map((id) => `#${id}`).join(', ')} left the screen`);
          }
        }
        const unique = [...new Set(problems)];
        await check(unique.length === 0, `${cell}: ${unique.length ? unique.slice(0, 6).join('; ') : 'whole'}`);
      }
      // Played to the moment it holds at the bottom, on a projector: the scenes stay where they
      // were (nothing the run writes moves them) and the view is still whole.
      if (!setUp.sweep) {
        await page.resize(1024, 768);
        await settle(page);
        const box = () => page.evaluate(() => {
          const {left, top, width, height} = document.getElementById('scenes').getBoundingClientRect();
          return [left, top, width, height].map(Math.round).join();
        });
        const before = await box();
        await page.click('#play');
        await page.waitFor(() => window.cycloidLab.stepCount() > 0 && !window.cycloidLab.playing(),
                           null, 60000);
        await settle(page);
        const after = await box();
        const {problems} = await page.evaluate(inspect, true);
        if (after !== before) problems.push(`the scenes moved from ${before} to ${after}`);
        await check(problems.length === 0, `${engineName}, projector 1024 × 768, ${setUp.name}, ${language}, ` +
                                           `held at the bottom: ${problems.slice(0, 6).join('; ') || 'whole'}`);
      }
      const errors = page.errors();
      await check(errors.length === 0, `${engineName}, ${setUp.name}, ${language}: no errors (${errors.join('; ') || 'none'})`);
      await page.close();
      current = null;
    });
  }
}
