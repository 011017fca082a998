// The page's layout for the window: where the stopwatch goes, the room the scenes and the
// charts have, fitted anew as the window changes; and full screen, for a projector.

import {Geometry} from './core.js';
import {page} from './store.js';
import {draw} from './views.js';
import {words} from './words.js';

const $ = (id) => document.getElementById(id);

// A chart's width for `room` pixels: at least 360, unless the page's column is narrower.
const chartWidth = (room) => Math.floor(Math.min(Math.max(360, room),
                                                 document.documentElement.clientWidth - 32));
// The charts' widths for the page's columns as they are.
export const runChartWidth = () => chartWidth(Math.min(720, $('more').clientWidth || 560));
export const sweepChartWidth = () =>
  chartWidth(Math.min(720, ($('sweep-section').clientWidth - 16) / 2));

// On a wide screen the page works out where the stopwatch goes, beside the scenes or under them,
// whichever leaves the scenes larger with everything inside the window, and the room that leaves
// the scenes ({width, height} in CSS pixels); elsewhere the scenes take the column's width and
// share about half the window's height, which they keep in view while the page scrolls.
export function arrange(rows) {
  const body = document.body;
  const root = document.documentElement;
  if (getComputedStyle(root).getPropertyValue('--wide').trim() !== '1') {
    body.classList.remove('under');
    const bar = $('run-bar').offsetHeight + $('status-line').offsetHeight;
    return {width: root.clientWidth - 24,
            height: Math.max(rows * 90, 0.5 * window.innerHeight - bar)};
  }
  const gap = 12;
  const table = $('stopwatch');
  // Under the scenes, the stopwatch and room for two lines of what comes under it as the run
  // goes on (the fastest path, the class's prediction), which then need not move the scenes.
  const line = parseFloat(getComputedStyle(table).fontSize) * 1.4;
  const side = {width: table.offsetWidth + 4, height: table.offsetHeight + 2 * line};
  // Everything right of the set-up's column, from the top of the scenes to the window's foot.
  const right = root.clientWidth - $('controls').getBoundingClientRect().right - gap -
                parseFloat(getComputedStyle(body).paddingRight);
  const top = $('status-line').getBoundingClientRect().bottom + window.scrollY;
  const height = window.innerHeight - top - 12;
  const rooms = {beside: {width: right - side.width - gap, height},
                 under: {width: right, height: height - side.height - gap}};
  const scale = ({width, height: tall}) => Math.min(width / Geometry.ClientWidth,
                                                    tall / (rows * Geometry.ClientHeight));
  const under = scale(rooms.under) > scale(rooms.beside);
  body.classList.toggle('under', under);
  return under ? rooms.under : rooms.beside;
}

// A window made narrower or wider, or turned: the scenes and the charts fit their columns anew,
// once a frame.
// The window's resize event, and the page's box as the browser lays it out (some engines tell the
// event before the new size is laid out).
let refit = 0;
let laidOutFor = '';  // the window's size the layout was worked out for
export function fitAnew() {
  if (refit) return;
  refit = requestAnimationFrame(() => {
    refit = 0;
    // Not before the page is set up, which fits them anew.
    if (page.store.state.ready) fitNow();
  });
}

// The same at once: as the page opens, before it is first shown.
export function fitNow() {
  laidOutFor = `${window.innerWidth}x${window.innerHeight}`;
  page.clock.fit();
  const bars = page.energyBars.fit();
  if (page.scenes.fit(true) || bars) draw();
  // The charts in a task of their own, once the frame with the scenes is drawn.
  setTimeout(() => {
    page.runCharts.resize(runChartWidth());
    page.sweepCharts.resize(sweepChartWidth());
  }, 0);
}

export function wireLayout() {
  window.addEventListener('resize', fitAnew);
  // The layout is worked out for the window, not for what the run writes into it, so that
  // nothing moves while a run plays; the page's box is watched as well because some engines
  // tell the resize before they lay the page out anew.
  new ResizeObserver(() => {
    const size = `${window.innerWidth}x${window.innerHeight}`;
    if (size !== laidOutFor) fitAnew();
  }).observe(document.documentElement);
  // Full screen, for a projector: the page fills the screen, and the scenes fit it anew. Where
  // the browser offers none (a phone's), there is no such control.
  if (document.fullscreenEnabled) {
    $('full-screen').hidden = false;
    $('full-screen').addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen();
    });
    document.addEventListener('fullscreenchange', showFullScreen);
  }
}
// The full-screen button's words for the state the page is in.
export function showFullScreen() {
  $('full-screen').textContent = document.fullscreenElement ? words.leaveFullScreen
                                                            : words.fullScreen;
}
