// Campaigns: several games kept at once, each in a game folder of its own in the browser's
// storage, as REDIZ_HOME gives one natively. ?campaign=N opens the N-th (2, 3 ...; the first
// without it, in the folder the page always had); the page lists them with the clan, year and
// month of their saved game, and opens, starts or deletes them.
'use strict';

var RedizCampaigns = (function () {
  const MAX = 9999;

  // The page's campaign, 1 without ?campaign= (or with one the page does not take).
  function current() {
    const asked = new URLSearchParams(location.search).get('campaign');
    return asked !== null && /^[1-9][0-9]{0,3}$/.test(asked) ? Number(asked) : 1;
  }
  // The folder of campaign n in language lang: /game, /game-2 ... in the source language (the
  // first of page_text.js's); /game-en, /game-en-2 ... in English, and so on.
  function folder(lang, n) {
    const base = lang === PAGE_LANGUAGES[0].code ? '/game' : '/game-' + lang;
    return n > 1 ? base + '-' + n : base;
  }
  // The campaign a stored path belongs to in that language, 0 for none of them.
  function of(lang, path) {
    const base = lang === PAGE_LANGUAGES[0].code ? '/game' : '/game-' + lang;
    const m = new RegExp('^' + base + '(?:-([0-9]+))?/').exec(path);
    return m ? Number(m[1] || 1) : 0;
  }

  // The address of campaign n on this page (the other options kept).
  function address(n, page) {
    const q = new URLSearchParams(location.search);
    if (n > 1) q.set('campaign', String(n));
    else q.delete('campaign');
    const query = q.toString();
    return (page || location.pathname) + (query ? '?' + query : '');
  }

  // What a saved game's bytes say of its game: {clan, year, month}, or null. The file holds
  // the year and the month (two bytes each) from its start, the countries' records from byte
  // 20 (76 bytes each, whose player number and ruler stand at 30 and 32) and the generals'
  // from byte 2300 (38 bytes each, the name the first 20, Shift-JIS).
  function summary(bytes) {
    if (!bytes || bytes.length < 2300 + 201 * 38) return null;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const year = view.getInt16(0, true), month = view.getInt16(2, true);
    if (month < 1 || month > 12) return null;
    let clan = '';
    for (let c = 0; c < 30; ++c) {
      if (view.getInt16(20 + c * 76 + 30, true) !== 1) continue;
      const ruler = view.getInt16(20 + c * 76 + 32, true);
      if (ruler < 0 || ruler >= 201) break;
      const name = bytes.subarray(2300 + ruler * 38, 2300 + ruler * 38 + 20);
      const end = name.indexOf(0);
      try {
        clan = new TextDecoder('shift_jis').decode(end >= 0 ? name.subarray(0, end) : name).trim();
      } catch (e) {
        clan = '';
      }
      break;
    }
    return { clan, year, month };
  }

  // Every campaign of the language that has a file: [{n, save: summary or null}], by number.
  async function list(lang) {
    const found = new Map();
    for (const path of await RedizStore.paths()) {
      const n = of(lang, path);
      if (n && !found.has(n)) found.set(n, null);
    }
    for (const n of found.keys()) {
      const saved = await RedizStore.record(folder(lang, n) + '/rediz.sav');
      found.set(n, saved ? summary(saved.data) : null);
    }
    return Array.from(found, ([n, save]) => ({ n, save })).sort((a, b) => a.n - b.n);
  }

  async function unused(lang) {
    const taken = new Set((await list(lang)).map((c) => c.n));
    taken.add(current());
    for (let n = 2; n <= MAX; ++n) if (!taken.has(n)) return n;
    return 0;
  }

  // A new campaign holding the files given (name -> bytes): its number, 0 when none is left.
  async function create(lang, files) {
    const n = await unused(lang);
    if (!n) return 0;
    for (const [name, bytes] of Object.entries(files)) await RedizStore.put(folder(lang, n) + '/' + name, bytes);
    return n;
  }

  async function remove(lang, n) {
    await RedizStore.removeFolder(folder(lang, n));
    await RedizStore.removeFolder(folder(lang, n) + '.auto');
  }

  function describe(words, c) {
    const name = words.CAMPAIGN.replace('%d', String(c.n));
    if (!c.save) return name + ' · ' + words.CAMPAIGN_NO_SAVE;
    return name + ' · ' + (c.save.clan || '-') + ' · ' +
      words.CAMPAIGN_DATE.replace('%d', String(c.save.year)).replace('%d', String(c.save.month));
  }

  // The page's list (in #campaigns): each campaign with its saved game, a link to open it and
  // a button to delete it (asked twice; never the open one), and a button for a new one.
  async function show(lang, words) {
    const box = document.getElementById('campaigns');
    if (!box) return;
    const items = box.querySelector('ul');
    let all;
    try {
      all = await list(lang);
    } catch (e) {
      return;  // no storage: only the one campaign the page has in memory
    }
    const here = current();
    if (!all.some((c) => c.n === here)) all.push({ n: here, save: null });
    all.sort((a, b) => a.n - b.n);
    items.textContent = '';
    for (const c of all) {
      const item = document.createElement('li');
      item.dataset.campaign = String(c.n);
      const link = document.createElement('a');
      link.href = address(c.n);
      link.textContent = describe(words, c);
      if (c.n === here) {
        link.setAttribute('aria-current', 'page');
        item.className = 'current';
      }
      item.appendChild(link);
      if (c.n !== here) {
        const remover = document.createElement('button');
        remover.textContent = words.CAMPAIGN_DELETE;
        remover.dataset.delete = String(c.n);
        remover.addEventListener('click', async () => {
          if (remover.dataset.asked !== '1') {
            remover.dataset.asked = '1';
            remover.textContent = words.CAMPAIGN_DELETE_SURE;
            return;
          }
          await remove(lang, c.n);
          await show(lang, words);
        });
        item.appendChild(remover);
      }
      items.appendChild(item);
    }
    const summaryLine = box.querySelector('summary');
    summaryLine.textContent = words.CAMPAIGNS + ' (' + describe(words, all.find((c) => c.n === here)) + ')';
  }

  function setUp(lang, words) {
    const starter = document.getElementById('new-campaign');
    if (starter) {
      starter.addEventListener('click', async () => {
        const n = await unused(lang);
        if (!n) return;
        // The scenario chosen beside the button, when there is a choice; the campaign keeps it
        // in its own folder once begun.
        const chosen = document.getElementById('new-scenario');
        const target = new URL(address(n), location.href);
        if (chosen && chosen.value) target.searchParams.set('scenario', chosen.value);
        else target.searchParams.delete('scenario');
        location.href = target.pathname + target.search;
      });
    }
    show(lang, words);
  }

  return { current, folder, address, summary, list, create, remove, show, setUp };
})();
