// What the page shows beside the program's screen: the live message log (the newest lines of
// the history, from the page host) and the screen fitted to the room. The frame is the plane
// at scale 2 (1280 x 800, kept in the hidden canvas #screen); the shown canvas (#view) has the
// window's 4:3 proportions at the largest size the room allows, one canvas pixel a device
// pixel. The frame is first enlarged by whole pixels to at least that size, then smoothed
// down to it: sharp, and no row or column thicker than its neighbours by more than a device
// pixel (enlarged straight to a size between whole multiples, rows would alternate in height).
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

  // Whether the map's own digits are too small to read: their strokes (a plane pixel, two
  // frame pixels wide) under 1.4 device pixels, the digits under 10 CSS px tall (the factor
  // is across; at 4:3 the frame is 1.2 times as tall a pixel), or a plane pixel under 1.5 CSS
  // px wide: a digit is three of them across, and on a tablet's dense screen 2 and 3, which
  // differ in one, look alike.
  function numbersWanted(factor, ratio) {
    return factor < 0.7 || 20 * factor * 1.2 / ratio < 10 || 2 * factor / ratio < 1.5;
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
    const view = document.getElementById('view');
    if (view) {
      layer.style.left = view.offsetLeft + 'px';
      layer.style.top = view.offsetTop + 'px';
      layer.style.width = view.offsetWidth + 'px';
      layer.style.height = view.offsetHeight + 'px';
    }
    const room = (view || box).getBoundingClientRect();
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

  // The country whose number a tap at (x, y) (client px) on the shown screen falls on: a
  // label written over the map, or the number's cells and the cell around them. 0 for none.
  function countryAt(x, y) {
    if (!numbers) return 0;
    const layer = document.getElementById('map-numbers');
    if (layer && !layer.hidden)
      for (const label of layer.children) {
        const r = label.getBoundingClientRect();
        if (!label.hidden && x >= r.left - 2 && x < r.right + 2 && y >= r.top - 2 && y < r.bottom + 2)
          return Number(label.textContent);
      }
    const view = document.getElementById('view');
    if (!view) return 0;
    const r = view.getBoundingClientRect();
    const col = (x - r.left) / r.width * 80, row = (y - r.top) / r.height * 25;
    let best = 0, nearest = Infinity;
    for (let c = 0; 3 * c < numbers.length; ++c) {
      const left = numbers[3 * c], top = numbers[3 * c + 1];
      if (left < 0) continue;
      const digits = c + 1 >= 10 ? 2 : 1;
      const dx = Math.max(0, left - col, col - (left + digits)), dy = Math.max(0, top - row, row - (top + 1));
      const d = Math.hypot(col - (left + digits / 2), row - (top + 0.5));
      if (dx <= 1 && dy <= 1 && d < nearest) {
        nearest = d;
        best = c + 1;
      }
    }
    return best;
  }

  // The cell of country n's number's first digit, null when it is not on the screen.
  function numberCell(n) {
    return numbers && n >= 1 && 3 * n <= numbers.length && numbers[3 * n - 3] >= 0
      ? [numbers[3 * n - 3], numbers[3 * n - 2]] : null;
  }

  // Draws the frame on the shown canvas: enlarged by whole pixels (without smoothing) to at
  // least the canvas's size, then smoothed down to it.
  let enlarged = null;
  function drawScaled(view, frame) {
    const kx = Math.max(1, Math.ceil(view.width / frame.width)), ky = Math.max(1, Math.ceil(view.height / frame.height));
    let source = frame;
    if (kx > 1 || ky > 1) {
      if (!enlarged) enlarged = document.createElement('canvas');
      if (enlarged.width !== frame.width * kx || enlarged.height !== frame.height * ky) {
        enlarged.width = frame.width * kx;
        enlarged.height = frame.height * ky;
      }
      const e = enlarged.getContext('2d');
      e.imageSmoothingEnabled = false;
      e.drawImage(frame, 0, 0, enlarged.width, enlarged.height);
      source = enlarged;
    }
    const v = view.getContext('2d');
    v.imageSmoothingEnabled = source.width !== view.width || source.height !== view.height;
    // Down by less than half, a pixel meets at most two of the canvas's: plain blending keeps
    // it sharp; further down (a tiny window) the smoother kind averages the rows between.
    v.imageSmoothingQuality = view.width * 2 >= source.width && view.height * 2 >= source.height ? 'low' : 'medium';
    v.drawImage(source, 0, 0, view.width, view.height);
  }
  function draw() {
    const view = document.getElementById('view'), frame = document.getElementById('screen');
    if (view && frame) drawScaled(view, frame);
  }

  // The shown canvas's size in device pixels: 4:3, as large as the room (CSS px) allows.
  function viewSize(roomWidth, roomHeight, ratio) {
    const w = Math.max(4, Math.floor(Math.min(roomWidth * ratio, roomHeight * ratio * 4 / 3)));
    return [w, Math.round(w * 3 / 4)];
  }

  function fitScreen() {
    const box = document.getElementById('screen-box'), view = document.getElementById('view');
    if (!box || !view) return;
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === box;
    let roomWidth, roomHeight;
    if (full) {  // letterboxed in the whole screen
      roomWidth = box.clientWidth;
      roomHeight = box.clientHeight;
    } else {
      const pad = document.getElementById('pad');
      const padShown = pad && getComputedStyle(pad).display !== 'none';
      const landscape = window.innerWidth > window.innerHeight;
      // The layout's width: a phone's window widens to a page wider than its screen.
      roomWidth = Math.min(window.innerWidth, document.documentElement.clientWidth) - 12;
      roomHeight = window.innerHeight - 80;
      if (padShown && landscape) roomWidth -= pad.getBoundingClientRect().width + 8;  // the pad stands beside
      else if (padShown) roomHeight -= pad.getBoundingClientRect().height + 8;
      if (!padShown || landscape) roomHeight = Math.max(roomHeight, 100);
    }
    const [w, h] = viewSize(Math.max(roomWidth, 1), Math.max(roomHeight, 1), ratio);
    if (view.width !== w || view.height !== h) {
      view.width = w;
      view.height = h;
    }
    view.style.width = (w / ratio) + 'px';
    view.style.height = (h / ratio) + 'px';
    box.style.width = full ? '' : (w / ratio) + 'px';
    box.style.height = full ? '' : (h / ratio) + 'px';
    box.dataset.factor = String(w / 1280);
    draw();
    showNumbers();
  }

  window.addEventListener('resize', fitScreen);
  window.addEventListener('orientationchange', fitScreen);
  window.addEventListener('load', fitScreen);
  document.addEventListener('fullscreenchange', fitScreen);
  // A touch screen's pad comes or goes (a tablet's keyboard taken off): the room changes.
  if (window.matchMedia) window.matchMedia('(pointer: coarse)').addEventListener('change', fitScreen);
  return { log, fitScreen, draw, drawScaled, viewSize, countryAt, numberCell, mapNumbers };
})();
