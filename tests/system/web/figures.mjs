// The web edition's figures in headless chromium: the time from navigation to
// the first complete opening screen, and the processor time the browser's
// processes take on the idle opening screen (with the frames drawn then).
// Usage: node figures.mjs BASE [IDLE_SECONDS]
import fs from 'node:fs';
import {launch} from './browser.mjs';

const [base, idleArg] = process.argv.slice(2);
const idleSeconds = Number(idleArg || 10);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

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

const browser = await launch();
const page = await browser.newPage();
await page.setViewport({width: 1000, height: 700});
const runs = [];
for (let i = 0; i < 5; ++i) {
  await page.goto('about:blank');
  await page.goto(`${base}/index.html?seed=2`, {waitUntil: 'domcontentloaded'});
  // Complete: the title frame, the choice boxes and EXIT all drawn.
  const ms = await page.evaluate(() => new Promise(resolve => {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const is = (x, y, r, g, b) => {
      const d = context.getImageData(x, y, 1, 1).data;
      return d[0] === r && d[1] === g && d[2] === b;
    };
    const look = () => {
      if (canvas.width === 640 && is(153, 5, 255, 85, 255) && is(38, 95, 85, 255, 85) &&
          is(60, 329, 255, 85, 85) && is(562, 325, 85, 255, 255))
        resolve(performance.now());
      else
        setTimeout(look, 1);
    };
    look();
  }));
  runs.push(ms);
}
runs.sort((a, b) => a - b);
console.log(`navigation to the complete opening screen: median ${runs[2].toFixed(0)} ms ` +
            `(of ${runs.map(r => r.toFixed(0)).join(', ')})`);

await sleep(2000);
const framesBefore = await page.evaluate(() => Module.webHost.frames);
const pid = browser.process().pid;
const before = cpuSeconds(pid);
await sleep(idleSeconds * 1000);
const used = cpuSeconds(pid) - before;
const framesAfter = await page.evaluate(() => Module.webHost.frames);
console.log(`idle opening screen: ${(100 * used / idleSeconds).toFixed(2)} % of one processor ` +
            `for the browser's processes over ${idleSeconds} s; ` +
            `${framesAfter - framesBefore} frames drawn`);
await browser.close();
