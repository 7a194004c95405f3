// The web edition in headless chromium, driven as a person would through the
// DevTools protocol's input events: the opening screen's colours, the drawn
// pointer following the mouse, BEGIN, an answer by a right click and one by
// a tap, HINT held down, Esc back to the opening screen.
// Usage: node browser_test.mjs BASE OUT   (OUT gets the screenshots)
import fs from 'node:fs';
import path from 'node:path';
import {checker, keepOnOrigin, launch, sleep, waitForTrace} from './browser.mjs';

const [base, out] = process.argv.slice(2);
fs.mkdirSync(out, {recursive: true});
const {failures, check} = checker();

// The standard 16 colours.
const PALETTE = ['000000', '0000aa', '00aa00', '00aaaa', 'aa0000', 'aa00aa', 'aa5500', 'aaaaaa',
                 '555555', '5555ff', '55ff55', '55ffff', 'ff5555', 'ff55ff', 'ffff55', 'ffffff'];

const browser = await launch();
const page = await browser.newPage();
await page.setViewport({width: 1000, height: 700});
keepOnOrigin(page, new URL(base).origin, failures);
page.on('pageerror', error => failures.push('page error: ' + error.message));
const client = await page.createCDPSession();
await client.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 2});

const waitForEvent = (test, what, count = 1, timeout = 15000) =>
  waitForTrace(page, check, test, what, count, timeout);
const isCard = e => e.event === 'card';
const isJudge = e => e.event === 'judge';
// The 16 x 16 logical pixels from x, y.
const block = (x, y) => page.$eval('#screen', (c, x, y) =>
  Array.from(c.getContext('2d').getImageData(x, y, 16, 16).data).join(','), x, y);
const canvasRect = () => page.$eval('#screen', c => {
  const r = c.getBoundingClientRect();
  return {left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height};
});
// The page position of the middle of a mouse unit (640 across, a line down).
async function at(ux, uy) {
  const r = await canvasRect();
  return {x: r.left + (ux + 0.5) * r.width / 640, y: r.top + (uy + 0.5) * r.height / r.h};
}
// The canvas pixel (logical) as 'rrggbb'.
const pixel = (x, y) => page.$eval('#screen', (c, x, y) => {
  const d = c.getContext('2d').getImageData(x, y, 1, 1).data;
  return [d[0], d[1], d[2]].map(v => v.toString(16).padStart(2, '0')).join('');
}, x, y);
// Waits until test() gives true; false after the timeout.
async function until(test, timeout = 15000) {
  const end = Date.now() + timeout;
  while (!(await test())) {
    if (Date.now() >= end) return false;
    await sleep(20);
  }
  return true;
}
// Waits until the canvas shows colour at (x, y).
async function waitForPixel(x, y, colour, what, timeout = 15000) {
  const until = Date.now() + timeout;
  let seen;
  while (Date.now() < until) {
    seen = await pixel(x, y);
    if (seen === colour) break;
    await sleep(20);
  }
  check(seen === colour, `${what}: pixel ${x},${y} is ${colour} (saw ${seen})`);
}
async function mouse(type, ux, uy, button = 'none', clickCount = 0) {
  const p = await at(ux, uy);
  await client.send('Input.dispatchMouseEvent',
                    {type, x: p.x, y: p.y, button, clickCount, buttons: type === 'mousePressed' ?
                     {left: 1, right: 2, middle: 4}[button] || 0 : 0});
}
// A click and a tap are held down as a finger would (the page sees each
// event in order; what they do is waited for by the checks).
async function click(button, ux, uy) {
  await mouse('mouseMoved', ux, uy);
  await mouse('mousePressed', ux, uy, button, 1);
  await sleep(100);
  await mouse('mouseReleased', ux, uy, button, 1);
}
async function tap(ux, uy) {
  const p = await at(ux, uy);
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: p.x, y: p.y}]});
  await sleep(60);
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}
const key = k => page.keyboard.press(k);
// The answer revealed after the face: the note's panel framed in light cyan.
const revealed = what => waitForPixel(128, 177, '55ffff', what);
const shoot = name => page.screenshot({path: path.join(out, name + '.png')});

try {
  const started = Date.now();
  await page.goto(`${base}/index.html?seed=2&trace`);
  await waitForEvent(e => e.event === 'screen' && e.name === 'opening', 'the opening screen');
  console.log(`the opening screen after ${Date.now() - started} ms`);

  // The opening screen at 640 x 350, in its colours at known places.
  const rect = await canvasRect();
  check(rect.w === 640 && rect.h === 350, `the canvas is 640 x 350 (${rect.w} x ${rect.h})`);
  check(Math.abs(rect.width / rect.height - 4 / 3) < 0.01, 'the canvas is shown at 4:3');
  check(Math.abs(rect.width - 1000) < 1 || Math.abs(rect.height - (700 - 20)) < 1,
        `the canvas fills the page one way (${rect.width} x ${rect.height})`);
  await waitForPixel(153, 5, 'ff55ff', 'the title frame in light magenta');
  await waitForPixel(38, 95, '55ff55', 'the key choice box in light green');
  await waitForPixel(88, 101, '00aa00', 'KEY OF C in green');
  await waitForPixel(60, 329, 'ff5555', 'BEGIN in light red');
  const colours = await page.$eval('#screen', c => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4)
      seen.add([d[i], d[i + 1], d[i + 2]].map(v => v.toString(16).padStart(2, '0')).join(''));
    return [...seen];
  });
  check(colours.every(c => PALETTE.includes(c)),
        `every pixel is one of the 16 colours (${colours.join(' ')})`);
  check(await page.$eval('#screen', c => getComputedStyle(c).cursor) === 'none',
        'the system pointer is hidden over the canvas');
  check(await page.$eval('#screen', c => getComputedStyle(c).imageRendering) === 'pixelated',
        'the picture is scaled without blur');
  await shoot('opening');

  // The drawn pointer follows the mouse: its cell changes where it is, and
  // only there.
  const here = await block(560, 130);
  const there = await block(600, 180);
  await mouse('mouseMoved', 560, 130);
  check(await until(async () => await block(560, 130) !== here), 'the pointer drawn at 560,130');
  check(await block(600, 180) === there, 'no pointer at 600,180 yet');
  await mouse('mouseMoved', 600, 180);
  check(await until(async () => await block(600, 180) !== there), 'the pointer followed to 600,180');
  check(await until(async () => await block(560, 130) === here),
        'the picture is whole again at 560,130');
  await shoot('pointer');

  // BEGIN, then an answer by a right click on the answer row.
  await click('left', 40, 325);
  await waitForEvent(isCard, 'a card after BEGIN');
  const audio = await page.evaluate(() => {
    const W = Module.webHost;
    return W.audio ? [W.audio.state, W.oscillator.type] : [];
  });
  check(audio[1] === 'square', `the first click started the square wave (${audio.join(' ')})`);
  await waitForPixel(5, 3, '55ffff', 'the answer row in light cyan');
  await shoot('card');
  await click('right', 45, 7);  // box A's sharp cell
  let judged = await waitForEvent(isJudge, 'the right click judged');
  check(judged.length === 1 && judged[0].letter === 'A' && judged[0].by === 'mouse',
        `the right click answered A by mouse (${JSON.stringify(judged[0])})`);
  await revealed('the answer revealed after the right click');
  await shoot('answered');
  await click('left', 300, 100);
  await waitForEvent(isCard, 'a second card after a left click', 2);

  // A tap on the answer row answers too: a right click there.
  await tap(152, 12);  // box C's letter cell
  judged = await waitForEvent(isJudge, 'the tap judged', 2);
  check(judged.length === 2 && judged[1].letter === 'C' && judged[1].accidental === ' ',
        `the tap answered C (${JSON.stringify(judged[1])})`);
  await revealed('the answer revealed after the tap');
  await tap(300, 100);  // a tap elsewhere: a left click, the next card
  await waitForEvent(isCard, 'a third card after a tap off the answer row', 3);

  // HINT held down shows the keyboard with the hand; let go, it goes.
  await mouse('mouseMoved', 120, 187);
  await mouse('mousePressed', 120, 187, 'left', 1);
  await waitForPixel(12, 136, '0000aa', 'the hint keyboard framed in blue');
  await waitForPixel(60, 160, '000000', 'a black key of the hint keyboard');
  await shoot('hint');
  await mouse('mouseReleased', 120, 187, 'left', 1);
  await waitForPixel(60, 160, 'ffffff', 'the hint keyboard gone');

  // Esc: back to the opening screen.
  await key('Escape');
  const openings = await waitForEvent(e => e.event === 'screen' && e.name === 'opening' && e.t > 1,
                                      'the opening screen again after Esc');
  check(openings.length >= 1, 'Esc leaves practice');
  await waitForPixel(153, 5, 'ff55ff', 'the opening screen drawn again');
  await shoot('opening_again');
  const page_png = await page.screenshot();
  check(page_png.length > 0, 'a screenshot of the page');

  // Query strings the page refuses: one message, status 2, nothing fetched
  // from elsewhere.
  const refused = [
    ['script=../index.html', 'only a file beside the page'],
    ['script=http://192.0.2.1/s.txt', 'only a file beside the page'],
    ['script=%2F%2F192.0.2.1/s.txt', 'only a file beside the page'],
    ['script=missing.script', 'cannot fetch missing.script: 404'],
    ['seed=x', 'seed'],
    ['names=dutch', '--names takes letters, german or solfege'],
    ['colour=red', 'unknown parameter colour'],
  ];
  for (const [query, message] of refused) {
    await page.goto(`${base}/index.html?${query}`);
    await page.waitForFunction(() => document.title === 'done', {timeout: 10000});
    const [status, messages] = await page.evaluate(() =>
      ['status', 'messages'].map(id => document.getElementById(id).textContent));
    check(status === '2' && messages.includes(message) && messages.split('\n').length === 2,
          `?${query} is refused with "${message}" (${status}: ${messages.trim()})`);
  }
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log('browser test: every check passed');
