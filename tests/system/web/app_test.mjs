// The web edition as an installed app that keeps the child's answers, in
// headless chromium: answers kept in IndexedDB across a reload and a restart
// of the browser on the same profile (also one judged just before the
// browser closed); the adult's page: its report picture and table the same
// bytes as `flashcards --report` of the same record, the record downloaded
// and loaded again without duplicates, a desktop record merged in; the
// settings' link; the installability check; with the server gone and the
// network off, the page opens and answers; from file:// it runs without a
// service worker. Served, the page takes flashcards.wasm; from a file, the
// script that carries it.
// Usage: node app_test.mjs BASE SITE PROGRAM FIXTURE DATE OUT
//   FIXTURE: a record the desktop program wrote; DATE: the report's last day.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {checker, launch, keepOnOrigin, sleep} from './browser.mjs';

const [base, site, program, fixture, reportDate, out] = process.argv.slice(2);
fs.mkdirSync(out, {recursive: true});
const {failures, check} = checker();
async function until(test, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let value;
  while (Date.now() < end) {
    value = await test();
    if (value) return value;
    await sleep(25);
  }
  check(false, what);
  return value;
}
const profile = fs.mkdtempSync('/tmp/flashcards-app-profile-');
const downloads = fs.mkdtempSync('/tmp/flashcards-app-downloads-');

// A page of the site on a browser: its trace, mouse and adult's page.
async function openPage(browser, url, {touch = false, prepare = null} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 700});
  if (url.startsWith('http')) keepOnOrigin(page, new URL(url).origin, failures);
  page.on('pageerror', error => failures.push('page error: ' + error.message));
  const asked = [], said = [];
  page.on('request', request => asked.push(new URL(request.url()).pathname.split('/').pop()));
  page.on('console', message => {
    said.push(message.text());
    console.log(`[page] ${message.text()}`);
  });
  const client = await page.createCDPSession();
  if (touch) await client.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 2});
  if (prepare) await prepare(page);
  await page.goto(url);
  const events = async () => (await page.$eval('#trace', e => e.textContent).catch(() => ''))
    .split('\n').filter(Boolean).map(line => JSON.parse(line));
  const waitFor = async (test, what, count = 1) =>
    until(async () => { const found = (await events()).filter(test); return found.length >= count && found; },
          'the trace shows ' + what);
  const mouse = async (type, ux, uy, button = 'none') => {
    const r = await page.$eval('#screen', c => {
      const b = c.getBoundingClientRect();
      return {left: b.left, top: b.top, width: b.width, height: b.height, h: c.height};
    });
    await client.send('Input.dispatchMouseEvent', {
      type, x: r.left + (ux + 0.5) * r.width / 640, y: r.top + (uy + 0.5) * r.height / r.h,
      button, clickCount: type === 'mouseMoved' ? 0 : 1,
      buttons: type === 'mousePressed' ? {left: 1, right: 2}[button] : 0});
  };
  const click = async (button, ux, uy) => {
    await mouse('mouseMoved', ux, uy);
    await mouse('mousePressed', ux, uy, button);
    await sleep(100);
    await mouse('mouseReleased', ux, uy, button);
  };
  const lines = player => page.evaluate(p => flashcardsRecord.lines(p), player);
  return {page, client, events, waitFor, click, lines, asked, said};
}
// Which copy of the WebAssembly the page took, and whether the browser
// compiled it as it came (it says so when it has to fall back).
function tookWasm(p, wanted, unwanted, how) {
  check(p.asked.includes(wanted) && !p.asked.includes(unwanted) &&
        !p.said.some(text => /falling back|could not start/.test(text)),
        `${how} the page takes ${wanted}, never ${unwanted} (asked for ${p.asked.join(' ')})`);
}
const isJudge = e => e.event === 'judge';
const isCard = e => e.event === 'card';
const opening = p => p.waitFor(e => e.event === 'screen' && e.name === 'opening', 'the opening screen');

// BEGIN, then `count` cards answered by right clicks; the judge events.
async function answerCards(p, count) {
  await opening(p);
  await p.click('left', 40, 325);
  let judged = [];
  for (let i = 0; i < count; ++i) {
    await p.waitFor(isCard, `card ${i + 1}`, i + 1);
    await p.click('right', 45 + 40 * i, 7);
    judged = await p.waitFor(isJudge, `answer ${i + 1} judged`, i + 1);
    // The face and the reveal take their time; a left click once the
    // answer shows brings the next card (one given before is not taken).
    if (i + 1 < count) {
      await until(async () => {
        await p.click('left', 300, 100);
        const end = Date.now() + 400;
        while (Date.now() < end) {
          if ((await p.events()).filter(isCard).length > i + 1) return true;
          await sleep(25);
        }
        return false;
      }, `card ${i + 2} after a left click`);
    }
  }
  return judged;
}

// The adult's downloads, by name, as the browser saved them.
let browserSession = null;
const named = new Map();
async function allowDownloads(browser) {
  browserSession = await browser.target().createCDPSession();
  browserSession.on('Browser.downloadWillBegin', e => named.set(e.guid, e.suggestedFilename));
  await browserSession.send('Browser.setDownloadBehavior',
                            {behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true});
}
// What the adult's page says (a failure's reason, say).
const pageMessage = p => p.page.$eval('#adult-message', e => e.textContent).catch(error => String(error));
// The file a button downloads; empty when none has come within the time.
async function downloaded(p, button, name, timeout = 10000) {
  let listen;
  let timer;
  const done = new Promise(resolve => {
    listen = e => {
      if (e.state === 'completed' || e.state === 'canceled') resolve(e);
    };
    browserSession.on('Browser.downloadProgress', listen);
    timer = setTimeout(() => resolve(null), timeout);
  });
  await p.page.click(button);
  const e = await done;
  browserSession.off('Browser.downloadProgress', listen);
  clearTimeout(timer);
  if (!e) {
    check(false, `${button} downloads ${name} (nothing came; the page says: ${await pageMessage(p)})`);
    return Buffer.alloc(0);
  }
  check(e.state === 'completed' && named.get(e.guid) === name,
        `${button} downloads ${name} (${named.get(e.guid)}, ${e.state})`);
  return e.state === 'completed' ? fs.readFileSync(path.join(downloads, e.guid)) : Buffer.alloc(0);
}
// Waits for the adult's page to be open with the report shown; a report
// that failed fails at once with the page's message.
async function reportShown(p, what) {
  const state = await until(() => p.page.$eval('#adult', e =>
    !e.hidden && ['shown', 'failed'].includes(e.dataset.report) && e.dataset.report), what);
  if (state === 'shown') check(true, what);
  else if (state) check(false, `${what} (it failed: ${await pageMessage(p)})`);
  else console.log(`     the page says: ${await pageMessage(p)}`);
}
async function showReport(p, date) {
  await p.page.$eval('#adult-date', (input, d) => {
    input.value = d;
    input.dispatchEvent(new Event('change'));
  }, date);
  await reportShown(p, 'the report is shown');
}
async function loadRecord(p, file) {
  const before = await p.page.$eval('#adult-message', e => e.textContent);
  const input = await p.page.$('#adult-load');
  await input.uploadFile(file);
  const loaded = await until(async () => {
    const text = await p.page.$eval('#adult-message', e => e.textContent);
    return text !== before && text;
  }, `${path.basename(file)} is loaded`);
  return loaded || '';
}
const native = (...args) => execFileSync(program, args, {stdio: ['ignore', 'pipe', 'inherit']});

let browser = await launch({userDataDir: profile});
try {
  // --- Answers kept: two, a reload, one more judged just before the browser
  // closes, a restart on the same profile.
  let p = await openPage(browser, `${base}/index.html?player=mia&seed=2&trace`);
  const judged = await answerCards(p, 2);
  tookWasm(p, 'flashcards.wasm', 'flashcards-wasm.js', 'served,');
  let kept = await until(async () => { const l = await p.lines('mia'); return l.length === 2 && l; },
                         'two answers kept for mia');
  const first = JSON.parse(kept.find(l => JSON.parse(l).answer_letter === judged[0].letter) || '{}');
  check(first.player === 'mia' && first.by === 'mouse' && first.right === judged[0].right &&
        first.answer_letter === judged[0].letter && /^\d{4}-\d\d-\d\dT/.test(first.time),
        `the record's line is the desktop's, for mia (${JSON.stringify(first)})`);
  check((await p.lines('default')).length === 0, 'the default player keeps none of mia\'s');
  check(await p.page.evaluate(() => persistenceAsked), 'the storage was asked to persist');
  await p.page.reload();
  check((await p.lines('mia')).length === 2, 'after a reload both answers are there');
  await p.page.close();
  p = await openPage(browser, `${base}/index.html?player=mia&seed=5&trace`);
  await answerCards(p, 1);
  await browser.close();
  browser = await launch({userDataDir: profile});
  await allowDownloads(browser);
  p = await openPage(browser, `${base}/index.html?player=mia&report&trace`);
  kept = await p.lines('mia');
  check(kept.length === 3, `after a restart of the browser all three answers are there (${kept.length})`);

  // --- The adult's page, opened by ?report: the report as the desktop draws it.
  await reportShown(p, '?report opens the adult\'s page with the report');
  await p.page.screenshot({path: path.join(out, 'adult.png'), fullPage: true});
  const added = await loadRecord(p, fixture);
  const fixtureLines = fs.readFileSync(fixture, 'utf8').split('\n').filter(l => l.startsWith('{') && l.endsWith('}'));
  check(added.startsWith(`${path.basename(fixture)}: ${fixtureLines.length} answers added, 0 kept already`),
        `the desktop's record is merged (${added})`);
  check(/\n.*line \d+ is not an answer/.test(added), 'the line that is not an answer is named');
  const again = await loadRecord(p, fixture);
  check(again.includes(`0 answers added, ${fixtureLines.length} kept already`),
        `loading it again adds nothing (${again})`);
  kept = await p.lines('mia');
  check(kept.length === 3 + fixtureLines.length, `mia has ${3 + fixtureLines.length} answers (${kept.length})`);

  await showReport(p, reportDate);
  await p.page.screenshot({path: path.join(out, 'report.png'), fullPage: true});
  const record = await downloaded(p, '#adult-save-record', 'flashcards-record-mia.jsonl');
  check(record.toString() === kept.map(l => l + '\n').join(''), 'the downloaded record is the kept lines');
  const recordFile = path.join(out, 'record.jsonl');
  fs.writeFileSync(recordFile, record);
  const picture = await downloaded(p, '#adult-save-picture', 'flashcards-progress-mia.png');
  const table = await downloaded(p, '#adult-save-table', 'flashcards-progress-mia.csv');
  for (const [name, bytes] of [['report.png', picture], ['report.csv', table]]) {
    const file = path.join(out, 'native-' + name);
    native('--player', 'mia', '--record', recordFile, '--date', reportDate, '--report', file);
    check(Buffer.compare(fs.readFileSync(file), bytes) === 0,
          `the page's ${name} is the bytes of flashcards --report (${bytes.length} bytes)`);
  }
  const shown = await p.page.$eval('#adult-report', async img =>
    new Uint8Array(await (await fetch(img.src)).arrayBuffer()).join(','));
  check(shown === Array.from(picture).join(','), 'the picture shown is the one downloaded');

  // Keys typed in the adult's page are the adult's: Esc there closes it and
  // does not end the program; Enter afterwards begins the practice.
  await p.page.focus('#adult-tail');
  await p.page.keyboard.type('T9');
  await p.page.keyboard.press('Escape');
  check(await p.page.$eval('#adult', e => e.hidden), 'Esc closes the adult\'s page');
  await p.page.keyboard.press('Enter');
  await p.waitFor(e => e.event === 'practice', 'Enter after the adult\'s page begins the practice');
  check(!(await p.events()).some(e => e.event === 'end'), 'the keys typed in the adult\'s page did not reach the program');

  // The record downloaded, loaded by another player: the same lines, once.
  let copy = await openPage(browser, `${base}/index.html?player=copy&report`);
  await reportShown(copy, 'copy\'s report');
  await loadRecord(copy, recordFile);
  await loadRecord(copy, recordFile);
  const copied = await copy.lines('copy');
  check(copied.join('\n') === kept.join('\n'), `the downloaded record loads as the same lines (${copied.length})`);

  // --- The settings: the panel's link carries the player and the command tail.
  const field = async (id, value) => {
    await copy.page.$eval(id, (e, v) => { e.value = v; e.dispatchEvent(new Event('input', {bubbles: true})); }, value);
  };
  await field('#adult-player', 'zoe');
  await field('#adult-tail', 'T2');
  const link = await copy.page.$eval('#adult-link', a => a.href);
  check(link === `${base}/index.html?player=zoe&T2`, `the link carries the settings (${link})`);
  await Promise.all([copy.page.waitForNavigation(), copy.page.click('#adult-settings button[type=submit]')]);
  check(copy.page.url() === link, 'starting with the settings opens the link');
  copy = await openPage(browser, `${link}&trace`);
  const start = await copy.waitFor(e => e.event === 'start', 'the start');
  check(start[0].idle_delay_seconds === 2, `the command tail of the link is the program's (${start[0].idle_delay_seconds})`);
  await answerCards(copy, 1);
  await until(async () => (await copy.lines('zoe')).length === 1, 'the answer is kept for zoe');
  // The app's start page, opened with no query, takes the settings last given.
  const started = await openPage(browser, `${base}/index.html`);
  check(await started.page.evaluate(() => location.search) === '?player=zoe&T2' &&
        await started.page.$eval('#adult-whose', e => e.textContent) === 'zoe',
        'the start page with no query takes the settings of the link last opened');
  const refused = await openPage(browser, `${base}/index.html?player=no%20body`);
  await refused.page.waitForFunction(() => document.title === 'done');
  check((await refused.page.$eval('#messages', e => e.textContent)).includes('--player takes letters'),
        'a player name the record cannot use is refused');

  // --- Installable: Chromium's own check finds nothing missing.
  const installable = await p.client.send('Page.getInstallabilityErrors');
  check(installable.installabilityErrors.length === 0,
        `Page.getInstallabilityErrors is empty (${JSON.stringify(installable.installabilityErrors)})`);
  const manifest = await p.client.send('Page.getAppManifest');
  check(manifest.errors.length === 0 && /"display": "fullscreen"/.test(manifest.data),
        `the manifest reads without errors (${JSON.stringify(manifest.errors)})`);
} finally {
  await browser.close();
}

// --- Offline: a server of our own, stopped after the first visit, and the
// network off; the page still opens and answers.
const types = {'.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png',
               '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json'};
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  response.end(fs.readFileSync(file));
});
await new Promise(resolve => server.listen(8124, '127.0.0.1', resolve));
browser = await launch();
try {
  let p = await openPage(browser, 'http://127.0.0.1:8124/index.html?trace');
  await opening(p);
  await until(() => p.page.evaluate(() => !!navigator.serviceWorker.controller),
              'the service worker takes the page over');
  await new Promise(resolve => { server.close(resolve); server.closeAllConnections(); });
  await p.client.send('Network.emulateNetworkConditions',
                      {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await p.page.reload();
  const judged = await answerCards(p, 1);
  check(judged.length === 1, 'offline, with no server, the page opens and answers');
  await until(async () => (await p.lines('default')).length === 1, 'offline, the answer is kept');
  await p.page.screenshot({path: path.join(out, 'offline.png')});

  // From file:// (a USB stick): no service worker, the program runs.
  const file = await openPage(browser, `file://${site}/index.html?trace`);
  await opening(file);
  check(await file.page.evaluate(() => navigator.serviceWorker === undefined ||
                                        navigator.serviceWorker.controller === null),
        'from file:// no service worker is asked for');
  tookWasm(file, 'flashcards-wasm.js', 'flashcards.wasm', 'from file://');
  check(await file.page.$eval('#adult-open', b => b.offsetWidth > 0), 'the adult\'s control is there from file://');
  // A browser that cannot unpack the script's WebAssembly: the page says so.
  const old = await openPage(browser, `file://${site}/index.html`, {
    prepare: page => page.evaluateOnNewDocument(() => { window.DecompressionStream = undefined; })});
  await until(() => old.page.$eval('#title', e => e.textContent === 'Cannot start here.'),
              'from file://, a browser that cannot unpack the WebAssembly says it cannot start');
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(downloads, {recursive: true, force: true});
}

if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log('app test: every check passed');
