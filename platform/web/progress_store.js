// The game's progress folder, /progress, is a folder in memory: the game reads
// and saves "puzzles.dat" in it with the same safe sequence as on a desktop,
// and nothing the game does ever waits on the browser's storage. The file is
// read in from IndexedDB before main starts and copied back to it after each
// save (Module.keepProgress), in the background; every wait on IndexedDB has a
// time limit and ends on success, error or abort. The outcome of each copy is
// left for the game to collect at a frame end (Module.takeProgressOutcome).
//
// Only one tab writes: the one that holds the progress lock (Web Locks). A tab
// opened while another holds it asks first, and takes the lock over only when
// the player says so, reading what the other tab saved before its game starts.
//
// The records are kept as the earlier IDBFS build kept them (database
// "/progress", store "FILE_DATA"), so a player's progress carries over.
//
// A page opened as index.html?store=play or ?store=set plays a puzzle file
// the designer wrote (a board of one's own, a set of one's own) from a
// database of its own, "/progress-play" or "/progress-set", in the same form
// and under a lock of its own: the built-in set's progress is never touched.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var own = Module['progressStoreName'] || '';
  var DB = own ? '/progress-' + own : '/progress', STORE = 'FILE_DATA', KEY = '/progress/puzzles.dat', FILE = '/progress/puzzles.dat';
  var BEFORE = '/progress/puzzles.dat before the load'; // what a load from a file replaced
  var TAKE = own ? 'delvaron takes the progress ' + own : 'delvaron takes the progress'; // in the tab's session: "Play here" was asked for
  var LOCK = own ? 'delvaron progress ' + own : 'delvaron progress';
  var LIMIT_MS = 5000;
  var page = Module['progressPage'] || {};
  function tell(what, detail) { if (page[what]) page[what](detail); }

  // kept: the saved progress was read and later saves are written. Once false
  // (no storage, a failed read, the lock taken by another tab) it stays false:
  // a write then could only replace what was saved with less.
  var kept = false;
  var writing = false, again = false;
  var outcome = null;
  var whyNot = '';

  FS.mkdir('/progress');

  function notKept(why) {
    kept = false;
    whyNot = why === 'elsewhere' ? 'the game is open in another tab' : why;
    tell('notKept', why);
  }

  function reason(e, otherwise) {
    return (e && (e.name || e.message)) || otherwise;
  }

  // Opens the database (re-creating its store when the site's data was
  // cleared); callback(error, db) exactly once, within the time limit.
  function withDatabase(work, done) {
    var finished = false, db = null;
    function end(why) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (db) db.close();
      done(why || '');
    }
    var timer = setTimeout(function () { end('IndexedDB did not answer within ' + LIMIT_MS / 1000 + ' s'); }, LIMIT_MS);
    // At its current version; one higher when its store is missing (a cleared
    // site, or a database made by something else), which creates the store.
    function open(version) {
      var request = version ? indexedDB.open(DB, version) : indexedDB.open(DB);
      request.onupgradeneeded = function () {
        var d = request.result;
        if (!d.objectStoreNames.contains(STORE))
          d.createObjectStore(STORE).createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onerror = function (e) { e.preventDefault(); end(reason(request.error, 'IndexedDB cannot be opened')); };
      request.onblocked = function () { end('IndexedDB is held by another page'); };
      request.onsuccess = function () {
        db = request.result;
        if (finished) { db.close(); return; }
        db.onversionchange = function () { db.close(); };
        if (!db.objectStoreNames.contains(STORE) && !version) {
          var next = db.version + 1;
          db.close();
          db = null;
          open(next);
          return;
        }
        try {
          work(db, end);
        } catch (e) {
          end(reason(e, 'IndexedDB refused the request'));
        }
      };
    }
    try {
      open(0);
    } catch (e) {
      end(reason(e, 'IndexedDB cannot be opened'));
    }
  }

  // A transaction's end: complete, or its error, or its abort.
  function whenDone(tx, end) {
    tx.oncomplete = function () { end(''); };
    tx.onerror = function (e) { e.preventDefault(); end(reason(tx.error || e.target.error, 'the write failed')); };
    tx.onabort = function () { end(reason(tx.error, 'the write was aborted')); };
  }

  function readSaved(done) {
    var record = null;
    withDatabase(function (db, end) {
      var tx = db.transaction(STORE, 'readonly');
      var get = tx.objectStore(STORE).get(KEY);
      get.onsuccess = function () { record = get.result; };
      whenDone(tx, end);
    }, function (why) {
      if (why) { done(why); return; }
      if (record && record.contents) FS.writeFile(FILE, new Uint8Array(record.contents));
      done('');
    });
  }

  function record(bytes) { return { timestamp: new Date(), mode: 33188, contents: bytes }; }

  // A save: the file, in place of the copy a load from a file kept for its
  // undo (the undo is for that load only, not for the solves after it).
  function write(bytes, done) {
    withDatabase(function (db, end) {
      var tx = db.transaction(STORE, 'readwrite');
      whenDone(tx, end);
      tx.objectStore(STORE).put(record(bytes), KEY);
      tx.objectStore(STORE).delete(BEFORE);
    }, done);
  }

  // After each save of the game: the file to IndexedDB. Writes never overlap;
  // a save made during one is written after it, with everything saved so far.
  Module['keepProgress'] = function () {
    Module['savePending'] = false;
    if (!kept) {
      outcome = { ok: false, why: whyNot };
      tell('writeFailed', whyNot);
      return;
    }
    if (writing) { again = true; return; }
    writing = true;
    var bytes;
    try {
      bytes = FS.readFile(FILE);
    } catch (e) {
      writing = false;
      return; // no file: nothing saved yet
    }
    write(bytes, function (why) {
      writing = false;
      outcome = why ? { ok: false, why: why } : { ok: true, why: '' };
      tell(why ? 'writeFailed' : 'written', why);
      if (again) { again = false; Module['keepProgress'](); }
    });
  };

  // A save made and not yet written, or a write under way.
  Module['progressBusy'] = function () { return !!Module['savePending'] || writing || again; };

  // The outcome of the last write since the last call: null, or {ok, why}.
  Module['takeProgressOutcome'] = function () {
    var o = outcome;
    outcome = null;
    return o;
  };

  // The progress as a file: what this game last saved, or the built-in set
  // when it has saved nothing yet.
  Module['progressFile'] = function () {
    try {
      return FS.readFile(FILE);
    } catch (e) {
      var at = _malloc(PUZZLE_FILE_SIZE);
      Module['_webCopyBuiltInProgress'](at);
      var bytes = HEAPU8.slice(at, at + PUZZLE_FILE_SIZE);
      _free(at);
      return bytes;
    }
  };
  var PUZZLE_FILE_SIZE = 216800;

  // A file the player chose, merged with this game's progress by the game's
  // own code (which refuses a file that is not a sane puzzles.dat of the same
  // puzzles), then stored with what it replaces kept for one undo. The game
  // reads it when it starts again: from here on this page writes nothing.
  // done('') once stored, or done(why) with nothing changed.
  Module['loadProgressFile'] = function (other, done) {
    if (!kept) { done('this tab does not keep progress: ' + whyNot); return; }
    if (Module['progressBusy']()) { done('a save is on its way to storage: try again in a moment'); return; }
    var mine = null;
    try { mine = FS.readFile(FILE); } catch (e) { mine = null; }
    var size = mine ? mine.length : 0;
    var a = _malloc(Math.max(size, 1)), b = _malloc(Math.max(other.length, 1)), out = _malloc(PUZZLE_FILE_SIZE);
    var why = _malloc(300);
    if (mine) HEAPU8.set(mine, a);
    HEAPU8.set(other, b);
    var ok = Module['_webMergeProgress'](a, size, b, other.length, out, why, 300);
    var merged = HEAPU8.slice(out, out + PUZZLE_FILE_SIZE);
    var said = UTF8ToString(why);
    [a, b, out, why].forEach(function (p) { _free(p); });
    if (!ok) { done(said); return; }
    kept = false;
    whyNot = 'the game restarts with the progress loaded from a file';
    withDatabase(function (db, end) {
      var tx = db.transaction(STORE, 'readwrite');
      whenDone(tx, end);
      tx.objectStore(STORE).put(mine ? record(mine) : { none: true }, BEFORE);
      tx.objectStore(STORE).put(record(merged), KEY);
    }, function (failed) {
      if (failed) { kept = true; done('this browser did not store it (' + failed + ')'); return; }
      done('');
    });
  };

  // Whether a load can be undone: done(true or false).
  Module['canUndoLoad'] = function (done) {
    var found = false;
    if (!kept) { done(false); return; }
    withDatabase(function (db, end) {
      var tx = db.transaction(STORE, 'readonly');
      var get = tx.objectStore(STORE).get(BEFORE);
      get.onsuccess = function () { found = !!get.result; };
      whenDone(tx, end);
    }, function (why) { done(!why && found); });
  };

  // The progress as it was before the last load from a file, back in place;
  // done('') or done(why). The game reads it when it starts again.
  Module['undoLoad'] = function (done) {
    if (!kept) { done('this tab does not keep progress: ' + whyNot); return; }
    kept = false;
    whyNot = 'the game restarts with the progress before the load';
    withDatabase(function (db, end) {
      var tx = db.transaction(STORE, 'readwrite');
      var store = tx.objectStore(STORE);
      whenDone(tx, end);
      var get = store.get(BEFORE);
      get.onsuccess = function () {
        var before = get.result;
        if (!before) return;
        if (before.contents) store.put(before, KEY); else store.delete(KEY);
        store.delete(BEFORE);
      };
    }, function (why) {
      if (why) kept = true;
      done(why || '');
    });
  };

  addRunDependency('progress');
  var started = false;
  function start(why) {
    if (started) return;
    started = true;
    if (why) notKept(why); else kept = true;
    removeRunDependency('progress');
  }

  if (typeof indexedDB === 'undefined' || !indexedDB) {
    start('no IndexedDB');
    return;
  }
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().catch(function () {});
  function readAndStart() { readSaved(start); }

  // The lock, as this tab has it: 'asking' (another tab plays, this one has
  // not started), 'playing' (this tab keeps progress), 'taken' (another tab
  // took it over: this one saves nothing more), 'free' (that tab has closed,
  // and the lock is this tab's again; what it holds in memory may be less
  // than what that tab stored, so it still saves nothing until it starts
  // again and reads that).
  var state = 'asking';
  function playHere() {
    try { sessionStorage.setItem(TAKE, '1'); } catch (e) { /* the page then asks again */ }
    location.reload();
  }
  // Each grant of the lock; whether to keep it (for the tab's life, unless taken).
  function granted(lock, queued) {
    if (!lock || state === 'playing' || state === 'free') return false;
    if (state === 'asking') {
      state = 'playing';
      if (queued) tell('otherClosed', null);
      readAndStart();
    } else {
      state = 'free';
      tell('otherClosed', playHere);
    }
    return true;
  }
  function taken() {
    if (state !== 'playing' && state !== 'free') return;
    state = 'taken';
    notKept('elsewhere');
    tell('takenOver', playHere);
    ask({}, true);
  }
  function ask(options, queued) {
    navigator.locks.request(LOCK, options, function (lock) {
      return granted(lock, queued) ? new Promise(function () {}) : null;
    }).catch(taken);
  }
  if (!navigator.locks) {
    state = 'playing';
    readAndStart();
    return;
  }
  var asked = false;
  try { asked = sessionStorage.getItem(TAKE) === '1'; sessionStorage.removeItem(TAKE); } catch (e) { asked = false; }
  if (asked) {
    ask({ steal: true }, false);
    return;
  }
  navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
    if (lock) return granted(lock, false) ? new Promise(function () {}) : null;
    tell('elsewhere', function takeOver() { ask({ steal: true }, false); });
    ask({}, true); // granted when the other tab closes
    return null;
  }).catch(taken);
});

// Browsers start sound only from a key or a touch: the page calls this from its
// own key and touch handlers (the end of a touch is what counts on a phone).
// Any input wakes the sound, so that it runs before the game's next sound.
Module['startSound'] = function () {
  Module['soundAllowed'] = true;
  Module['soundAt'] = Date.now();
  if (typeof SDL !== 'undefined' && SDL.audioContext && SDL.audioContext.state === 'suspended')
    SDL.audioContext.resume();
};

// At every frame end: a running audio context costs the browser an audio
// thread even in silence, so it is suspended once no sound has played for a
// second, and resumed as soon as one plays (resuming takes a few ms, well
// inside the frame in which the sound started).
Module['restSound'] = function () {
  var c = typeof SDL !== 'undefined' && SDL.audioContext;
  if (!c || !Module['soundAllowed']) return;
  var now = Date.now();
  var playing = false;
  for (var i = 0; i < SDL.channels.length; i++)
    if (SDL.channels[i].audio) playing = true;
  if (playing) {
    Module['soundAt'] = now;
    if (c.state === 'suspended') c.resume();
  } else if (c.state === 'running' && now - Module['soundAt'] > 1000) {
    c.suspend();
  }
};
