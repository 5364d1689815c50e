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
  }

  window.addEventListener('resize', fitScreen);
  window.addEventListener('orientationchange', fitScreen);
  window.addEventListener('load', fitScreen);
  document.addEventListener('fullscreenchange', fitScreen);
  return { log, fitScreen, frameFactor };
})();
