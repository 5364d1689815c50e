// What the page shows beside the program's screen: the live message log (the newest lines of
// the history, from the page host) and the canvas fitted to the device by whole pixels. The
// frame is the plane at scale 2 (1280 x 800); it is shown at 1/2, 1, 2, 3 ... device pixels a
// frame pixel, never between, so that no pixel is smoothed or drawn wider than its neighbour.
'use strict';

var RedizViews = (function () {
  function log(text) {
    const panel = document.getElementById('log');
    if (!panel) return;
    panel.textContent = text;
    panel.hidden = text.length === 0;
    panel.scrollTop = panel.scrollHeight;
  }

  // The map's country numbers written over the canvas when it is shown too small for the
  // map's own digits (3 x 5 plane pixels: 20 frame pixels tall): from the page host's table,
  // three bytes a country (the cell of its first digit, col -1 when not shown, and 1 when
  // the country is marked), put where the cells stand on the canvas, reversed when marked.
  let numbers = null;
  function mapNumbers(table) {
    numbers = table;
    showNumbers();
  }

  // Whether the map's own digits are too small to read: below the full frame, or under
  // 10 CSS px tall.
  function numbersWanted(factor, ratio) {
    return factor < 1 || 20 * factor / ratio < 10;
  }

  function showNumbers() {
    const box = document.getElementById('screen-box');
    if (!box) return;
    let layer = document.getElementById('map-numbers');
    if (!layer) {
      layer = document.createElement('div');
      layer.id = 'map-numbers';
      layer.setAttribute('aria-hidden', 'true');
      box.appendChild(layer);
    }
    const factor = Number(box.dataset.factor || 1);
    const wanted = numbers && numbersWanted(factor, window.devicePixelRatio || 1);
    const labels = layer.children;
    const count = numbers ? numbers.length / 3 : 0;
    const room = box.getBoundingClientRect();
    const cellWidth = room.width / 80, cellHeight = room.height / 25;
    const placed = [];
    let shown = 0;
    layer.hidden = false;
    for (let c = 0; c < count; ++c) {
      const col = numbers[3 * c], row = numbers[3 * c + 1], marked = numbers[3 * c + 2] === 1;
      if (!wanted || col < 0) continue;
      const label = labels[shown] || layer.appendChild(document.createElement('span'));
      label.hidden = false;
      label.textContent = String(c + 1);
      label.dataset.col = col;
      label.dataset.row = row;
      label.className = marked ? 'marked' : '';
      // Centred on the number's cells, or moved by up to one and a half of its size where it would cover
      // a number already placed: the map is small for thirty labels of a readable size.
      const digits = c + 1 >= 10 ? 2 : 1;
      const x = (col + digits / 2) * cellWidth, y = (row + 0.5) * cellHeight;
      const w = label.offsetWidth, h = label.offsetHeight;
      let best = null;
      for (const [dx, dy] of NUDGES) {
        const r = [x + dx * w - w / 2, y + dy * h - h / 2, w, h];
        let covered = 0;
        for (const q of placed)
          covered += Math.max(0, Math.min(r[0] + r[2], q[0] + q[2]) - Math.max(r[0], q[0])) *
                     Math.max(0, Math.min(r[1] + r[3], q[1] + q[3]) - Math.max(r[1], q[1]));
        if (!best || covered < best[1]) best = [r, covered];
        if (covered === 0) break;
      }
      placed.push(best[0]);
      label.style.left = best[0][0] + 'px';
      label.style.top = best[0][1] + 'px';
      ++shown;
    }
    for (let i = shown; i < labels.length; ++i) labels[i].hidden = true;
    layer.hidden = shown === 0;
  }
  // The places a label may take, as fractions of its size (at most one and a half of it
  // each way), nearest first.
  const NUDGES = [];
  for (let i = -6; i <= 6; ++i) for (let j = -6; j <= 6; ++j) NUDGES.push([i / 4, j / 4]);
  NUDGES.sort((a, b) => Math.hypot(a[0], a[1]) - Math.hypot(b[0], b[1]));

  // The largest whole scale that fits the room the page gives the screen.
  function frameFactor(roomWidth, roomHeight, ratio) {
    const w = Math.floor(roomWidth * ratio), h = Math.floor(roomHeight * ratio);
    const whole = Math.min(Math.floor(w / 1280), Math.floor(h / 800));
    return whole >= 1 ? whole : 0.5;
  }

  function fitScreen() {
    const box = document.getElementById('screen-box');
    if (!box) return;
    const ratio = window.devicePixelRatio || 1;
    const pad = document.getElementById('pad');
    const padShown = pad && getComputedStyle(pad).display !== 'none';
    const landscape = window.innerWidth > window.innerHeight;
    let roomWidth = window.innerWidth - 12, roomHeight = window.innerHeight - 80;
    if (padShown && landscape) roomWidth -= pad.getBoundingClientRect().width + 8;  // the pad stands beside
    else if (padShown) roomHeight -= pad.getBoundingClientRect().height + 8;
    if (!padShown || landscape) roomHeight = Math.max(roomHeight, 100);
    const factor = frameFactor(Math.max(roomWidth, 1), Math.max(roomHeight, 1), ratio);
    box.style.width = (1280 * factor / ratio) + 'px';
    box.style.height = (800 * factor / ratio) + 'px';
    box.dataset.factor = String(factor);
    showNumbers();
  }

  window.addEventListener('resize', fitScreen);
  window.addEventListener('orientationchange', fitScreen);
  window.addEventListener('load', fitScreen);
  document.addEventListener('fullscreenchange', fitScreen);
  return { log, fitScreen, frameFactor, mapNumbers };
})();
