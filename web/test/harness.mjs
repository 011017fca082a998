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
