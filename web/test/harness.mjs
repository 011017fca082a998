// What the browser tests share: the system's Chromium, started as every test starts it, and
// their behaviours as named tests (node:test) whose checks are reported one by one.
import {test} from 'node:test';

// Starts the system's Chromium (or $CHROMIUM) headless through playwright-core.
export async function launchChromium() {
  let chromium;
  try {
    ({chromium} = await import('playwright-core'));
  } catch {
    console.error('playwright-core is missing: run `npm ci` in web/ (./web.sh does)');
    process.exit(2);
  }
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// Keeps the main-thread tasks over 50 ms of every page `context` opens, as the browser counts them,
// in the page's `window.longTasks`: each [when it began, ms]. The observer may report a task of the
// page's loading after the page is ready, so a measure counts those that began after its press.
export function recordLongTasks(context) {
  return context.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.longTasks.push([entry.startTime, Math.round(entry.duration)]);
      }
    }).observe({type: 'longtask', buffered: true});
  });
}

// The checks of one behaviour, `t`: each a subtest of it named by what it found, so that a failed
// check is reported with its message and its line in the test while the behaviour goes on to its
// other checks. Await each: `await check(condition, what)`.
export function checker(t) {
  return (condition, what) => {
    // The test's line that made the check.
    const where = new Error().stack.split('\n')[2] ?? '';
    return t.test(what, () => {
      if (condition) return;
      const failure = new Error('the check failed');
      failure.stack = `Error: the check failed\n${where}`;
      throw failure;
    });
  };
}

// A test file's behaviours, each a named test of its own run one after another: `body(check, t)`
// makes its checks, a throw ends only that behaviour (reported with its stack), and `end` runs
// after each however it ended (to close what it opened), so that the next starts afresh. The
// process exits non-zero when any check failed or any behaviour threw.
export function behaviours(end = async () => {}) {
  return (name, body) => test(name, async (t) => {
    try {
      await body(checker(t), t);
    } finally {
      await end();
    }
  });
}
