// The page around the game: the picture scaled by whole factors, the touch pad,
// the keys kept from scrolling the page, full screen, and what the page says.
(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var again = document.getElementById('again');
  var pad = document.getElementById('pad');

  function say(text) { status.textContent = text; }

  // The largest whole factor that fits what is left of the window beside or
  // under the touch pad: crisp pixels, never a blurred fraction.
  function fit() {
    var w = window.innerWidth;
    var h = window.innerHeight;
    var landscape = w > h;
    document.body.classList.toggle('landscape', landscape);
    var full = !!document.fullscreenElement;
    document.body.classList.toggle('fullscreen', full);
    var padShown = document.body.classList.contains('touch');
    var stick = document.getElementById('stick');
    var face = document.getElementById('face');
    var padW = padShown && landscape ? stick.offsetWidth + face.offsetWidth + 48 : 0;
    var padH = padShown && !landscape ? Math.max(stick.offsetHeight, face.offsetHeight) + 12 : 0;
    var barH = full ? 0 : document.getElementById('bar').offsetHeight + 16;
    var scale = Math.floor(Math.min((w - padW) / 320, (h - padH - barH) / 240));
    scale = Math.max(1, scale);
    // Through the style sheet: emscripten's SDL clears the canvas's own style sizes.
    document.body.style.setProperty('--scale', scale);
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);

  // Arrow keys and Space move the game, not the page.
  var gameKeys = { ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, ' ': 1, Spacebar: 1, Tab: 1 };
  window.addEventListener('keydown', function (e) {
    if (gameKeys[e.key] && e.target.tagName !== 'INPUT') e.preventDefault();
    Module.startSound && Module.startSound();
  }, true);

  // The touch pad holds console buttons: each finger holds the button under it,
  // follows it from button to button, and lets go when it leaves the pad.
  var fingerOn = {};   // touch identifier -> button number
  var holders = {};    // button number -> fingers on it
  function buttonAt(x, y) {
    var el = document.elementFromPoint(x, y);
    return el && el.dataset && el.dataset.button !== undefined && pad.contains(el) ? +el.dataset.button : -1;
  }
  function hold(n, on) {
    if (n < 0) return;
    var before = holders[n] || 0;
    holders[n] = before + (on ? 1 : -1);
    if ((before === 0) === on && Module._webHoldButton) {
      Module._webHoldButton(n, on ? 1 : 0);
      var el = pad.querySelector('[data-button="' + n + '"]');
      if (el) el.classList.toggle('held', on);
    }
  }
  function touches(e, ended) {
    e.preventDefault();
    for (var i = 0; i < e.changedTouches.length; i++) {
      var t = e.changedTouches[i];
      var was = t.identifier in fingerOn ? fingerOn[t.identifier] : -1;
      var now = ended ? -1 : buttonAt(t.clientX, t.clientY);
      if (now === was) continue;
      hold(was, false);
      hold(now, true);
      if (ended) delete fingerOn[t.identifier]; else fingerOn[t.identifier] = now;
    }
  }
  pad.addEventListener('touchstart', function (e) { touches(e, false); }, { passive: false });
  pad.addEventListener('touchmove', function (e) { touches(e, false); }, { passive: false });
  pad.addEventListener('touchend', function (e) { touches(e, true); Module.startSound && Module.startSound(); }, { passive: false });
  pad.addEventListener('touchcancel', function (e) { touches(e, true); }, { passive: false });
  // A touch screen shows the pad from the first touch on (or at once where the
  // pointer is a finger).
  function touchSeen() {
    if (!document.body.classList.contains('touch')) {
      document.body.classList.add('touch');
      fit();
    }
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) document.body.classList.add('touch');
  window.addEventListener('touchstart', touchSeen, { capture: true, passive: true });
  window.addEventListener('touchend', function () { Module.startSound && Module.startSound(); }, true);
  // The page itself is not zoomed or scrolled by touches on the picture.
  canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });

  document.getElementById('fullscreen').addEventListener('click', function () {
    var el = document.documentElement;
    if (el.requestFullscreen) el.requestFullscreen().catch(function () {});
    canvas.focus();
  });
  again.addEventListener('click', function () { location.reload(); });

  var notKept = false;
  Module.progressNotKept = function () {
    notKept = true;
    say('Progress is not kept: this browser does not let the page store it.');
  };
  // Each write of the progress to IndexedDB is counted on the page (its tests wait for it).
  Module.progressKept = function () {
    document.body.dataset.saved = (+document.body.dataset.saved || 0) + 1;
  };
  Module.setStatus = function (text) {
    if (!notKept && text) say(text);
    else if (!notKept && !text) say('');
  };
  Module.monitorRunDependencies = function () {};
  Module.preRun = [function () { if (!notKept) say(''); }];
  Module.onRuntimeInitialized = function () {
    if (!notKept) say('');
    fit();
    canvas.focus();
  };
  Module.gameEnded = function () {
    say((notKept ? status.textContent + ' ' : '') + 'The game has ended.');
    again.hidden = false;
    for (var n in holders) holders[n] = 0;
    again.focus();
  };
  // A game that cannot start (a picture missing from the site) ends with a status.
  Module.onExit = function (status) {
    if (status) {
      say('The game stopped (status ' + status + ').');
      again.hidden = false;
    }
  };
  Module.onAbort = function (what) { say('The game stopped: ' + what); };
  fit();
})();
