// Runs scripts in the web edition: for each NAME|QUERY, opens
// BASE/index.html?QUERY&script=NAME, waits for the title "done" and writes
// OUT/NAME/trace.jsonl, OUT/NAME/status and OUT/NAME/shots/SHOT.png.
// Usage: node script_pages.mjs BASE OUT NAME|QUERY...
import fs from 'node:fs';
import path from 'node:path';
import {launch, keepOnOrigin} from './browser.mjs';

const [base, out, ...runs] = process.argv.slice(2);
const browser = await launch();
const failures = [];
try {
  for (const run of runs) {
    const [name, query] = run.split('|');
    const page = await browser.newPage();
    keepOnOrigin(page, new URL(base).origin, failures);
    page.on('pageerror', error => failures.push(name + ': ' + error.message));
    page.on('console', message => console.error(`[${name}] ${message.text()}`));
    const q = (query ? query + '&' : '') + 'script=' + encodeURIComponent(name);
    await page.goto(`${base}/index.html?${q}`);
    await page.waitForFunction(() => document.title === 'done', {timeout: Number(process.env.PAGE_TIMEOUT_MS || 120000)});
    const result = await page.evaluate(() => {
      const text = id => (document.getElementById(id) || {textContent: ''}).textContent;
      const shots = {};
      for (const pre of document.querySelectorAll('pre[id^="shot-"]'))
        shots[pre.id.slice(5)] = pre.textContent;
      return {trace: text('trace'), status: text('status'), messages: text('messages'), shots};
    });
    const dir = path.join(out, name);
    fs.mkdirSync(path.join(dir, 'shots'), {recursive: true});
    fs.writeFileSync(path.join(dir, 'trace.jsonl'), result.trace);
    fs.writeFileSync(path.join(dir, 'status'), result.status + '\n');
    fs.writeFileSync(path.join(dir, 'messages'), result.messages);
    for (const [shot, base64] of Object.entries(result.shots))
      fs.writeFileSync(path.join(dir, 'shots', shot + '.png'), Buffer.from(base64, 'base64'));
    await page.close();
  }
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
