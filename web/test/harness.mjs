// What the browser tests share: the system's Chromium, started as every test starts it, and a
// tally of named checks.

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

// Prints each check as it is made; failures() counts those that failed.
export function checks() {
  let failed = 0;
  return {
    check(condition, what) {
      console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
      if (!condition) failed++;
    },
    failures: () => failed,
  };
}
