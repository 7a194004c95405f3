// The web edition's page for the adult, outside the picture: the record of
// answers in the browser (IndexedDB), the progress report the program draws
// from it, downloads of the picture, the table and the record, loading a
// record file, and the settings with a link that carries them. It also lets
// the browser keep the site for use without the network (sw.js).
// Loaded before flashcards.js; the program calls Module.flashcardsKeep and
// offers Module.flashcardsAdult (src/browser/web_record.cpp).
'use strict';

// Every answer is one record line (the desktop record's), kept under the
// player's name. The key is the pair, so an answer kept twice is kept once.
const flashcardsRecord = (() => {
  let opened = null;
  function database() {
    if (!opened) {
      opened = new Promise((resolve, reject) => {
        const request = indexedDB.open('flashcards', 1);
        request.onupgradeneeded = () => {
          const answers = request.result.createObjectStore('answers', {keyPath: ['player', 'line']});
          answers.createIndex('player', 'player');
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      opened.catch(() => { opened = null; });
    }
    return opened;
  }
  const finished = transaction => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error || new Error('the browser refused'));
  });
  return {
    // Keeps the lines of player, each once; gives how many were new. The
    // transaction is committed at once and to the disk, so a page closed
    // right after an answer still has it.
    async keep(player, lines) {
      const transaction = (await database()).transaction('answers', 'readwrite',
                                                         {durability: 'strict'});
      const answers = transaction.objectStore('answers');
      // A line kept already is put over itself; the counts tell the new ones.
      const before = answers.index('player').count(player);
      for (const line of lines) answers.put({player, line});
      const after = answers.index('player').count(player);
      if (transaction.commit) transaction.commit();
      await finished(transaction);
      return after.result - before.result;
    },
    // The player's lines, oldest first (each line begins with its time).
    async lines(player) {
      const transaction = (await database()).transaction('answers', 'readonly');
      const request = transaction.objectStore('answers').index('player').getAll(player);
      await finished(transaction);
      return request.result.map(answer => answer.line);
    },
  };
})();

// The query string's parameters in order, as the program reads them: a bare
// word has no value.
function queryParameters(search) {
  const decode = text => decodeURIComponent(text.split('+').join(' '));
  return search.substring(1).split('&').filter(Boolean).map(part => {
    const eq = part.indexOf('=');
    return eq < 0 ? [decode(part)] : [decode(part.slice(0, eq)), decode(part.slice(eq + 1))];
  });
}
// The settings last given travel with the page: an installed app opens its
// start page without a query, and takes the settings the link it was
// installed from carried (or the panel last made).
const REMEMBERED = 'flashcards-settings';
function rememberSettings(search) {
  try {
    // The same settings opened again write nothing (the browser would commit
    // the store to the disk once more).
    if (localStorage.getItem(REMEMBERED) === (search || null)) return;
    if (search) localStorage.setItem(REMEMBERED, search);
    else localStorage.removeItem(REMEMBERED);
  } catch (error) {
    // No storage (a private window, file:// in some browsers): nothing is remembered.
  }
}
if (!location.search) {
  let remembered = null;
  try {
    remembered = localStorage.getItem(REMEMBERED);
  } catch (error) {
  }
  if (remembered) history.replaceState(history.state, '', remembered + location.hash);
}
const query = queryParameters(location.search);
const queryValue = name => {
  const found = query.find(p => p.length === 2 && p[0] === name);
  return found ? found[1] : '';
};
// The bare words the program does not take as its command tail.
const PAGE_WORDS = ['trace', 'report'];

// The settings the adult can make: each is a field of the panel and a part of
// the link. A new setting is one entry here, and its option in kQueryOptions
// of src/web_main.cpp:
//   {param: NAME}                a text field: NAME=VALUE (--NAME=VALUE), left
//                                out when empty; placeholder and pattern as
//                                an <input> takes them
//   {param: NAME, choices: [..]} a choice: NAME=VALUE, left out for the first
//                                (the program's default)
//   {word: NAME}                 a box to tick: the bare word NAME (--NAME)
//   {tail: true}                 the command tail: the other bare words
// each with a label and a line of help.
const SETTINGS = [
  {param: 'player', label: 'Player', placeholder: 'default', pattern: '[A-Za-z0-9_\\-]{1,64}',
   help: 'whose answers are kept and reported: letters, digits, - and _'},
  {tail: true, label: 'Command tail', placeholder: 'T60', pattern: '[^&#=]*',
   help: 'as after the program\'s name: T60 starts the screen saver after 60 s without the mouse'},
];
for (const setting of SETTINGS) {
  setting.id = setting.param || setting.word || 'tail';
  const bare = query.filter(p => p.length === 1).map(p => p[0]);
  if (setting.tail) {
    const words = SETTINGS.filter(s => s.word).map(s => s.word).concat(PAGE_WORDS);
    setting.read = () => bare.filter(word => !words.includes(word)).join(' ');
    setting.write = value => value.trim().split(/\s+/).filter(Boolean).map(word => [word]);
  } else if (setting.word) {
    setting.read = () => bare.includes(setting.word);
    setting.write = ticked => ticked ? [[setting.word]] : [];
  } else {
    setting.read = () => queryValue(setting.param) || (setting.choices ? setting.choices[0] : '');
    setting.write = value => {
      value = value.trim();
      return value && !(setting.choices && value === setting.choices[0]) ? [[setting.param, value]] : [];
    };
  }
}

const player = queryValue('player') || 'default';
// A query that makes a setting is remembered.
const searchOf = values => new URL(linkFor(values)).search;
const givenSearch = searchOf(Object.fromEntries(SETTINGS.map(s => [s.id, s.read()])));
if (givenSearch) rememberSettings(givenSearch);

// The storage is asked to stay (not to be cleared when the disk fills) once
// the first answer is kept.
let persistenceAsked = false;
let keepingFailed = '';
Module.flashcardsKeep = (name, line) => {
  if (!persistenceAsked && navigator.storage && navigator.storage.persist) {
    persistenceAsked = true;
    navigator.storage.persist().catch(() => {});
  }
  flashcardsRecord.keep(name, [line]).catch(error => {
    keepingFailed = 'The browser did not keep an answer: ' + (error && error.message || error);
    console.error(keepingFailed);
  });
};
const programReady = new Promise(resolve => { Module.adultCallsReady = resolve; });

// Installs, and opens offline: the manifest, and the site's files kept by the
// service worker; both only when served (from file:// browsers fetch no
// manifest and run no service worker).
if (/^https?:$/.test(location.protocol)) {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);
  // After the page has loaded, so that fetching the copies does not slow the first start.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(error => console.warn('no service worker:', error));
    });
  }
}

const ADULT_STYLE = `
  #adult-open { position: fixed; top: 0; right: 0; height: 20px; margin: 0; padding: 0 8px;
                font: 12px/18px sans-serif; color: #aaa; background: #222; border: 1px solid #555;
                border-radius: 0 0 0 6px; cursor: pointer; z-index: 2; }
  #adult { position: fixed; inset: 0; overflow: auto; z-index: 3; background: #f4f4f0; color: #111;
           font: 16px/1.4 sans-serif; padding: 12px 16px; box-sizing: border-box;
           touch-action: pan-x pan-y; overscroll-behavior: contain; }
  #adult[hidden] { display: none; }
  #adult h1 { font-size: 20px; margin: 0 0 8px; }
  #adult h2 { font-size: 17px; margin: 16px 0 6px; }
  #adult .adult-bar { display: flex; justify-content: space-between; align-items: center; gap: 8px; }
  #adult label.setting { display: block; margin: 6px 0; }
  #adult label.setting span { display: inline-block; min-width: 9em; }
  #adult small { color: #555; }
  #adult input[type=text], #adult input[type=date] { font: inherit; padding: 4px; }
  #adult button, #adult .file { font: inherit; padding: 6px 10px; margin: 4px 4px 4px 0;
                                min-height: 36px; cursor: pointer; }
  #adult .file { display: inline-block; border: 1px solid #767676; border-radius: 2px;
                 background: #efefef; box-sizing: border-box; }
  #adult .file input { display: none; }
  #adult-link { word-break: break-all; }
  /* Never narrower than its own pixels (a phone scrolls it sideways). */
  #adult-report-box { overflow-x: auto; margin-top: 8px; }
  #adult-report { display: block; width: 100%; min-width: 640px; max-width: 1280px;
                  image-rendering: pixelated; background: #000; }
  #adult-message { white-space: pre-wrap; min-height: 1.4em; }
`;

const ADULT_PAGE = `
  <div class="adult-bar">
    <h1>For the adult</h1>
    <button type="button" id="adult-close">Back to the practice</button>
  </div>
  <h2>Progress of <span id="adult-whose"></span></h2>
  <label>Up to the day <input type="date" id="adult-date"></label>
  <div>
    <button type="button" id="adult-save-picture">Download the picture</button>
    <button type="button" id="adult-save-table">Download the table (CSV)</button>
    <button type="button" id="adult-save-record">Download the record</button>
    <label class="file">Load a record file<input type="file" id="adult-load"
           accept=".jsonl,.json,.txt,text/plain,application/json"></label>
  </div>
  <p id="adult-message" role="status"></p>
  <div id="adult-report-box"><img id="adult-report" alt="The progress report"></div>
  <h2>Settings</h2>
  <form id="adult-settings"></form>
  <p>A link with these settings, to keep or to send:<br><a id="adult-link"></a>
     <button type="button" id="adult-copy">Copy the link</button></p>
`;

function linkFor(values) {
  const parts = [];
  for (const setting of SETTINGS) {
    for (const [name, value] of setting.write(values[setting.id]))
      parts.push(value === undefined ? encodeURIComponent(name) :
                 encodeURIComponent(name) + '=' + encodeURIComponent(value));
  }
  const url = new URL(location.href);
  url.search = parts.length ? '?' + parts.join('&') : '';
  url.hash = '';
  return url.href;
}

// A file for the adult to keep, by the browser's download.
function download(name, bytes, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

const todayText = () => {
  const d = new Date();
  return [d.getFullYear(), d.getMonth() + 1, d.getDate()].map(n => String(n).padStart(2, '0')).join('-');
};

function buildAdultPage() {
  const style = document.createElement('style');
  style.textContent = ADULT_STYLE;
  document.head.appendChild(style);
  const open = document.createElement('button');
  open.type = 'button';
  open.id = 'adult-open';
  open.textContent = 'For the adult';
  const panel = document.createElement('div');
  panel.id = 'adult';
  panel.hidden = true;
  panel.setAttribute('role', 'dialog');
  panel.setAttribute('aria-label', 'For the adult');
  panel.innerHTML = ADULT_PAGE;
  document.body.append(open, panel);
  // Keys typed here are the adult's, not the program's.
  for (const type of ['keydown', 'keyup', 'keypress'])
    panel.addEventListener(type, event => event.stopPropagation());
  const $ = id => document.getElementById(id);

  const form = $('adult-settings');
  for (const setting of SETTINGS) {
    const label = document.createElement('label');
    label.className = 'setting';
    label.appendChild(document.createElement('span')).textContent = setting.label;
    let field;
    if (setting.choices) {
      field = document.createElement('select');
      for (const choice of setting.choices) field.appendChild(new Option(choice, choice));
      field.value = setting.read();
    } else if (setting.word) {
      field = Object.assign(document.createElement('input'), {type: 'checkbox', checked: setting.read()});
    } else {
      field = Object.assign(document.createElement('input'),
                            {type: 'text', autocomplete: 'off', spellcheck: false, value: setting.read()});
      if (setting.placeholder) field.placeholder = setting.placeholder;
      if (setting.pattern) field.pattern = setting.pattern;
    }
    Object.assign(field, {id: 'adult-' + setting.id, name: setting.id});
    label.append(field, ' ');
    label.appendChild(document.createElement('small')).textContent = setting.help;
    form.appendChild(label);
  }
  const start = document.createElement('button');
  start.type = 'submit';
  start.textContent = 'Start with these settings';
  form.appendChild(start);
  const values = () => Object.fromEntries(SETTINGS.map(s => {
    const field = $('adult-' + s.id);
    return [s.id, s.word ? field.checked : field.value];
  }));
  const showLink = () => {
    const link = $('adult-link');
    link.href = link.textContent = linkFor(values());
  };
  form.addEventListener('input', showLink);
  form.addEventListener('change', showLink);
  form.addEventListener('submit', event => {
    event.preventDefault();
    if (!form.reportValidity()) return;
    rememberSettings(searchOf(values()));
    location.href = linkFor(values());
  });
  $('adult-copy').addEventListener('click', () => {
    if (navigator.clipboard) navigator.clipboard.writeText($('adult-link').href).catch(() => {});
  });
  showLink();

  $('adult-whose').textContent = player;
  $('adult-date').value = queryValue('date') || todayText();
  const message = text => { $('adult-message').textContent = text; };
  let picture = null;
  const recordText = async () => (await flashcardsRecord.lines(player)).map(line => line + '\n').join('');
  const report = async kind => {
    await programReady;
    return Module.flashcardsAdult.report(player, await recordText(), $('adult-date').value, kind);
  };
  // Draws the report again; panel.dataset.report says when it is shown.
  const show = async () => {
    panel.dataset.report = 'drawing';
    try {
      const drawn = await report('png');
      if (drawn.status !== 0) throw new Error(drawn.messages);
      picture = drawn.bytes;
      const image = $('adult-report');
      if (image.src) URL.revokeObjectURL(image.src);
      image.src = URL.createObjectURL(new Blob([picture], {type: 'image/png'}));
      await image.decode();
      if (drawn.messages) message(drawn.messages);
      panel.dataset.report = 'shown';
    } catch (error) {
      message(String(error && error.message || error));
      panel.dataset.report = 'failed';
    }
  };
  const guarded = action => async () => {
    try {
      await action();
    } catch (error) {
      message(String(error && error.message || error));
    }
  };
  $('adult-date').addEventListener('change', show);
  $('adult-save-picture').addEventListener('click', guarded(async () => {
    if (!picture) await show();
    if (picture) download(`flashcards-progress-${player}.png`, picture, 'image/png');
  }));
  $('adult-save-table').addEventListener('click', guarded(async () => {
    const table = await report('csv');
    if (table.status !== 0) throw new Error(table.messages);
    download(`flashcards-progress-${player}.csv`, table.bytes, 'text/csv');
  }));
  $('adult-save-record').addEventListener('click', guarded(async () => {
    download(`flashcards-record-${player}.jsonl`, await recordText(), 'application/jsonl');
  }));
  // A record file (a backup, another device's, the desktop program's) joins
  // this player's: answers kept already are not kept twice.
  $('adult-load').addEventListener('change', guarded(async () => {
    const input = $('adult-load');
    const file = input.files[0];
    input.value = '';
    if (!file) return;
    await programReady;
    const read = Module.flashcardsAdult.lines(await file.text(), file.name);
    const added = await flashcardsRecord.keep(player, read.lines);
    await show();
    message(`${file.name}: ${added} answers added, ${read.lines.length - added} kept already.` +
            (read.warning ? '\n' + read.warning : ''));
  }));

  const openPanel = () => {
    panel.hidden = false;
    if (keepingFailed) message(keepingFailed);
    show();
  };
  open.addEventListener('click', openPanel);
  const closePanel = () => {
    panel.hidden = true;
    const canvas = $('screen');
    if (canvas) canvas.focus();
  };
  $('adult-close').addEventListener('click', closePanel);
  panel.addEventListener('keydown', event => {
    if (event.key === 'Escape') closePanel();
  });
  if (query.some(p => p.length === 1 && p[0] === 'report')) openPanel();
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', buildAdultPage);
else buildAdultPage();
