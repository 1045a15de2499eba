// The page around the game: the picture scaled by whole device pixels, the
// touch pad, the keys kept from scrolling the page, full screen, the offline
// copy of the site, and what the page says.
(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');
  var loading = document.getElementById('loading');
  var again = document.getElementById('again');
  var takeover = document.getElementById('takeover');
  var pad = document.getElementById('pad');
  var body = document.body;

  // The game's SDL keeps each picture in a canvas of its own and reads each back
  // once it is loaded: such canvases are best kept in memory (and the browser
  // then says nothing about readbacks).
  // The game's own canvas is desynchronized: each changed frame goes to the
  // screen as it is drawn, without waking the page's compositor for it (a
  // third of what a moving picture costs the browser).
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, options) {
    if (kind === '2d') options = Object.assign({ willReadFrequently: true, desynchronized: this === canvas }, options || {});
    return getContext.call(this, kind, options);
  };

  function say(text) { status.textContent = text; fit(); }
  function warn(text) { notice.textContent = text; notice.hidden = !text; fit(); }

  // The largest whole number of device pixels per game pixel that fits what
  // is left of the window beside or under the touch pad and the bar: every
  // game pixel the same square of device pixels, at any pixel ratio.
  function fit() {
    var w = window.innerWidth;
    var h = window.innerHeight;
    var dpr = window.devicePixelRatio || 1;
    var landscape = w > h;
    body.classList.toggle('landscape', landscape);
    var full = !!document.fullscreenElement;
    body.classList.toggle('fullscreen', full);
    var padShown = body.classList.contains('touch');
    var stick = document.getElementById('stick');
    var face = document.getElementById('face');
    var padW = padShown && landscape ? stick.offsetWidth + face.offsetWidth + 56 : 0;
    var padH = padShown && !landscape ? Math.max(stick.offsetHeight, face.offsetHeight) + 12 : 0;
    var below = 0;
    if (!full) {
      below = document.getElementById('bar').offsetHeight + 8;
      ['rules', 'touchhelp'].forEach(function (id) {
        var el = document.getElementById(id);
        if (padShown && el.offsetHeight) below += el.offsetHeight + 8;
      });
      var carry = document.getElementById('carry');
      if (padShown && carry.offsetHeight) below += carry.offsetHeight + 4;
      if (!padShown) below += 8;
    }
    var scale = Math.max(1, Math.floor(Math.min((w - padW) * dpr / 320, (h - padH - below) * dpr / 240)));
    var width = 320 * scale / dpr, height = 240 * scale / dpr;
    // A canvas is drawn at its place and size in layout rounded to whole
    // pixels of layout: device pixels in most browsers, but CSS pixels in
    // some (headless Chromium with an emulated ratio). Where the size is not
    // a whole number of them (at a ratio of 3, a factor that is no multiple
    // of 3), a canvas of 320 x 240 CSS pixels is scaled by the compositor
    // instead, which samples the nearest game pixel just as layout's scaling
    // does; its box keeps the room the picture takes.
    var pixel = layoutPixel(dpr);
    var laidOut = whole(width, pixel) && whole(height, pixel);
    body.style.setProperty('--width', (laidOut ? Math.round(width / pixel) * pixel : 320) + 'px');
    body.style.setProperty('--height', (laidOut ? Math.round(height / pixel) * pixel : 240) + 'px');
    body.style.setProperty('--box-width', Math.ceil(width / pixel - 1e-3) * pixel + 'px');
    body.style.setProperty('--box-height', Math.ceil(height / pixel - 1e-3) * pixel + 'px');
    body.style.setProperty('--zoom', laidOut ? 'none' : 'scale(' + scale / dpr + ')');
    // The picture starts on a device pixel, or its columns would be uneven:
    // the nearest place that is both a whole pixel of layout and a device
    // pixel, by an offset in layout (a transformed canvas is drawn from its
    // place in layout rounded, whatever a translation says).
    var screen = document.getElementById('screen');
    screen.style.left = screen.style.top = '';
    var r = canvas.getBoundingClientRect();
    screen.style.left = onDevicePixel(r.left, dpr) - r.left + 'px';
    screen.style.top = onDevicePixel(r.top, dpr) - r.top + 'px';
    body.dataset.scale = scale;
    watchPixelRatio(dpr);
  }
  // A whole pixel of layout, in CSS pixels: a device pixel, or a CSS pixel
  // where the browser lays out in (64ths of) CSS pixels. Measured once per
  // pixel ratio, on a box a 64th of a device pixel wide: exact only where
  // layout counts in device pixels (or where a device pixel is a whole
  // number of CSS pixels, and the two come to the same).
  var pixels = {};
  function layoutPixel(dpr) {
    if (pixels[dpr]) return pixels[dpr];
    var probe = document.createElement('div');
    probe.style.cssText = 'position:absolute;visibility:hidden;width:' + 1 / (64 * dpr) + 'px;height:1px';
    body.appendChild(probe);
    var width = probe.getBoundingClientRect().width;
    body.removeChild(probe);
    pixels[dpr] = Math.abs(width * dpr * 64 - 1) < 1e-3 ? 1 / dpr : 1;
    return pixels[dpr];
  }
  // Within a thousandth, well under layout's own 64ths: the pixel ratio is
  // itself rounded (1.2 comes as 1.2000000477).
  function whole(css, pixel) {
    var n = css / pixel;
    return Math.abs(n - Math.round(n)) < 1e-3;
  }
  // The place nearest to `css` that is a whole pixel of layout and a whole device pixel.
  function onDevicePixel(css, dpr) {
    var pixel = layoutPixel(dpr);
    var device = Math.round(css * dpr);
    for (var step = 0; step < 64; step++) {
      var d = device + (step % 2 ? -(step + 1) / 2 : step / 2);
      if (whole(d / dpr, pixel)) return Math.round(d / dpr / pixel) * pixel;
    }
    return css;
  }
  // Zoom changes the pixel ratio, not always the window's size.
  var ratioQuery = null;
  function watchPixelRatio(dpr) {
    if (!window.matchMedia || (ratioQuery && ratioQuery.dpr === dpr)) return;
    if (ratioQuery) ratioQuery.removeEventListener('change', fit);
    ratioQuery = window.matchMedia('(resolution: ' + dpr + 'dppx)');
    ratioQuery.dpr = dpr;
    ratioQuery.addEventListener('change', fit);
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);

  // Arrow keys and Space move the game, not the page. Tab is the page's: it
  // moves between the picture and the page's controls (the game has no use
  // for it), and on a control Enter and Space press that control; the game's
  // SDL, which takes every other key, never sees those.
  var gameKeys = { ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, ' ': 1, Spacebar: 1 };
  var controlKeys = { Enter: 1, ' ': 1, Spacebar: 1 };
  function onControl(e) { return e.target && /^(BUTTON|INPUT|A)$/.test(e.target.tagName); }
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (e) {
      if (e.key === 'Tab' || (controlKeys[e.key] && onControl(e))) {
        e.stopPropagation();
        return;
      }
      if (type === 'keydown' && gameKeys[e.key] && !onControl(e)) e.preventDefault();
    }, true);
  });
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape') soundAllowed(); // Escape is no gesture a browser lets sound start from
  }, true);

  // Sound starts on the release of a touch or a click, or on a key: the
  // gestures a browser lets it start from (a press of a finger is none). The
  // browser's SDL also resumes its audio on any press, a touch's included,
  // which the browser refuses and logs: no resume is asked of the browser
  // before such a release or key (Module.soundAllowed, progress_store.js),
  // nor before the browser itself counts the page as used.
  function soundAllowed() { if (Module.startSound) Module.startSound(); }
  ['pointerup', 'touchend', 'click'].forEach(function (type) {
    window.addEventListener(type, soundAllowed, { capture: true, passive: true });
  });
  var Context = window.AudioContext || window.webkitAudioContext;
  if (Context) {
    var resume = Context.prototype.resume;
    Context.prototype.resume = function () {
      var used = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      if (!Module.soundAllowed || !used) return Promise.resolve();
      return resume.call(this);
    };
  }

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
  pad.addEventListener('touchend', function (e) { touches(e, true); soundAllowed(); }, { passive: false });
  pad.addEventListener('touchcancel', function (e) { touches(e, true); }, { passive: false });
  // A touch screen shows the pad from the first touch on (or at once where the
  // pointer is a finger); then nothing on the page scrolls or zooms.
  function touchLayout() {
    body.classList.add('touch');
    document.documentElement.classList.add('touch');
  }
  function touchSeen() {
    if (!body.classList.contains('touch')) {
      touchLayout();
      fit();
    }
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) touchLayout();
  window.addEventListener('touchstart', touchSeen, { capture: true, passive: true });
  // Outside the buttons a finger drags nothing: the page neither scrolls nor zooms.
  document.addEventListener('touchmove', function (e) {
    if (body.classList.contains('touch') && e.cancelable) e.preventDefault();
  }, { passive: false });
  canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });

  // Pads come and go at any time. While a page listens for them or asks for
  // them, the browser polls every pad port 60 times a second on a thread of
  // its own, pad or no pad (in Chromium about 1 % of a core).
  // So the page looks for pads at every frame end only once one was seen, and
  // at first, until a key or a touch has been used, for up to ten seconds (a
  // player who comes with a pad reaches for it then); otherwise for one second
  // in every four (each start and stop of the polling costs the browser a few
  // milliseconds: a longer spell, less often). A browser shows a pad to a page
  // only once one of its buttons is pressed while the page looks, so a pad
  // plugged in later is found within three seconds of a held button.
  var padSeen = false;
  var keysUsed = false;
  var looking = false;
  function padFound() {
    if (padSeen) return;
    padSeen = true;
    window.addEventListener('gamepaddisconnected', function () { say('Pad disconnected.'); });
  }
  function padConnected(e) {
    padFound();
    say(e.gamepad.mapping === 'standard' ? 'Pad connected: ' + e.gamepad.id
      : 'This pad\u2019s layout is unknown to the browser: its buttons are not read.');
  }
  // Without a listener the browser stops polling, even after getGamepads.
  function look(on) {
    if (on === looking) return;
    looking = on;
    if (on) window.addEventListener('gamepadconnected', padConnected);
    else window.removeEventListener('gamepadconnected', padConnected);
  }
  function keyOrTouch() { keysUsed = true; }
  window.addEventListener('keydown', keyOrTouch, true);
  window.addEventListener('touchstart', keyOrTouch, { capture: true, passive: true });
  // The pads to read at this frame end: none while the page does not look.
  Module.padsAt = function (frame) {
    look(padSeen || (!keysUsed && frame <= 300) || frame % 120 < 30);
    if (!looking || !navigator.getGamepads) return [];
    var pads = navigator.getGamepads();
    for (var i = 0; i < pads.length; i++)
      if (pads[i] && pads[i].connected) padFound();
    return pads;
  };
  look(true);

  // Full screen and back: in full screen the bar floats in a corner, with
  // the way back in it.
  var fullscreen = document.getElementById('fullscreen');
  fullscreen.addEventListener('click', function () {
    var el = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else if (el.requestFullscreen) el.requestFullscreen().catch(function () {});
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', function () {
    fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });
  again.addEventListener('click', function () { location.reload(); });

  // What the progress store tells (progress_store.js).
  var stored = true;
  function offerPlayHere(playHere) {
    loading.hidden = true;
    takeover.hidden = false;
    takeover.onclick = function () {
      takeover.hidden = true;
      say('Loading\u2026');
      playHere();
    };
  }
  Module.progressPage = {
    notKept: function (why) {
      stored = false;
      if (why !== 'elsewhere') warn('Progress is not kept: this browser does not let the page store it.');
    },
    writeFailed: function (why) {
      if (!stored) return; // told already, and for good
      warn('Progress is not kept: this browser refused to store the last solve (' + why + '). '
        + 'The solves stay in this page and are stored with the next save that succeeds.');
    },
    // Each write of the progress to IndexedDB is counted on the page (its tests wait for it).
    written: function () {
      body.dataset.saved = (+body.dataset.saved || 0) + 1;
      if (stored) warn('');
      undo.hidden = true;
    },
    // A tab that has not started: the other plays.
    elsewhere: function (takeOver) {
      say('DELVARON is open in another tab of this browser: play on there, or play here instead. '
        + 'This tab then reads what the other one saved, and only this one keeps progress.');
      offerPlayHere(takeOver);
    },
    // A tab whose game runs, taken over by another.
    takenOver: function (playHere) {
      warn('The game was taken over in another tab: this tab no longer saves, and what is played here is '
        + 'not kept. "Play here" takes it back, with what the other tab saved.');
      offerPlayHere(playHere);
    },
    // The tab that held the progress has closed. A tab still waiting starts
    // now (playHere null); one taken over starts again to read what it saved.
    otherClosed: function (playHere) {
      if (!playHere) {
        takeover.hidden = true;
        say('Loading\u2026');
        warn('The other tab has closed: the game plays here now, and this tab keeps progress.');
        return;
      }
      warn('The other tab has closed. This tab still saves nothing: "Play here" starts it again with '
        + 'what the other tab saved, and this tab keeps progress from then on.');
      offerPlayHere(playHere);
    }
  };

  // Progress carried to other devices: the same puzzles.dat as the desktop's,
  // the handheld's and the console's. A load is merged with this game's
  // progress and stored, the progress before it kept for one undo; the game
  // then starts again to play it, at the first safe moment.
  var saveFile = document.getElementById('savefile');
  var loadFile = document.getElementById('loadfile');
  var chooser = document.getElementById('chooser');
  var undo = document.getElementById('undo');
  var LOADED = 'delvaron loaded'; // in the tab's session: what to say after the restart
  saveFile.addEventListener('click', function () {
    if (!Module.progressFile) return;
    var url = URL.createObjectURL(new Blob([Module.progressFile()], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = 'puzzles.dat';
    body.appendChild(a);
    a.click();
    body.removeChild(a);
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  });
  loadFile.addEventListener('click', function () { chooser.value = ''; chooser.click(); });
  function restartWhenSafe(text) {
    try { sessionStorage.setItem(LOADED, text); } catch (e) { /* nothing to say then */ }
    (function when() {
      if (!safeToSwitch()) { setTimeout(when, 100); return; }
      location.reload();
    })();
  }
  chooser.addEventListener('change', function () {
    var file = chooser.files && chooser.files[0];
    if (!file || !Module.loadProgressFile) return;
    file.arrayBuffer().then(function (buffer) {
      (function when() {
        if (!safeToSwitch()) { setTimeout(when, 100); return; }
        Module.loadProgressFile(new Uint8Array(buffer), function (why) {
          if (why) {
            warn('"' + file.name + '" was not loaded: ' + why + '. Nothing was changed.');
            return;
          }
          warn('Progress loaded from "' + file.name + '": the game starts again with it\u2026');
          restartWhenSafe('Progress loaded from "' + file.name + '" and merged with what was here. '
            + '"Undo the load" puts back what was here before.');
        });
      })();
    }).catch(function (e) { warn('"' + file.name + '" could not be read (' + e + '). Nothing was changed.'); });
  });
  undo.addEventListener('click', function () {
    if (!Module.undoLoad) return;
    Module.undoLoad(function (why) {
      if (why) { warn('The load could not be undone: ' + why + '.'); return; }
      undo.hidden = true;
      restartWhenSafe('The load is undone: the progress is as it was before it.');
    });
  });
  function afterRestart() {
    var said = null;
    try { said = sessionStorage.getItem(LOADED); sessionStorage.removeItem(LOADED); } catch (e) { said = null; }
    if (said) warn(said);
    if (Module.canUndoLoad) Module.canUndoLoad(function (can) { undo.hidden = !can; fit(); });
  }

  // The download: the page fetches the game's script, its wasm and its data
  // itself, all three at once, and counts every byte of them against their
  // sizes from the build, so the bar rises from the first byte; the wasm is
  // compiled as soon as it is in, and the script runs once it and the data
  // are. Then the game starts, which the bar shows as a stage of its own.
  var SIZES = { @SITE_SIZES@ };
  var total = 0, got = 0;
  for (var f in SIZES) total += SIZES[f];
  var downloading = true;
  function showDownload() {
    if (!downloading || !takeover.hidden) return;
    loading.hidden = false;
    if (got < total) {
      loading.value = got / total;
      say('Loading\u2026 ' + Math.floor(got / total * 100) + ' %');
    } else {
      loading.removeAttribute('value'); // a bar that moves without a measure
      say('Starting\u2026');
    }
  }
  function download(name) {
    return fetch(name, { credentials: 'same-origin' }).then(function (r) {
      if (!r.ok) throw new Error(name + ': ' + r.status + ' ' + r.statusText);
      if (!r.body || !r.body.getReader) {
        return r.arrayBuffer().then(function (b) { got += b.byteLength; showDownload(); return new Uint8Array(b); });
      }
      var reader = r.body.getReader(), parts = [], length = 0;
      function more() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(length), at = 0;
            parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
            return bytes;
          }
          parts.push(step.value);
          length += step.value.length;
          got += step.value.length;
          showDownload();
          return more();
        });
      }
      return more();
    });
  }
  function downloadFailed(e) {
    downloading = false;
    loading.hidden = true;
    say('The game could not be downloaded (' + (e && e.message || e) + '). ');
    again.textContent = 'Try again';
    again.hidden = false;
  }
  var wasm = download('delvaron.wasm').then(function (bytes) { return WebAssembly.compile(bytes); });
  Module.instantiateWasm = function (imports, receive) {
    wasm.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
    }).catch(downloadFailed);
    return {};
  };
  Promise.all([download('delvaron.js'), download('delvaron.data'), wasm]).then(function (files) {
    Module.getPreloadedPackage = function () { return files[1].buffer; };
    var script = document.createElement('script');
    script.text = new TextDecoder().decode(files[0]);
    document.body.appendChild(script);
  }).catch(downloadFailed);

  // What the game's runtime says beside its download.
  Module.setStatus = function (text) {
    if (downloading) return;
    if (takeover.hidden) say(text && !/^Running/.test(text) ? text : own || '');
  };
  Module.monitorRunDependencies = function () {};
  // A board or a set of one's own (index.html?store=play or set) says so.
  var own = { play: 'Your own board, from the designer: it is puzzle 1, its record the proven par.',
              set: 'Your own set, from the designer: its progress is kept apart from the built-in set\u2019s.' }[Module.progressStoreName];
  if (own) document.getElementById('todesigner').textContent = 'Back to the designer';
  Module.onRuntimeInitialized = function () {
    downloading = false;
    afterRestart();
    setTimeout(registerWorker, 1000);
    loading.hidden = true;
    say(own || '');
    fit();
    canvas.focus();
  };
  Module.gameEnded = function () {
    body.dataset.ended = 'yes';
    say('The game has ended.');
    again.hidden = false;
    for (var n in holders) holders[n] = 0;
    again.focus();
  };
  // A game that cannot start (a picture missing from the site) ends with a status.
  Module.onExit = function (code) {
    if (code) {
      say('The game stopped (status ' + code + ').');
      again.hidden = false;
    }
  };
  Module.onAbort = function (what) { say('The game stopped: ' + what); };

  // The site is kept for offline play after the first visit (sw.js): the
  // worker is registered once the game runs, so that it fills its cache from
  // what the page downloaded and never competes with the game's downloads.
  // A new build found (at a load, when the tab is shown again, every hour)
  // installs beside this one and waits: the page says so, and on the
  // player's word switches at the first safe moment (the game on its menu,
  // or ended, and no save on its way to storage), then reloads once.
  var update = document.getElementById('update');
  var switchNow = document.getElementById('switch');
  var waiting = null, switching = false, reloading = false;
  function noop() {}
  function offerUpdate(worker) {
    waiting = worker;
    update.hidden = switchNow.hidden = false;
    fit();
  }
  function safeToSwitch() {
    var running = Module.calledRun && body.dataset.ended !== 'yes';
    return !(running && !Module.onMenu) && !(Module.progressBusy && Module.progressBusy());
  }
  switchNow.addEventListener('click', function () {
    if (!waiting || switching) return;
    switching = true;
    switchNow.hidden = true;
    update.textContent = 'The new version starts as soon as the game is back on its menu\u2026';
    (function when() {
      if (!safeToSwitch()) { setTimeout(when, 100); return; }
      waiting.postMessage('switch');
    })();
    canvas.focus();
  });
  function registerWorker() {
    var workers = navigator.serviceWorker;
    if (!workers || !window.isSecureContext) return;
    var controlled = !!workers.controller;
    workers.addEventListener('controllerchange', function () {
      if (switching && !reloading) { reloading = true; location.reload(); }
    });
    workers.register('sw.js').then(function (reg) {
      function watch(worker) {
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed' && workers.controller) offerUpdate(worker);
        });
      }
      if (reg.waiting && workers.controller) offerUpdate(reg.waiting);
      watch(reg.installing);
      reg.addEventListener('updatefound', function () { watch(reg.installing); });
      function look() { reg.update().catch(noop); }
      if (controlled) look();
      document.addEventListener('visibilitychange', function () { if (!document.hidden) look(); });
      setInterval(look, 3600 * 1000);
      Module.lookForUpdate = look; // for the page's tests
    }).catch(noop);
  }
  fit();
})();
