// The three browser engines the pages are tested in, each from Debian, behind one small
// interface: Chromium through playwright-core, Firefox ESR through WebDriver BiDi
// (puppeteer-core), WebKitGTK's MiniBrowser through its WebDriver (WebKitWebDriver, which needs
// a display: run under xvfb-run).
//
//   const engine = await startEngine('firefox');
//   const page = await engine.open(url, {width, height});
//   await page.evaluate((arg) => ..., arg);  await page.waitFor((arg) => ..., arg, ms);
//   await page.click('#play');  await page.resize(width, height);  page.errors();
//   await page.click('#play');  await page.type('#dt', '0,01');  page.errors();
//   await page.close();  await engine.stop();
import {spawn} from 'node:child_process';
import net from 'node:net';

import {launchChromium} from './harness.mjs';

export const EngineNames = ['chromium', 'firefox', 'webkit'];

const MiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

async function chromium() {
  const browser = await launchChromium();
  return {
    async open(url, {width = 1400, height = 1000} = {}) {
      const context = await browser.newContext({viewport: {width, height}});
      const page = await context.newPage();
      const errors = [];
      page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(url);
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitFor: (fn, arg, ms = 30000) => page.waitForFunction(fn, arg, {timeout: ms}),
        click: (selector) => page.click(selector),
        resize: (width, height) => page.setViewportSize({width, height}),
        // Types `text` into a field in place of what it held, and leaves it with Tab.
        async type(selector, text) {
          await page.fill(selector, '');
          await page.type(selector, text);
          await page.press(selector, 'Tab');
        },
        errors: () => errors.slice(),
        close: () => context.close(),
      };
    },
    stop: () => browser.close(),
  };
}

async function firefox() {
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch {
    console.error('puppeteer-core is missing: run `npm ci` in web/ (./web.sh does)');
    process.exit(2);
  }
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true, protocolTimeout: 120000,
  });
  return {
    async open(url, {width = 1400, height = 1000} = {}) {
      const page = await browser.newPage();
      const errors = [];
      page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      page.on('pageerror', (error) => errors.push(String(error.message ?? error)));
      await page.setViewport({width, height});
      await page.goto(url);
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitFor: (fn, arg, ms = 30000) => page.waitForFunction(fn, {timeout: ms}, arg),
        click: (selector) => page.click(selector),
        resize: (width, height) => page.setViewport({width, height}),
        async type(selector, text) {
          await page.$eval(selector, (field) => field.select());
          await page.type(selector, text);
          await page.keyboard.press('Tab');
        },
        errors: () => errors.slice(),
        close: () => page.close(),
      };
    },
    stop: () => browser.close(),
  };
}

// A port no one listens on.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function webkit() {
  if (!process.env.DISPLAY) {
    console.error('WebKitGTK needs a display: run the test under xvfb-run');
    process.exit(2);
  }
  const port = await freePort();
  const driver = spawn(process.env.WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`],
                       {stdio: 'ignore'});
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, route, body) => {
    const response = await fetch(base + route, {
      method, headers: {'content-type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const {value} = await response.json();
    if (value?.error) throw new Error(`WebDriver ${route}: ${value.error}: ${value.message}`);
    return value;
  };
  // The driver takes a moment to listen.
  let session = null;
  for (let attempt = 0; attempt < 100 && !session; ++attempt) {
    try {
      session = await call('POST', '/session', {capabilities: {alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {binary: process.env.MINIBROWSER || MiniBrowser,
                                     args: ['--automation']},
      }}});
    } catch (error) {
      if (!/fetch failed|ECONNREFUSED/.test(String(error.cause ?? error))) throw error;
      await pause(100);
    }
  }
  if (!session) throw new Error('WebKitWebDriver did not start');
  const at = `/session/${session.sessionId}`;
  // Runs `fn(arg)` in the page; what it returns (or its promise's value) comes back.
  const evaluate = (fn, arg) => call('POST', `${at}/execute/async`, {
    script: `const done = arguments[arguments.length - 1];
             Promise.resolve((${fn}).call(null, arguments[0])).then(done,
                 (error) => done({__failed: String(error)}));`,
    args: [arg ?? null],
  }).then((value) => {
    if (value?.__failed) throw new Error(value.__failed);
    return value;
  });
  let frame = null;
  const find = async (selector) => Object.values(
      await call('POST', `${at}/element`, {using: 'css selector', value: selector}))[0];
  return {
    // Classic WebDriver gives no console or page errors: the pages say their own failures in
    // their notice, which the tests read.
    async open(url, {width = 1400, height = 1000} = {}) {
      // The driver sets the window's outer size: the view is somewhat smaller.
      await call('POST', `${at}/window/rect`, {width, height});
      await call('POST', `${at}/url`, {url});
      return {
        evaluate,
        async waitFor(fn, arg, ms = 30000) {
          for (const end = Date.now() + ms; Date.now() < end; await pause(100)) {
            if (await evaluate(fn, arg)) return;
          }
          throw new Error(`timed out waiting for ${fn}`);
        },
        async click(selector) {
          await call('POST', `${at}/element/${await find(selector)}/click`, {});
        },
        // The field cleared, then the text's keys and Tab.
        async type(selector, text) {
          const element = await find(selector);
          await call('POST', `${at}/element/${element}/clear`, {});
          await call('POST', `${at}/element/${element}/value`, {text: `${text}\uE004`});
        },
        // The driver sets the window's outer size: the frame's share is added to reach a view
        // of the size asked for.
        async resize(width, height) {
          // The frame's share, measured once the window has settled at a size.
          if (!frame) {
            await call('POST', `${at}/window/rect`, {width, height});
            await pause(300);
            const [w, h] = await evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
            frame = {width: Math.max(0, w), height: Math.max(0, h)};
          }
          await call('POST', `${at}/window/rect`, {width: width + frame.width, height: height + frame.height});
          // Until the view has its new size (or the narrowest the browser takes).
          for (let i = 0; i < 20; ++i) {
            await pause(100);
            const [w, h] = await evaluate(() => [innerWidth, innerHeight]);
            if (h === height && (w === width || w > width)) break;
          }
        },
        errors: () => [],
        close: () => call('POST', `${at}/url`, {url: 'about:blank'}),
      };
    },
    async stop() {
      await call('DELETE', at).catch(() => {});
      driver.kill();
    },
  };
}

// Starts an engine by name.
export function startEngine(name) {
  const start = {chromium, firefox, webkit}[name];
  if (!start) throw new Error(`no engine ${name}: one of ${EngineNames.join(', ')}`);
  return start();
}
