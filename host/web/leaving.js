// Leaving the game's page loses nothing unawares. The game saves at the month's beginning, as
// its rules say; a reload before then would lose the save asked for, so the page warns before
// it is left while a save is pending or while a month has begun since the game was last saved.
// And at each month's beginning it keeps an automatic save of the game (the bytes the game's
// save would hold then) beside the campaign's folder, never over the player's own rediz.sav;
// the page offers to restore it as a campaign of its own.
'use strict';

var RedizLeaving = (function () {
  let folder = '', lang = PAGE_LANGUAGES[0].code, words = {};
  let unsaved = false;   // a month has begun that rediz.sav does not hold, after one played
  let begun = 0;         // the months begun on this page (the first is a game's start)
  let written = false;   // rediz.sav written since the month began: what was asked is saved
  let ended = () => false;
  let looked = Promise.resolve();  // the look for an automatic save to offer, once done

  function autoPath(f) { return f + '.auto/rediz.sav'; }

  function savePending() {
    return !written && typeof _web_save_pending === 'function' && _web_save_pending() === 1;
  }

  // The program has written (and the page stored) the file at path.
  function stored(path) {
    if (path !== folder + '/rediz.sav') return;
    written = true;
    unsaved = false;
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The game's month has begun (its save, if asked for, written): the automatic save, and
  // whether rediz.sav holds this month.
  function monthBegun() {
    if (typeof _web_saved_game_bytes !== 'function') return;
    const at = _web_saved_game_bytes();
    const bytes = HEAPU8.slice(at, at + 9940);
    let saved = null;
    try { saved = FS.readFile(folder + '/rediz.sav'); } catch (e) { saved = null; }
    unsaved = begun++ > 0 && !sameBytes(bytes, saved);
    written = false;
    RedizStore.put(autoPath(folder), bytes).catch(() => {});
  }

  function warn(e) {
    if (ended() || !(savePending() || unsaved)) return;
    e.preventDefault();
    e.returnValue = words.LEAVE_UNSAVED;
    return words.LEAVE_UNSAVED;
  }

  // The offer to restore the automatic save, when it holds a month that rediz.sav does not.
  async function offer() {
    const note = document.getElementById('auto-save');
    if (!note) return;
    let auto = null, saved = null;
    try {
      auto = await RedizStore.record(autoPath(folder));
      saved = await RedizStore.record(folder + '/rediz.sav');
    } catch (e) {
      return;
    }
    if (!auto || (saved && sameBytes(auto.data, saved.data))) return;
    const s = RedizCampaigns.summary(auto.data);
    if (!s) return;
    note.querySelector('span').textContent = words.AUTO_SAVE_KEPT
      .replace('%s', (s.clan || '-') + ' · ' + words.CAMPAIGN_DATE.replace('%d', String(s.year)).replace('%d', String(s.month)));
    const button = note.querySelector('button');
    button.onclick = () => restore(auto.data);
    note.hidden = false;
  }

  // The automatic save becomes the rediz.sav of a new campaign, with this campaign's scenario,
  // which the page then opens.
  async function restore(bytes) {
    const files = { 'rediz.sav': bytes };
    try { files['REDIZ.INI'] = FS.readFile(folder + '/REDIZ.INI'); } catch (e) { /* the shipped one comes */ }
    const n = await RedizCampaigns.create(lang, files);
    if (n) location.href = RedizCampaigns.address(n);
  }

  function setUp(gameFolder, language, pageWords, hasEnded) {
    folder = gameFolder;
    lang = language;
    words = pageWords;
    ended = hasEnded;
    window.addEventListener('beforeunload', warn);
    if (typeof _web_saved_game_bytes === 'function') looked = offer();  // the game's page only
  }

  return { setUp, monthBegun, stored, looked: () => looked };
})();
