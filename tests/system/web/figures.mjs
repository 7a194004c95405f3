// The web edition's figures in chromium: the time from navigation to the
// first complete opening screen, and the processor time all the browser's
// processes take while the page waits: on the opening screen, on a card after
// the first click, and in the screen saver (and, to compare, on a blank
// page). Every run of a phase starts a fresh browser and measures
// IDLE_SECONDS from SETTLE_SECONDS after its screen is complete (the saver
// waits a minute on the other two). A fresh chromium does its deferred
// start-up work (its predictor, blocklist and shortcut databases) about 2 to
// 3 s after its first page settles, whatever the page; the default settle of
// 5 s leaves that out of the page's figures. With headful, chromium shows its
// window on a virtual X display (Xvfb) started here.
// Usage: node figures.mjs BASE [IDLE_SECONDS] [RUNS] [headless|headful] [SETTLE_SECONDS]
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import {launch, sleep} from './browser.mjs';

const [base, idleArg, runsArg, modeArg, settleArg] = process.argv.slice(2);
const idleSeconds = Number(idleArg || 20);
const settleSeconds = Number(settleArg || 5);
const runs = Number(runsArg || 5);
const headful = modeArg === 'headful';

// Processor seconds used so far by a process and all its descendants.
function cpuSeconds(root) {
  const children = new Map();
  const times = new Map();
  for (const pid of fs.readdirSync('/proc').filter(name => /^[0-9]+$/.test(name))) {
    let stat;
    try { stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    times.set(Number(pid), (Number(fields[11]) + Number(fields[12])) / 100);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(pid));
  }
  let total = 0;
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    total += times.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return total;
}

// A virtual X display of its own; its number once Xvfb is ready.
async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'],
                     {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const number = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', chunk => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    xvfb.on('exit', () => reject(new Error('Xvfb ended before it gave a display')));
  });
  return {display: ':' + number, stop: async () => {
    const ended = new Promise(resolve => xvfb.on('exit', resolve));
    xvfb.kill();
    await ended;
  }};
}

// Resolves when the page's canvas shows the pixels [x, y, 'rrggbb'] of a
// complete screen; the time of that in the page's clock.
const complete = (page, marks) => page.evaluate(marks => new Promise(resolve => {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const hex = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3))
    .map(v => v.toString(16).padStart(2, '0')).join('');
  const look = () => {
    if (marks.every(([x, y, colour]) => hex(x, y) === colour)) resolve(performance.now());
    else setTimeout(look, 1);
  };
  look();
}), marks);

// The opening screen: the title frame, the choice boxes, BEGIN and EXIT.
const OPENING = [[153, 5, 'ff55ff'], [38, 95, '55ff55'], [60, 329, 'ff5555'], [562, 325, '55ffff']];
// A card: the answer row.
const CARD = [[5, 3, '55ffff']];

const phases = {
  // The browser alone, for comparison: a blank page.
  async blank(page) {
    await page.goto('about:blank');
  },
  async opening(page) {
    await page.goto(`${base}/index.html?T60&seed=2`, {waitUntil: 'domcontentloaded'});
    await complete(page, OPENING);
  },
  async card(page) {
    await phases.opening(page);
    const r = await page.$eval('#screen', c => {
      const b = c.getBoundingClientRect();
      return {left: b.left, top: b.top, width: b.width, height: b.height};
    });
    const x = r.left + 40.5 * r.width / 640, y = r.top + 325.5 * r.height / 350;
    await page.mouse.click(x, y);  // BEGIN
    await complete(page, CARD);
  },
  async saver(page) {
    await page.goto(`${base}/index.html?T1&seed=2`, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => Module.webHost.canvas.width === 320, {polling: 20});
  },
};

async function measure(display, phase) {
  const browser = await launch(display ? {headless: false, env: {...process.env, DISPLAY: display}}
                                       : {});
  try {
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.setViewport({width: 1000, height: 700});
    await phases[phase](page);
    await sleep(settleSeconds * 1000);
    const counts = () => page.evaluate(() =>
      window.Module ? [Module.webHost.frames, Module.webHost.wakes] : [0, 0]);
    const [frames, wakes] = await counts();
    const pid = browser.process().pid;
    const before = cpuSeconds(pid);
    await sleep(idleSeconds * 1000);
    const used = cpuSeconds(pid) - before;
    const [framesAfter, wakesAfter] = await counts();
    return {cpu: 100 * used / idleSeconds, fps: (framesAfter - frames) / idleSeconds,
            wakes: (wakesAfter - wakes) / idleSeconds};
  } finally {
    await browser.close();
  }
}

const spread = values => {
  const v = [...values].sort((a, b) => a - b);
  return [v[0], v[Math.floor(v.length / 2)], v[v.length - 1]];
};

const x = headful ? await startDisplay() : null;
try {
  if (!headful) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.setViewport({width: 1000, height: 700});
    const times = [];
    for (let i = 0; i < 5; ++i) {
      await page.goto('about:blank');
      await page.goto(`${base}/index.html?seed=2`, {waitUntil: 'domcontentloaded'});
      times.push(await complete(page, OPENING));
    }
    await browser.close();
    const [, median] = spread(times);
    console.log(`navigation to the complete opening screen: median ${median.toFixed(0)} ms ` +
                `(of ${times.map(t => t.toFixed(0)).join(', ')})`);
  }
  for (const phase of (process.env.PHASES || Object.keys(phases).join(" ")).split(" ")) {
    const results = [];
    for (let i = 0; i < runs; ++i) results.push(await measure(x && x.display, phase));
    const cpu = spread(results.map(r => r.cpu)).map(v => v.toFixed(2)).join(' / ');
    const fps = spread(results.map(r => r.fps)).map(v => v.toFixed(1)).join(' / ');
    const wakes = spread(results.map(r => r.wakes)).map(v => v.toFixed(1)).join(' / ');
    console.log(`${headful ? 'headful' : 'headless'} ${phase}: ${cpu} % of one core ` +
                `(min / median / max of ${runs}, all the browser's processes, ${idleSeconds} s ` +
                `from ${settleSeconds} s after the screen); ` +
                `pictures a second ${fps}; the program woken ${wakes} times a second`);
  }
} finally {
  if (x) await x.stop();
}
