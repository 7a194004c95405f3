// Web MIDI in the web edition, in headless chromium, with a stand-in
// MIDIAccess put into the page before it loads (the test machine's browser has
// no MIDI device): the title line names the keyboard heard and the trace says
// it was found; played notes answer cards right and wrong, spelled as the
// desktop spells them; a port removed and added again is heard again.
// Usage: node midi_test.mjs BASE
import {checker, keepOnOrigin, launch, sleep, waitForTrace} from './browser.mjs';

const [base] = process.argv.slice(2);
const {failures, check} = checker();

const browser = await launch();
const page = await browser.newPage();
keepOnOrigin(page, new URL(base).origin, failures);
page.on('pageerror', error => failures.push('page error: ' + error.message));

// The stand-in: one keyboard, "Test Piano", that the test plays, removes and adds.
await page.evaluateOnNewDocument(() => {
  const inputs = new Map();
  const access = {inputs, outputs: new Map(), sysexEnabled: false, onstatechange: null};
  const tell = port => { if (access.onstatechange) access.onstatechange({port}); };
  window.testMidi = {
    add(id, name) {
      const port = {id, name, type: 'input', state: 'connected', connection: 'open',
                    manufacturer: 'test', onmidimessage: null};
      inputs.set(id, port);
      tell(port);
    },
    remove(id) {
      const port = inputs.get(id);
      inputs.delete(id);
      port.state = 'disconnected';
      tell(port);
    },
    play(id, bytes) {
      const port = inputs.get(id);
      if (port && port.onmidimessage)
        port.onmidimessage({data: new Uint8Array(bytes), timeStamp: performance.now()});
    },
  };
  window.testMidi.add('piano-1', 'Test Piano');
  Object.defineProperty(navigator, 'requestMIDIAccess',
                        {value: () => Promise.resolve(access), configurable: true});
});

const waitForEvent = (test, what, count, timeout) => waitForTrace(page, check, test, what, count, timeout);
const titleLine = () => page.$eval('#title', e => e.textContent);
const play = note => page.evaluate(n => {
  window.testMidi.play('piano-1', [0x90, n, 100]);
  window.testMidi.play('piano-1', [0x80, n, 0]);
}, note);
const isCard = e => e.event === 'card';
const isJudge = e => e.event === 'judge';
const heard = state => e => e.event === 'midi_input' && e.port === 'Test Piano' && e.state === state;
// The note that names a card's answer, around middle C.
const rightNote = card => 60 + {C: 0, D: 2, E: 4, F: 5, G: 7, A: 9, B: 11}[card.letter] +
  (card.accidental === '#' ? 1 : card.accidental === 'b' ? -1 : 0);

try {
  await page.goto(`${base}/index.html?seed=2&trace`);
  await waitForEvent(e => e.event === 'screen' && e.name === 'opening', 'the opening screen');
  await waitForEvent(heard('found'), 'the keyboard found');
  check((await titleLine()) === "VORELLA'S MUSIC FLASHCARDS \u00b7 MIDI: Test Piano",
        `the title line names the keyboard (${await titleLine()})`);

  // Flat and sharp keys, the card answered right, then the next one wrong.
  await page.focus('#screen');
  for (const k of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(k);
  let card = (await waitForEvent(isCard, 'a card')).at(-1);
  await play(rightNote(card));
  let judge = (await waitForEvent(isJudge, 'a played answer')).at(-1);
  check(judge && judge.right === true && judge.by === 'midi' && judge.midi === rightNote(card) &&
        judge.letter === card.letter && judge.accidental === card.accidental,
        `note ${rightNote(card)} answers ${card.key_name} ${card.letter}${card.accidental} right ` +
        `(${JSON.stringify(judge)})`);
  await sleep(700);  // the face is over; the answer shows
  await play(72);
  card = (await waitForEvent(isCard, 'the next card', 2)).at(-1);
  const wrong = rightNote(card) + (card.accidental === '#' ? -1 : 1);
  await sleep(200);
  await play(wrong);
  judge = (await waitForEvent(isJudge, 'a wrong answer', 2)).at(-1);
  check(judge && judge.right === false && judge.midi === wrong,
        `note ${wrong} answers ${card.key_name} ${card.letter}${card.accidental} wrong ` +
        `(${JSON.stringify(judge)})`);

  // The port goes and comes back.
  await page.evaluate(() => window.testMidi.remove('piano-1'));
  await waitForEvent(heard('lost'), 'the keyboard lost');
  check((await titleLine()) === "VORELLA'S MUSIC FLASHCARDS",
        `the title line names no keyboard once it is gone (${await titleLine()})`);
  await page.evaluate(() => window.testMidi.add('piano-1', 'Test Piano'));
  await waitForEvent(heard('found'), 'the keyboard found again', 2);
  await sleep(700);
  await play(72);
  card = (await waitForEvent(isCard, 'a card brought by the keyboard come back', 3)).at(-1);
  await sleep(200);
  await play(rightNote(card));
  judge = (await waitForEvent(isJudge, 'an answer from the keyboard come back', 3)).at(-1);
  check(judge && judge.right === true && judge.midi === rightNote(card),
        `the keyboard come back answers (${JSON.stringify(judge)})`);
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log('web MIDI test: every check passed');
