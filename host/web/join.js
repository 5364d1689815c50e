// The page as one seat of an online game (index.html?join=LINK): the WebSocket to the game's
// NATS server, through npm's nats.ws (nats.ws.js, shipped beside the page at build time). The
// program (host/seat_page.cpp) asks here for its seat's messages and sends its keys and hellos
// through here; what they mean is the program's, as on the native programs.
'use strict';

var RedizJoin = (function () {
  const inbox = [];      // the seat's messages, oldest first
  let arrived = null;    // ends the program's wait when a message comes
  let nc = null;
  let subjects = null;   // [key, hello]
  let gone = false;
  let words = null;
  const encoder = new TextEncoder();

  // The link's shape (online/link.h has the whole rule, which the program applies again): a
  // link that cannot be one is refused on the page before the program starts.
  function linkShape(link) {
    return /^rediz:\/\/(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]+)(:[0-9]{1,5})?\/[0-9a-f]{12}\/[1-8]\/[0-9a-f]{32}(\?ws=wss?:\/\/[!-~]+)?$/.test(link);
  }

  function say(text) {
    const box = document.getElementById('refused');
    box.querySelector('span').textContent = text + ' ';
    box.querySelector('a').hidden = true;
    document.getElementById('screen-box').hidden = true;
    box.hidden = false;
  }

  function wakeUp() {
    if (!arrived) return;
    const a = arrived;
    arrived = null;
    a();
  }

  async function open(wsUrl, user, pass, game, seat) {
    // A page that came over https reaches the server over wss as well (a browser refuses ws
    // from a secure page).
    if (location.protocol === 'https:' && wsUrl.startsWith('ws://')) wsUrl = 'wss://' + wsUrl.slice(5);
    let nats;
    try {
      nats = await import('./nats.ws.js');
    } catch (e) {
      say(words.JOIN_UNREACHABLE.replace('%s', wsUrl));
      return 0;
    }
    try {
      nc = await nats.connect({ servers: wsUrl, user, pass, name: 'rediz seat', maxReconnectAttempts: -1,
                                reconnectTimeWait: 500, timeout: 5000 });
    } catch (e) {
      const refused = /authoriz|authentic|permission/i.test(String((e && (e.code || '')) + ' ' + (e && e.message)));
      say(refused ? words.JOIN_REFUSED : words.JOIN_UNREACHABLE.replace('%s', wsUrl));
      return 0;
    }
    const base = 'rediz.' + game + '.' + seat + '.';
    subjects = [base + 'key', base + 'hello'];
    const sub = nc.subscribe(base + 'screen');
    (async () => {
      for await (const m of sub) {
        inbox.push(m.data);
        wakeUp();
      }
    })().catch(() => {});
    nc.closed().then(() => {
      gone = true;
      wakeUp();
    });
    try {
      await nc.flush();
    } catch (e) { /* a reconnect is under way: the hellos carry on */ }
    return 1;
  }

  // The next message into the program's memory at buf: its length, 0 when none came within
  // ms (a key the player types ends the wait as well), -1 when the connection is gone for
  // good, -2 when it was longer than cap (dropped).
  async function next(buf, cap, ms) {
    if (!inbox.length && !gone && ms > 0) {
      // Keys the program leaves waiting (typed ahead of the next question) must not end the
      // wait at once, or it would never give the browser back its turn.
      const time = Rediz.pending() ? new Promise((resolve) => setTimeout(resolve, ms)) : Rediz.waitEvent(ms);
      await Promise.race([time, new Promise((resolve) => { arrived = resolve; })]);
    }
    arrived = null;
    if (inbox.length) {
      const m = inbox.shift();
      if (m.length > cap) return -2;
      HEAPU8.set(m, buf);
      return m.length;
    }
    if (gone) {
      say(words.JOIN_LOST);
      return -1;
    }
    return 0;
  }

  // what: 0 a key, 1 a hello.
  function publish(what, text) {
    if (nc && !nc.isClosed()) nc.publish(subjects[what], encoder.encode(text));
  }

  function close() {
    if (nc && !nc.isClosed()) nc.close().catch(() => {});
  }

  return { linkShape, open, next, publish, close, setWords: (w) => { words = w; } };
})();
