// The web edition made for fingers and for its end, in chromium through the
// DevTools protocol's input events: the answer pad on a phone held upright
// answers a card right and wrong, as a right click on its cell does but by
// touch, and names the notes as the picture does in each system of names; no
// browser menu on a right click anywhere on the page; the page scale stays 1
// after a pinch; a finger held on a range end and lifted puts it down there;
// the sound rests after a second of silence and its next tone is whole; the
// ended program's screen and its start-again control.
// Usage: node touch_test.mjs BASE OUT   (OUT gets the screenshots)
import fs from 'node:fs';
import path from 'node:path';
import {checker, keepOnOrigin, launch, sleep, traceEvents, waitForTrace} from './browser.mjs';

const [base, out] = process.argv.slice(2);
fs.mkdirSync(out, {recursive: true});
const {failures, check} = checker();

const browser = await launch();

// A page of its own at this viewport, touch or not, with the trace.
async function open(width, height, touch, query = 'seed=2&trace') {
  const page = await browser.newPage();
  keepOnOrigin(page, new URL(base).origin, failures);
  page.on('pageerror', error => failures.push('page error: ' + error.message));
  await page.emulate({viewport: {width, height, isMobile: touch, hasTouch: touch,
                                 deviceScaleFactor: 1},
                      userAgent: await browser.userAgent()});
  const client = await page.createCDPSession();
  await page.goto(`${base}/index.html?${query}`);
  const p = {page, client};
  await waitForEvent(p, e => e.event === 'screen' && e.name === 'opening', 'the opening screen');
  return p;
}

const events = ({page}) => traceEvents(page);
const waitForEvent = ({page}, test, what, count, timeout) =>
  waitForTrace(page, check, test, what, count, timeout);
const isCard = e => e.event === 'screen' && e.name === 'flashcard';
const cards = async p => (await events(p)).filter(e => e.event === 'card');
const judged = async p => (await events(p)).filter(e => e.event === 'judge');

// The page position of the middle of a mouse unit (640 across, a line down).
async function at({page}, ux, uy) {
  const r = await page.$eval('#screen', c => {
    const b = c.getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width, height: b.height, h: c.height};
  });
  return {x: r.left + (ux + 0.5) * r.width / 640, y: r.top + (uy + 0.5) * r.height / r.h};
}
const touch = ({client}, type, points) =>
  client.send('Input.dispatchTouchEvent', {type, touchPoints: points});
async function tap(p, ux, uy) {
  const {x, y} = await at(p, ux, uy);
  await touch(p, 'touchStart', [{x, y}]);
  await touch(p, 'touchEnd', []);
}
// A finger on the element (its middle), as the DevTools protocol gives it.
async function tapElement(p, selector) {
  const r = await p.page.$eval(selector, e => {
    const b = e.getBoundingClientRect();
    return {x: b.left + b.width / 2, y: b.top + b.height / 2};
  });
  await touch(p, 'touchStart', [r]);
  await touch(p, 'touchEnd', []);
}
const pad = (letter, accidental) =>
  `#pad button[data-box="${'ABCDEFG'.indexOf(letter)}"][data-accidental="${accidental}"]`;
const shoot = ({page}, name) => page.screenshot({path: path.join(out, name + '.png')});

try {
  // --- Every target of the pad at least a fingertip, on a phone and a
  // tablet either way round, the picture shown whole at 4:3.
  for (const [width, height] of [[390, 844], [844, 390], [1024, 768], [768, 1024]]) {
    const p = await open(width, height, true);
    const seen = await p.page.evaluate(() => {
      const box = e => e.getBoundingClientRect();
      const targets = [...document.querySelectorAll('#pad button')].map(box);
      const canvas = box(document.getElementById('screen'));
      return {targets: targets.length, narrowest: Math.min(...targets.map(r => r.width)),
              lowest: Math.min(...targets.map(r => r.height)), ratio: canvas.width / canvas.height,
              inside: [...targets, canvas].every(r => r.left >= 0 && r.top >= 0 &&
                        r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5)};
    });
    check(seen.targets === 22 && seen.narrowest >= 34 && seen.lowest >= 34 && seen.inside &&
          Math.abs(seen.ratio - 4 / 3) < 0.01,
          `at ${width} x ${height} the pad's targets are at least 34 x 34 CSS px, on the page, ` +
          `beside the picture at 4:3 (${JSON.stringify(seen)})`);
    await shoot(p, `pad_${width}x${height}`);
    await p.page.close();
  }

  // --- The pad names the notes as the picture's answer row does, in each
  // system of names, on a phone and a tablet.
  const named = {
    letters: 'A A\u266f A\u266d B B\u266f B\u266d C C\u266f C\u266d D D\u266f D\u266d ' +
             'E E\u266f E\u266d F F\u266f F\u266d G G\u266f G\u266d',
    german: 'A Ais As H His B C Cis Ces D Dis Des E Eis Es F Fis Fes G Gis Ges',
    solfege: 'La La\u266f La\u266d Si Si\u266f Si\u266d Do Do\u266f Do\u266d ' +
             'Re Re\u266f Re\u266d Mi Mi\u266f Mi\u266d Fa Fa\u266f Fa\u266d ' +
             'Sol Sol\u266f Sol\u266d',
  };
  for (const [system, names] of Object.entries(named)) {
    for (const [width, height] of [[390, 844], [1024, 768]]) {
      const p = await open(width, height, true, `seed=2&trace&names=${system}`);
      const seen = await p.page.evaluate(() => [...document.querySelectorAll('#pad button[data-box]')]
        .map(b => ({label: b.textContent, box: Number(b.dataset.box), accidental: b.dataset.accidental,
                    fits: b.scrollWidth <= b.clientWidth && b.scrollHeight <= b.clientHeight})));
      const labels = seen.sort((a, b) => a.box - b.box || ' #b'.indexOf(a.accidental) -
                                                           ' #b'.indexOf(b.accidental))
        .map(b => b.label).join(' ');
      const spill = seen.filter(b => !b.fits).map(b => b.label);
      check(labels === names && !spill.length,
            `at ${width} x ${height} the pad names the notes in ${system}, each name inside ` +
            `its cell (${labels}${spill.length ? '; too wide: ' + spill : ''})`);
      await shoot(p, `pad_${system}_${width}x${height}`);
      if (width === 390) {
        // B flat, which German names B (its box reads H): the name's cell
        // answers that note, right or wrong as for a right click there.
        await tap(p, 40, 325);  // BEGIN
        await waitForEvent(p, isCard, `a card with ${system} names`);
        const [card] = await cards(p);
        const name = names.split(' ')[3 * 'ABCDEFG'.indexOf('B') + 2];
        await p.page.evaluate(name => {
          [...document.querySelectorAll('#pad button[data-box]')]
            .find(b => b.textContent === name).id = 'named';
        }, name);
        await tapElement(p, '#named');
        const [answer] = await waitForEvent(p, e => e.event === 'judge', `the ${system} pad judged`);
        check(answer && answer.letter === 'B' && answer.accidental === 'b' && answer.by === 'touch' &&
              answer.right === (card.letter === 'B' && card.accidental === 'b'),
              `a press on ${name} answered Bb to the card ${card.letter}${card.accidental} ` +
              `(${JSON.stringify(answer)})`);
      }
      await p.page.close();
    }
  }

  // --- The answer pad on a phone held upright.
  {
    const p = await open(390, 844, true);
    await tap(p, 40, 325);  // BEGIN
    await waitForEvent(p, isCard, 'a card after a tap on BEGIN');
    const [card] = await cards(p);
    await tapElement(p, pad(card.letter, card.accidental));
    let answers = await waitForEvent(p, e => e.event === 'judge', 'the pad judged');
    check(answers.length === 1 && answers[0].right === true && answers[0].by === 'touch' &&
          answers[0].letter === card.letter && answers[0].accidental === card.accidental,
          `the pad answered the card ${card.letter}${card.accidental} right by touch ` +
          `(${JSON.stringify(answers[0])})`);
    check(JSON.stringify(Object.keys(answers[0])) ===
          JSON.stringify(['t', 'event', 'right', 'letter', 'accidental', 'by']),
          'the judgement has the fields of a right click');
    await shoot(p, 'pad_right');
    // The next card: a tap on the picture once the answer shows.
    for (let n = 0; (await cards(p)).length < 2 && n < 100; ++n) {
      await tap(p, 300, 100);
      await sleep(100);
    }
    const second = (await cards(p))[1];
    check(second !== undefined, 'a second card after a tap on the picture');
    if (second) {
      const wrong = second.letter === 'A' ? 'B' : 'A';
      await tapElement(p, pad(wrong, 'b'));
      answers = await waitForEvent(p, e => e.event === 'judge', 'the pad judged again', 2);
      check(answers.length === 2 && answers[1].right === false && answers[1].by === 'touch' &&
            answers[1].letter === wrong && answers[1].accidental === 'b',
            `the pad answered ${wrong}b wrong by touch (${JSON.stringify(answers[1])})`);
    }
    // The pad answers only while a card waits for an answer.
    await tapElement(p, pad('C', ' '));
    await sleep(300);
    check((await judged(p)).length === 2, 'the pad does not answer while the answer shows');

    // A pinch anywhere, of fingers or on a touchpad, leaves the page at scale 1.
    for (const [what, x, y] of [['the title line', 195, 10], ['the picture', 195, 150],
                                ['the pad', 195, 600]]) {
      for (const source of ['touch', 'mouse']) {
        await p.client.send('Input.synthesizePinchGesture',
                            {x, y, scaleFactor: 4, gestureSourceType: source});
        await p.page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
        const scale = await p.page.evaluate(() => visualViewport.scale);
        check(scale === 1, `the page scale stays 1 after a pinch (${source}) on ${what} (${scale})`);
      }
    }
    const scrolled = await p.page.evaluate(() => [scrollX, scrollY, visualViewport.offsetTop]);
    check(scrolled.every(v => v === 0), `the page has not moved (${scrolled})`);
    await shoot(p, 'pad_pinched');
    await p.page.close();
  }

  // --- A finger held on a range end and lifted puts the end down there.
  {
    const p = await open(844, 390, true);
    await tap(p, 340, 270);  // the note range box
    await waitForEvent(p, e => e.event === 'screen' && e.name === 'note_range', 'the note range');
    await p.page.waitForFunction(() => document.getElementById('screen').height === 200);
    const from = await at(p, 586, 140);  // the high end's arrows
    await touch(p, 'touchStart', [from]);
    await sleep(300);  // held, not a tap
    for (const ux of [450, 300, 218]) {
      await touch(p, 'touchMove', [await at(p, ux, 140)]);
      await sleep(50);
    }
    await touch(p, 'touchEnd', []);
    const ranges = await waitForEvent(p, e => e.event === 'range', 'the end put down at the lift');
    check(ranges.length === 1, `one end put down when the finger lifted (${JSON.stringify(ranges)})`);
    await shoot(p, 'range_lifted');
    // The next tap is a tap, not the drop of an end still carried.
    await tap(p, 300, 60);
    await sleep(300);
    check((await events(p)).filter(e => e.event === 'range').length === 1,
          'the next tap puts nothing down');
    await p.page.close();
  }

  // --- No browser menu on a right click anywhere; the ended screen.
  {
    const p = await open(1000, 700, false);
    await p.page.evaluate(() => {
      window.menus = [];
      window.addEventListener('contextmenu', e => window.menus.push(e.defaultPrevented));
    });
    const rightClick = async (x, y) => {
      for (const type of ['mousePressed', 'mouseReleased'])
        await p.client.send('Input.dispatchMouseEvent', {type, x, y, button: 'right', clickCount: 1});
    };
    const places = [['the title line', 500, 10], ['the black bar left', 20, 400],
                    ['the black bar right', 980, 400], ['the picture', 500, 400]];
    for (const [, x, y] of places) await rightClick(x, y);
    let menus = await p.page.evaluate(() => window.menus);
    check(menus.length === places.length && menus.every(Boolean),
          `no browser menu on a right click on ${places.map(pl => pl[0]).join(', ')} (${menus})`);

    // The sound rests after a second of silence; the next tone wakes it and
    // sounds its whole length: as long on the sound's clock as between the
    // program's own switches. A middle click on a card beeps for 2 ticks of
    // the clock, counted from the tick the click came in, so 1 to 2 ticks.
    const audio = () => p.page.evaluate(() => {
      const W = Module.webHost;
      return {state: W.audio && W.audio.state, placed: W.placed};
    });
    await rightClick(500, 10);  // nothing there: the page's first click
    await p.client.send('Input.dispatchMouseEvent', {type: 'mouseMoved', ...(await at(p, 40, 325))});
    for (const type of ['mousePressed', 'mouseReleased'])
      await p.client.send('Input.dispatchMouseEvent',
                          {type, ...(await at(p, 40, 325)), button: 'left', clickCount: 1});
    await waitForEvent(p, isCard, 'a card after BEGIN');
    await p.page.waitForFunction(() => Module.webHost.audio.state === 'suspended', {timeout: 5000});
    for (const type of ['mousePressed', 'mouseReleased'])
      await p.client.send('Input.dispatchMouseEvent',
                          {type, ...(await at(p, 300, 100)), button: 'middle', clickCount: 1});
    await waitForEvent(p, e => e.event === 'tone' && e.hz === 440, 'the middle click\'s beep');
    await p.page.waitForFunction(() => Module.webHost.placed.some(s => s[1] === 0) &&
                                 Module.webHost.placed.some(s => s[1] > 0), {timeout: 5000});
    const sound = await audio();
    const on = sound.placed.findLast(s => s[1] > 0), off = sound.placed.findLast(s => s[1] === 0);
    const length = off[0] - on[0], asked = off[2] - on[2];
    check(sound.state === 'running' && Math.abs(on[1] - 1193182 / Math.floor(1190000 / 440)) < 0.01 &&
          Math.abs(length - asked) < 0.002 && asked > 0.0549 - 0.005 && asked < 3 * 0.0549,
          `the beep after the rest sounds whole (${sound.state}, ${JSON.stringify(sound.placed)})`);
    await p.page.keyboard.press('Escape');  // back to the opening screen
    await waitForEvent(p, e => e.event === 'screen' && e.name === 'opening', 'the opening screen', 2);

    // Esc on the opening screen: where the desktop program ends.
    await p.page.keyboard.press('Escape');
    await waitForEvent(p, e => e.event === 'end', 'the end');
    await p.page.waitForFunction(() => document.body.classList.contains('ended'), {timeout: 5000});
    const ended = await p.page.evaluate(() => {
      const shown = id => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.width > 0 && r.height > 0;
      };
      return {words: document.getElementById('ended').textContent, again: shown('again'),
              picture: shown('screen'), focused: document.activeElement.id};
    });
    check(ended.words.includes('The practice has ended') && ended.again && !ended.picture,
          `the page says the practice has ended, with a control to start again ` +
          `(${JSON.stringify(ended)})`);
    await shoot(p, 'ended');
    await p.page.evaluate(() => { window.menus = []; });
    await rightClick(500, 200);
    menus = await p.page.evaluate(() => window.menus);
    check(menus.length === 1 && menus.every(Boolean),
          'no browser menu on the ended screen either');
    const r = await p.page.$eval('#again', e => {
      const b = e.getBoundingClientRect();
      return {x: b.left + b.width / 2, y: b.top + b.height / 2};
    });
    await Promise.all([p.page.waitForNavigation(), p.page.mouse.click(r.x, r.y)]);
    await waitForEvent(p, e => e.event === 'screen' && e.name === 'opening',
                       'the opening screen after starting again');
    check(!(await p.page.evaluate(() => document.body.classList.contains('ended'))),
          'starting again shows the picture');
    await p.page.close();
  }
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log('touch test: every check passed');
