// The game's progress folder, /progress, kept in IndexedDB. It is read in before
// main starts; the game's own saves land in it, and main asks for it to be
// written back after each one (Module.keepProgress). Without IndexedDB (a
// private window, no quota, a broken or blocked database) the folder stays in
// memory: the game plays, and the page is told once (Module.progressNotKept).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var announce = Module['progressNotKept'] || function () {};
  var persistent = true;
  var writing = false;
  var again = false;

  function notKept() {
    if (!persistent) return;
    persistent = false;
    announce();
  }
  Module['progressNotKept'] = notKept;

  // Writes never overlap: a save made during one is written after it.
  Module['keepProgress'] = function () {
    if (!persistent) return;
    if (writing) { again = true; return; }
    writing = true;
    try {
      FS.syncfs(false, function (err) {
        writing = false;
        if (err) { notKept(); return; }
        if (Module['progressKept']) Module['progressKept']();
        if (again) { again = false; Module['keepProgress'](); }
      });
    } catch (e) {
      writing = false;
      notKept();
    }
  };

  FS.mkdir('/progress');
  try {
    FS.mount(IDBFS, {}, '/progress');
  } catch (e) {
    notKept();
    return;
  }

  // The game starts once the saved folder is read in, or without it when the
  // database fails or does not answer.
  addRunDependency('progress');
  var started = false;
  function start(err) {
    if (started) return;
    started = true;
    if (err) notKept();
    removeRunDependency('progress');
  }
  setTimeout(function () { start('IndexedDB did not answer'); }, 5000);
  try {
    FS.syncfs(true, start);
  } catch (e) {
    start(e);
  }
});

// Browsers start sound only from a key or a touch: the page calls this from its
// own key and touch handlers (the end of a touch is what counts on a phone).
Module['startSound'] = function () {
  if (typeof SDL !== 'undefined' && SDL.audioContext && SDL.audioContext.state === 'suspended')
    SDL.audioContext.resume();
};
