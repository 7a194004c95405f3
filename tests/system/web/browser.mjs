// Headless chromium for the web edition's tests, only ever inside a network
// namespace that has nothing but loopback: the tests refuse to run elsewhere.
import fs from 'node:fs';
import os from 'node:os';
import puppeteer from 'puppeteer-core';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// True when this process sees no network interface but loopback, and that
// has only the loopback addresses.
export function onlyLoopback() {
  const interfaces = os.networkInterfaces();
  const names = Object.keys(interfaces);
  return names.length === 1 && names[0] === 'lo' && interfaces.lo.every(a => a.internal);
}

export function refuseOutsideNamespace() {
  if (!onlyLoopback()) {
    console.error('refusing to run: this is not a network namespace with only loopback ' +
                  '(run it through tests/system/web/isolated.sh)');
    process.exit(2);
  }
}

// A fresh profile unless one is given (a browser started again on the same
// profile keeps its storage), removed when the browser closes or this process
// ends; headless: false shows the window on $DISPLAY (a virtual X display).
export async function launch({userDataDir, headless = true, env} = {}) {
  refuseOutsideNamespace();
  const args = [
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--disable-background-networking', '--no-first-run', '--disable-component-update',
    '--disable-sync', '--disable-default-apps', '--disable-extensions', '--mute-audio',
    '--autoplay-policy=user-gesture-required', '--disable-gpu',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const fresh = userDataDir ? null : fs.mkdtempSync('/tmp/flashcards-chromium-');
  const remove = () => fs.rmSync(fresh, {recursive: true, force: true});
  if (fresh) process.on('exit', remove);
  const browser = await puppeteer.launch({executablePath: CHROMIUM, headless, args, env,
                                          userDataDir: userDataDir || fresh});
  if (fresh) {
    const close = browser.close.bind(browser);
    browser.close = async () => {
      await close();
      remove();
      process.off('exit', remove);
    };
  }
  return browser;
}

// Fails the test when the page asks for anything from another origin.
export function keepOnOrigin(page, origin, failures) {
  page.on('request', request => {
    const url = request.url();
    if (!url.startsWith(origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:'))
      failures.push('the page asked for ' + url);
  });
}

// The checks of a test: each printed as it is made, the failed ones kept.
export function checker() {
  const failures = [];
  const check = (ok, what) => {
    if (!ok) failures.push(what);
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  };
  return {failures, check};
}

export const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// The events the page's trace holds so far.
export const traceEvents = async page => (await page.$eval('#trace', e => e.textContent).catch(() => ''))
  .split('\n').filter(Boolean).map(line => JSON.parse(line));

// Waits until the page's trace holds at least `count` events that pass test;
// if they are not there in time, the check that the trace shows `what` fails.
export async function waitForTrace(page, check, test, what, count = 1, timeout = 5000) {
  const until = Date.now() + timeout;
  let found = [];
  while (Date.now() < until) {
    found = (await traceEvents(page)).filter(test);
    if (found.length >= count) return found;
    await sleep(20);
  }
  check(false, 'the trace shows ' + what);
  return found;
}
