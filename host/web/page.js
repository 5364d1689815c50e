// The page around a rediz program compiled for the browser: the canvas the screen is drawn
// on, the keyboard, the input method and the touch pad, the speaker, the game folder kept in
// the browser's storage, and the test interface window.rediz. The program (rediz.js or
// rediz_edit.js, loaded after this file) calls Rediz.* from its page host (host/web_host.cpp).
'use strict';

var Rediz = (function () {
  const EVENT_KEY = 0x1000000, EVENT_CHAR = 0x2000000;
  const queue = [];
  let wake = null;
  let waitingForKey = false;  // asleep until an event, with no time limit: a key is wanted
  let canvas = null, context = null, image = null;
  let audio = null, oscillator = null, gain = null;
  let ended = false;

  // The page's language: ?lang= when the catalogue has it; else the browser's, the first of
  // its languages that the catalogue has (the one data/text/languages names for the others
  // when it names only others, as the native programs do for a session's language they have
  // no edition of); the source language, Japanese, when the browser names none. The languages
  // and the page's words are the catalogue's (page_text.js, made from data/text/ with the
  // programs' texts).
  const SOURCE_LANG = PAGE_LANGUAGES[0].code;
  const asked = new URLSearchParams(location.search).get('lang');
  function browserLanguage() {
    const listed = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language])
      .filter(Boolean).map((l) => l.toLowerCase().split('-')[0]);
    if (!listed.length) return SOURCE_LANG;
    return listed.find((l) => PAGE_TEXTS[l]) || PAGE_LANGUAGE_FOR_OTHERS;
  }
  const LANG = asked && PAGE_TEXTS[asked] ? asked : browserLanguage();
  const words = PAGE_TEXTS[LANG];
  function showWords() {
    document.documentElement.lang = LANG;
    for (const e of document.querySelectorAll('[data-text]')) e.textContent = words[e.dataset.text];
    for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', words[e.dataset.label]);
    // The links keep the language; the switch has a link to each other language, on the same
    // page, named in the page's language (in its own when the catalogue has no such name yet).
    // Both say the language in the address, since without it the browser's language would
    // choose.
    const others = document.querySelector('.language');
    for (const l of PAGE_LANGUAGES) {
      if (l.code === LANG) continue;
      const q = new URLSearchParams(location.search);
      q.delete('campaign');  // each language has campaigns of its own
      q.set('lang', l.code);
      const a = document.createElement('a');
      if (!others.children.length) a.id = 'language';
      else others.append(' · ');
      a.lang = l.code;
      a.textContent = words['LANGUAGE_' + l.code.toUpperCase()] || l.name;
      a.href = location.pathname + '?' + q.toString();
      others.append(a);
    }
    // The link to the other program keeps the language and the campaign.
    for (const a of document.querySelectorAll('.help a')) {
      const keep = new URLSearchParams({ lang: LANG });
      if (RedizCampaigns.current() > 1) keep.set('campaign', String(RedizCampaigns.current()));
      a.href += '?' + keep.toString();
    }
  }

  function post(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }
  function postKey(scan, ch) { post(EVENT_KEY | (scan << 8) | ch); }
  function postText(text) {
    for (const ch of text) post(EVENT_CHAR | ch.codePointAt(0));
  }

  // The program waits here for an event or for the time to pass; nothing runs meanwhile.
  function waitEvent(ms) {
    if (queue.length) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      waitingForKey = ms < 0;
      wake = () => {
        waitingForKey = false;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (ms >= 0) timer = setTimeout(() => { wake = null; resolve(); }, ms);
    });
  }
  function takeEvent() { return queue.length ? queue.shift() : -1; }

  function present(pixels, width, height, firstRow, lastRow) {
    if (!image || image.width !== width || image.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      firstRow = 0;
      lastRow = 24;
    }
    const rowHeight = height / 25;
    const y0 = firstRow * rowHeight, y1 = (lastRow + 1) * rowHeight;
    const out = new Uint32Array(image.data.buffer);
    // The frame is 0xAARRGGBB; the canvas wants the bytes R, G, B, A.
    for (let i = y0 * width, end = y1 * width; i < end; ++i) {
      const p = pixels[i];
      out[i] = (p & 0xFF00FF00) | ((p >>> 16) & 0xFF) | ((p & 0xFF) << 16);
    }
    context.putImageData(image, 0, 0, 0, y0, width, y1 - y0);
    RedizViews.draw();
  }

  // The speaker: a square wave of 1193182 / divisor Hz, silent at 0. Browsers let sound
  // start only after the player's first key or touch. The audio runs only while it sounds
  // (and a moment after, so that the notes of a tune do not start and stop it each): silent,
  // it is suspended, and takes nothing of the machine or of a phone's battery.
  let quiet = null;
  function startAudio() {
    if (audio) return;
    try {
      audio = new AudioContext();
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      audio.suspend();
    } catch (e) {
      audio = null;
    }
  }
  function tone(divisor) {
    if (!audio) return;
    if (quiet !== null) clearTimeout(quiet);
    quiet = null;
    if (divisor > 0) {
      if (audio.state !== 'running') audio.resume();
      oscillator.frequency.setValueAtTime(1193182 / divisor, audio.currentTime);
      gain.gain.setValueAtTime(0.06, audio.currentTime);
    } else {
      gain.gain.setValueAtTime(0, audio.currentTime);
      quiet = setTimeout(() => { quiet = null; audio.suspend(); }, 300);
    }
  }

  // The program reads a line of typed text (the editor's names and file names): the typing
  // input takes the focus, and a tap on the screen gives it back to it, which brings up a
  // phone's keyboard (a phone shows one only for a focus a touch asked for).
  let lineReading = false;
  function lineEntry(reading) {
    lineReading = !!reading;
    const input = document.getElementById('typing');
    if (lineReading && input) input.focus({ preventScroll: true });
  }

  // The game's last screen waits for the key that ends it ('space' or 'enter'; '' once pressed):
  // the page says which, since the screen itself names none.
  function lastScreen(key) {
    const note = document.getElementById('last-screen');
    if (!note) return;
    note.textContent = key === 'space' ? words.LAST_SPACE : key === 'enter' ? words.LAST_ENTER : '';
    note.hidden = !note.textContent;
  }

  function ended_(status) {
    ended = true;
    const note = document.getElementById('ended');
    if (note) note.hidden = false;
  }

  // The game folder lives in the browser's storage (IndexedDB, file by file: store.js) at
  // /game; the shipped files come with the program at /shipped. The pictures and battlefields
  // are refreshed at every start; the scenario is put there only when the folder has none, so
  // an edited one stays. Another language has a folder of its own, /game-en for English,
  // filled from /shipped/en (the scenario of English names, the English title), so each keeps
  // its own save; another campaign too (/game-2 ..., campaigns.js).
  const GAME = RedizCampaigns.folder(LANG, RedizCampaigns.current());
  const SHIPPED = LANG === SOURCE_LANG ? '/shipped/' : '/shipped/' + LANG + '/';
  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }
  // A new campaign may begin with another shipped scenario (?scenario=NAME, the folder of
  // /shipped/scenarios it comes from); the name is only letters, digits, '-' and '_', so it
  // never leads out of that folder. It counts only while the campaign has no scenario yet.
  const askedScenario = new URLSearchParams(location.search).get('scenario');
  function scenarioFolder() {
    if (!askedScenario || !/^[a-z0-9_-]{1,16}$/.test(askedScenario)) return SHIPPED;
    const folder = SHIPPED + 'scenarios/' + askedScenario + '/';
    return exists(folder + 'REDIZ.INI') ? folder : SHIPPED;
  }
  // The shipped files the folder lacks or has older: their names. The scenario's description
  // and its clans' difficulty come with the scenario, refreshed like the pictures.
  function fillGameFolder() {
    const filled = [];
    const scenario = exists(GAME + '/REDIZ.INI') ? null : scenarioFolder();
    for (const name of ['REDIZ.INI', 'rediz.cg2', 'rediz.map']) {
      const shipped = (name === 'REDIZ.INI' && scenario ? scenario : SHIPPED) + name, mine = GAME + '/' + name;
      if (!exists(shipped)) continue;
      if (exists(mine) && (name === 'REDIZ.INI' || same(FS.readFile(mine), FS.readFile(shipped)))) continue;
      FS.writeFile(mine, FS.readFile(shipped));
      filled.push(name);
    }
    if (scenario && scenario !== SHIPPED) {
      for (const name of ['about.txt', 'difficulty.txt']) {
        if (!exists(scenario + name)) continue;
        FS.writeFile(GAME + '/' + name, FS.readFile(scenario + name));
        filled.push(name);
      }
    }
    return filled;
  }
  // The shipped scenarios a new campaign may begin with, the default first: [{name, title}],
  // by first year. name is '' for the default.
  function shippedScenarios() {
    const aboutOf = (folder, name) => {
      let text = '';
      try { text = FS.readFile(folder + 'about.txt', { encoding: 'utf8' }); } catch (e) { /* none */ }
      const field = (key) => ((new RegExp('^' + key + ':[ \t]*(.*)$', 'm')).exec(text) || [])[1] || '';
      return { name, year: Number(field('year')) || 1560,
               title: field('title_' + LANG) || field('title_ja') || field('title_en') || name || '1560' };
    };
    const found = [];
    let names = [];
    try { names = FS.readdir(SHIPPED + 'scenarios'); } catch (e) { /* only the default */ }
    for (const name of names)
      if (/^[a-z0-9_-]{1,16}$/.test(name) && exists(SHIPPED + 'scenarios/' + name + '/REDIZ.INI'))
        found.push(aboutOf(SHIPPED + 'scenarios/' + name + '/', name));
    found.sort((a, b) => a.year - b.year || (a.name < b.name ? -1 : 1));
    return [aboutOf(SHIPPED, '')].concat(found);
  }
  function offerScenarios() {
    const select = document.getElementById('new-scenario');
    if (!select) return;
    const all = shippedScenarios();
    if (all.length < 2) return;
    for (const s of all) {
      const option = document.createElement('option');
      option.value = s.name;
      option.textContent = s.title;
      select.appendChild(option);
    }
    document.getElementById('new-scenario-box').hidden = false;
  }
  function same(a, b) {
    return a.length === b.length && a.every((x, i) => x === b[i]);
  }
  function openGameFolder() {
    offerScenarios();
    FS.mkdir(GAME);
    addRunDependency('game-folder');
    const begin = () => { FS.chdir(GAME); removeRunDependency('game-folder'); };
    RedizStore.load(GAME)
      .then(() => Promise.all(fillGameFolder().map((name) => RedizStore.store(GAME + '/' + name, true))))
      .then(begin, () => {
        // No storage (a private window may have none): the game runs, and keeps nothing.
        fillGameFolder();
        fileNote(words.NO_STORAGE);
        begin();
      });
  }
  function fileNote(text) {
    const note = document.getElementById('file-note');
    note.textContent = text;
    return note;
  }
  // The program has written the file at path: it goes to the storage alone. When another tab
  // wrote it meanwhile, the newer one stays and the page says so, with a button that stores
  // this tab's copy all the same.
  async function storeFile(path) {
    let where = path;
    try { where = FS.lookupPath(path).path; } catch (e) { return; }
    let newer;
    try {
      newer = await RedizStore.store(where);
    } catch (e) {
      fileNote(words.NO_STORAGE);
      return;
    }
    if (!newer) {
      RedizLeaving.stored(where);
      return;
    }
    const name = where.startsWith(GAME + '/') ? where.slice(GAME.length + 1) : where;
    const note = fileNote(words.NEWER_ELSEWHERE.replace('%s', name)
      .replace('%s', new Date(newer.time).toLocaleTimeString(document.documentElement.lang)) + ' ');
    const button = document.createElement('button');
    button.textContent = words.STORE_MINE;
    button.dataset.storeMine = name;
    button.addEventListener('click', async () => {
      await RedizStore.store(where, true);
      RedizLeaving.stored(where);
      fileNote(words.STORED_MINE.replace('%s', name));
    });
    note.appendChild(button);
  }

  // Keys without a character, and Enter, ESC, Backspace and Tab, which carry one too: their
  // PC codes, taken from the programs' own key table, so the page and the other hosts can
  // never disagree about a key. Read once the program is there.
  let namedKeyTable = null;
  function namedKey(name) {
    if (!namedKeyTable) {
      namedKeyTable = {};
      for (const line of UTF8ToString(_web_named_keys()).split('\n')) {
        const [dom, scan, ch] = line.split(' ');
        if (dom) namedKeyTable[dom] = [Number(scan), Number(ch)];
      }
      namedKeyTable.NumpadEnter = namedKeyTable.Enter;
    }
    // Tab is the page's: it moves between the screen and the page's controls (keyboard.js).
    return name === 'Tab' ? undefined : namedKeyTable[name];
  }

  function keyDown(e) {
    startAudio();
    if (e.isComposing || e.keyCode === 229) return;  // the input method has it
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      toggleFullscreen();
      return;
    }
    if (e.key === 'F12') {
      e.preventDefault();
      screenshot();
      return;
    }
    // Keypad digits are digits whatever Num Lock says.
    const pad = /^Numpad([0-9])$/.exec(e.code);
    if (pad) {
      e.preventDefault();
      postText(pad[1]);
      return;
    }
    const named = namedKey(e.key) || namedKey(e.code);
    if (named && !e.ctrlKey && !e.metaKey) {
      e.preventDefault();
      postKey(named[0], named[1]);
    }
    // Everything that types text arrives through the input element.
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('screen-box').requestFullscreen().catch(() => {});
  }
  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  let shots = 0;
  function screenshot() {
    canvas.toBlob((blob) => download('screenshot-' + String(++shots).padStart(3, '0') + '.png', blob), 'image/png');
  }

  const padLabels = { Escape: 'ESC', ArrowUp: '↑', ArrowDown: '↓', ArrowLeft: '←', ArrowRight: '→', Space: words.PAD_SPACE,
                      Backspace: '⌫', PageUp: 'PgUp', PageDown: 'PgDn', F1: words.PAD_HISTORY, F2: words.PAD_LAND_MAP,
                      F4: words.PAD_HELP };

  function setUpInput() {
    const input = document.getElementById('typing');
    const focus = () => input.focus({ preventScroll: true });
    input.addEventListener('keydown', keyDown);
    input.addEventListener('compositionend', (e) => {
      postText(e.data || '');
      input.value = '';
    });
    input.addEventListener('input', (e) => {
      if (e.isComposing) return;
      if (e.inputType === 'insertText' && e.data) postText(e.data);
      input.value = '';
    });
    document.addEventListener('keydown', (e) => {
      if (e.target !== input && !RedizKeyboard.isPageControl(e.target, input)) {
        keyDown(e);
        if (!e.defaultPrevented && e.key.length === 1 && !e.ctrlKey && !e.metaKey) {
          e.preventDefault();
          postText(e.key);
        }
      }
    });
    // A tap on a country of the map types its number where the program waits for one (the
    // player confirms it): the digits alone, as typed on the keyboard.
    document.getElementById('view').addEventListener('pointerdown', (e) => {
      startAudio();
      focus();
      // Kept on the input: the touch's own default would move the focus away from it again.
      if (lineReading) e.preventDefault();
      const country = RedizViews.countryAt(e.clientX, e.clientY);
      if (country && waitingForKey && queue.length === 0 && _web_number_prompt()) {
        e.preventDefault();
        postText(String(country));
      }
    });
    document.getElementById('full-screen').addEventListener('click', () => { toggleFullscreen(); focus(); });
    RedizKeyboard.setUp(input);
    focus();
    // The touch pad: the keys the programs use, the digits laid out as a keypad; a page may
    // add the letters of its own commands (data-letters, the editor's).
    const pad = document.getElementById('pad');
    const blocks = [['7', '8', '9', '4', '5', '6', '1', '2', '3'],
                    ['Escape', 'ArrowUp', '0', 'ArrowLeft', 'ArrowDown', 'ArrowRight', 'Space', 'S', 'Enter'],
                    ['F1', 'Backspace', 'PageUp', 'PageDown', 'F2', 'F4']];
    if (pad.dataset.letters) blocks.push(pad.dataset.letters.split(' '));
    for (const keys of blocks) {
      const block = document.createElement('div');
      block.className = 'keys';
      for (const k of keys) {
        const button = document.createElement('button');
        button.dataset.key = k;
        button.textContent = padLabels[k] || k;
        if (button.textContent.length > 4) {
          button.className = 'words';
          block.classList.add('wordy');
        }
        block.appendChild(button);
      }
      pad.appendChild(block);
    }
    for (const button of pad.querySelectorAll('button')) {
      button.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        startAudio();
        const k = button.dataset.key;
        const named = namedKey(k);
        if (named) postKey(named[0], named[1]);
        else postText(k === 'Space' ? ' ' : k);
      });
    }
  }

  function setUpFiles() {
    for (const button of document.querySelectorAll('[data-download]')) {
      button.addEventListener('click', () => {
        const name = button.dataset.download;
        if (!exists(GAME + '/' + name)) {
          document.getElementById('file-note').textContent = words.NOT_YET.replace('%s', name);
          return;
        }
        download(name, new Blob([FS.readFile(GAME + '/' + name)]));
      });
    }
    for (const input of document.querySelectorAll('[data-upload]')) {
      input.addEventListener('change', async () => {
        const file = input.files[0];
        input.value = '';
        if (!file) return;
        // A file larger than the readers take is refused before it is read in at all.
        const tooLarge = sizeRefusal(input.dataset.upload, file.size);
        if (tooLarge) {
          document.getElementById('file-note').textContent = file.name + ': ' + tooLarge;
          return;
        }
        const bytes = new Uint8Array(await file.arrayBuffer());
        await upload(input.dataset.upload, bytes, file.name);
      });
    }
  }

  // Puts an uploaded file in the game folder once the programs' readers accept it; a refused
  // file changes nothing. The answer is the readers' message, or '' when the file was put.
  async function upload(name, bytes, shownName) {
    const message = uploadNames().includes(name) ? checkUpload(name, bytes)
      : words.UPLOAD_ONLY.replace('%s', uploadNames().join(words.AND));
    const note = document.getElementById('file-note');
    if (message) {
      note.textContent = shownName + ': ' + message;
      return message;
    }
    FS.writeFile(GAME + '/' + name + '.upload', bytes);
    FS.rename(GAME + '/' + name + '.upload', GAME + '/' + name);
    // The player chose to replace the file: it is stored whatever another tab wrote.
    await RedizStore.store(GAME + '/' + name, true).catch(() => fileNote(words.NO_STORAGE));
    note.textContent = words.REPLACED.replace('%s', name);
    return '';
  }

  // An uploaded file is read by the programs' own readers before it replaces anything; the
  // answer is their message, or '' when the file is fit.
  function checkUpload(name, bytes) {
    const kind = name === 'rediz.sav' ? 1 : 0;
    // The program's memory has no room to spare: a file beyond the readers' limit never goes in.
    const tooLarge = sizeRefusal(name, bytes.length);
    if (tooLarge) return tooLarge;
    const at = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    const answer = UTF8ToString(_web_check_file(kind, at, bytes.length));
    _free(at);
    return answer;
  }

  // The readers' refusal of a file of that size for its size alone, '' when it is within
  // their limit (asked of the program without the bytes).
  function sizeRefusal(name, size) {
    const kind = name === 'rediz.sav' ? 1 : 0;
    return UTF8ToString(_web_check_file(kind, 0, Math.min(size, 0x7fffffff)));
  }

  // The names the page's upload buttons put in the game folder: the only names an upload takes.
  function uploadNames() {
    return Array.from(document.querySelectorAll('[data-upload]'), (input) => input.dataset.upload);
  }

  // For tests: the screen's text rows as the headless host's dump has them, the plane as a
  // PBM picture, and the game folder's files with their sizes.
  function testInterface() {
    return {
      screen() { return UTF8ToString(_web_screen_text()); },
      plane() {
        const at = _web_plane_pixels();
        const rows = ['P1', '640 200'];
        for (let y = 0; y < 200; ++y) {
          let line = '';
          for (let x = 0; x < 640; ++x) {
            line += HEAPU8[at + y * 640 + x] ? '1' : '0';
            if (x % 70 === 69) { rows.push(line); line = ''; }
          }
          rows.push(line);
        }
        return rows.join('\n') + '\n';
      },
      files() {
        const out = {};
        for (const name of FS.readdir(GAME)) {
          if (name === '.' || name === '..') continue;
          out[name] = FS.stat(GAME + '/' + name).size;
        }
        return out;
      },
      ended() { return ended; },
      // The speaker's audio: 'none' before the first key, else 'running' or 'suspended'.
      audio() { return audio ? audio.state : 'none'; },
      // The page's game folder (its campaign's).
      folder() { return GAME; },
      // True while the program sleeps until the next key (not during a pause): a test types
      // its next key then, as the headless host hands a script's keys over.
      waiting() { return waitingForKey && queue.length === 0; },
      readFile(name) { return Array.from(FS.readFile(GAME + '/' + name)); },
      // A seat of an online game: true while the game awaits this seat's key.
      turn() { return !!_web_seat_turn(); },
      // The upload buttons' path, with the bytes given (an array of numbers): resolves to
      // the readers' message, '' when the file replaced the folder's copy. A name that is not
      // one of the page's buttons' (another name, a path) is refused.
      upload(name, bytes) { return upload(name, new Uint8Array(bytes), name); },
    };
  }

  // Starts the program of the page (its script follows this one) with the page's options.
  function start(program) {
    canvas = document.getElementById('screen');
    context = canvas.getContext('2d');
    const args = [];
    showWords();
    // The program takes seeds 0-255: another is refused here, on the page, before it starts.
    const seed = new URLSearchParams(location.search).get('seed');
    if (seed !== null && !(/^[0-9]{1,3}$/.test(seed) && Number(seed) <= 255)) {
      refuse(words.BAD_SEED.replace('%s', seed));
      return;
    }
    if (seed !== null) args.push('--seed=' + seed);
    // The page's language is the program's, whatever the browser's session says.
    args.push('--lang=' + LANG);
    // One seat of an online game: the game is the server's, so no game folder, campaign, file
    // or save of this browser's comes into it. The viewer's own speed and sound come along.
    const params = new URLSearchParams(location.search);
    const join = program === 'rediz' ? params.get('join') : null;
    if (join !== null) {
      RedizJoin.setWords(words);
      if (!RedizJoin.linkShape(join)) {
        refuse(words.JOIN_BAD_LINK);
        document.querySelector('#refused a').hidden = true;
        return;
      }
      args.push('--join=' + join);
      if (/^(fast|normal|slow)$/.test(params.get('speed') || '')) args.push('--speed=' + params.get('speed'));
      if (params.get('sound') === 'off') args.push('--sound=off');
      for (const id of ['campaigns', 'auto-save']) document.getElementById(id).hidden = true;
      document.querySelector('.files').hidden = true;
    } else {
      RedizCampaigns.setUp(LANG, words);
    }
    const players = params.get('players');
    if (program === 'rediz' && join === null && players !== null && /^[1-8]$/.test(players)) args.push('--players=' + players);
    window.Module = {
      arguments: args,
      preRun: join === null ? [openGameFolder] : [],
      onRuntimeInitialized() {
        setUpInput();
        if (join === null) {
          setUpFiles();
          RedizLeaving.setUp(GAME, LANG, words, () => ended);
        }
        window.rediz = testInterface();
      },
      print(text) { console.log(text); },
      printErr(text) { console.warn(text); },
    };
  }

  // A page that cannot start its program: the reason where the screen would be, a link to the
  // page without its options, and the program's script not run.
  function refuse(reason) {
    window.Module = { noInitialRun: true };
    document.getElementById('screen-box').hidden = true;
    const box = document.getElementById('refused');
    box.querySelector('span').textContent = reason + ' ';
    box.querySelector('a').href = location.pathname + '?' + new URLSearchParams({ lang: LANG }).toString();
    box.hidden = false;
  }

  return { start, waitEvent, takeEvent, pending: () => queue.length > 0, present, tone, ended: ended_, storeFile, lineEntry, lastScreen,
           monthBegun: () => RedizLeaving.monthBegun() };
})();
