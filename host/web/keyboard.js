// The page's own controls for keyboard users: Tab and Shift+Tab move between the screen (the
// game's keys) and the page's buttons and links, which take their own keys (Enter, Space)
// while they have the focus; the upload buttons (labels of hidden file inputs) are reached
// and pressed as buttons. The screen shows a ring while the keyboard brought the focus to it.
'use strict';

var RedizKeyboard = (function () {
  const CONTROLS = 'button, a[href], input, label, summary, select, textarea';

  // Whether a key pressed on target belongs to a page control rather than to the game.
  function isPageControl(target, typing) {
    return !!(target && target !== typing && target.closest && target.closest(CONTROLS));
  }

  function setUp(typing) {
    for (const label of document.querySelectorAll('label')) {
      const file = label.querySelector('input[type=file]');
      if (!file) continue;
      label.tabIndex = 0;
      label.setAttribute('role', 'button');
      label.addEventListener('keydown', (e) => {
        if (e.key !== 'Enter' && e.key !== ' ') return;
        e.preventDefault();
        file.click();
      });
    }
    const box = document.getElementById('screen-box');
    let byTab = false;
    document.addEventListener('keydown', (e) => { byTab = e.key === 'Tab'; }, true);
    document.addEventListener('pointerdown', () => { byTab = false; }, true);
    typing.addEventListener('focus', () => box.classList.toggle('keyboard-focus', byTab));
    typing.addEventListener('blur', () => box.classList.remove('keyboard-focus'));
  }

  return { isPageControl, setUp };
})();
