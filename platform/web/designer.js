// The puzzle designer: a board painted with the mouse or a finger, proven as
// it is drawn by the puzzle tool's own solver in a worker (designer_worker.js),
// played in the game itself, shared by a link, collected into a set of one's
// own. The page only draws and keeps lists: every proof, every puzzle text and
// every puzzle file comes from the worker's C++.
(function () {
  var MAX_W = 17, MAX_H = 12;           // inside the frame: the game's largest board
  var CELL = 28;
  var LINK_LIMIT = 600;                 // a fragment longer than any board and title
  var SET_KEY = 'delvaron designer set';
  var BOARD_KEY = 'delvaron designer board';   // the board last shown, and its title
  var PLAYED_KEY = 'delvaron designer set played';
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('board'), ctx = canvas.getContext('2d');
  var proofLine = $('proof'), message = $('message');

  // The board: its inner rows, 'X' black and '.' white.
  var board = { rows: ['XX..X', 'X..XX', '..XXX'] };
  var undone = [], done = [];
  var proof = null;                     // the proof of the board shown, once it is in
  var playWhenProven = false;           // a link that plays the board at once
  var proofs = {};                      // by board line: undo and redo need no new proof
  var set = [];                         // {title, board, par}
  var current = -1;                     // the set's entry the board came from

  function line(b) { return (b || board).rows.join('/'); }
  function width() { return board.rows[0].length; }
  function height() { return board.rows.length; }

  function say(text) { message.textContent = text; }

  // ---- the worker ---------------------------------------------------------

  // Two workers: one proves the board as it is drawn, and is ended and
  // replaced when a newer board makes its proof useless; the other builds
  // sets and texts, and is never interrupted.
  function Worker2() {
    var w = { worker: null, ready: false, busy: 0, calls: {}, sent: {}, next: 1, progress: null, tries: 0 };
    w.start = function () {
      var worker = w.worker = new Worker('designer_worker.js');
      w.ready = false;
      worker.onmessage = function (e) {
        var m = e.data;
        if (m.kind === 'ready') { w.ready = true; w.tries = 0; return; }
        if (m.kind === 'progress') { if (w.progress) w.progress(m.nodes); return; }
        if (m.kind !== 'answer') return;
        var done = w.calls[m.id];
        delete w.calls[m.id];
        delete w.sent[m.id];
        w.busy--;
        if (done && !m.dropped) done(m);
      };
      worker.onerror = function (e) {
        e.preventDefault();
        if (worker !== w.worker) return;
        // Its files did not load (a server that was busy, a connection lost): again, a little later.
        if (!w.ready && w.tries < 5) {
          worker.terminate();
          setTimeout(function () {
            w.start();
            for (var id in w.sent) w.worker.postMessage(w.sent[id]);
          }, 200 * ++w.tries);
          return;
        }
        say('The proof could not run here: ' + (e.message || 'the worker failed'));
      };
    };
    w.call = function (kind, input, done) {
      var request = { kind: kind, id: w.next++, input: input };
      w.calls[request.id] = done;
      w.sent[request.id] = request;
      w.busy++;
      w.worker.postMessage(request);
    };
    // Ends a proof under way; true when one was. A worker still loading is
    // kept: it proves only the newest board it was given (designer_worker.js).
    w.cancel = function () {
      if (!w.busy || !w.ready) return false;
      w.worker.terminate();
      w.calls = {};
      w.sent = {};
      w.busy = 0;
      w.start();
      return true;
    };
    w.start();
    return w;
  }
  var prover = Worker2(), builder = Worker2();
  var proving = '';
  var cancelled = 0;                    // proofs ended by a newer board

  builder.progress = function (nodes) {
    say('Proving every par of the set\u2026 ' + nodes.toLocaleString('en') + ' search nodes so far');
  };
  prover.progress = function (nodes) {
    proofLine.textContent = 'Proving\u2026 ' + nodes.toLocaleString('en') + ' search nodes so far';
  };

  function prove() {
    var l = line();
    proof = proofs[l] || null;
    document.body.dataset.proved = '';
    if (proof) { proving = ''; showProof(); return; }
    if (proving === l) return;
    if (prover.cancel()) cancelled++;     // a newer board: the older proof is of no use
    proving = l;
    proofLine.className = 'proving';
    proofLine.textContent = 'Proving\u2026';
    draw();
    prover.call('prove', l, function (m) {
      proofs[l] = m.result;
      if (l !== line()) return;
      proving = '';
      proof = m.result;
      showProof();
    });
  }

  function plural(n, one, many) { return n + ' ' + (n === 1 ? one : many); }

  function showProof() {
    var p = proof;
    if (p.ok) {
      proofLine.className = '';
      proofLine.textContent = 'Par ' + p.par + ' (proven) \u00b7 ' +
        (p.counted ? '' : 'at least ') + plural(p.solutions, 'shortest solution', 'shortest solutions') +
        '\nIdeas every shortest solution needs: ' + p.ideas + '\nDifficulty ' + p.difficulty;
    } else {
      proofLine.className = 'bad';
      proofLine.textContent = p.unsolvable ? 'No path solves this board.' : 'Not a puzzle: ' + p.problem + '.';
    }
    document.body.dataset.proved = line();
    draw();
    if (playWhenProven && p.ok) { playWhenProven = false; playBoard(); }
  }

  // ---- drawing ------------------------------------------------------------

  var COLOURS = { frame: '#6a6a78', X: '#16161c', '.': '#e6e6de', grid: '#3a3a44', path: '#e0a030' };

  function draw() {
    var w = width() + 2, h = height() + 2;
    if (canvas.width !== w * CELL || canvas.height !== h * CELL) {
      canvas.width = w * CELL;
      canvas.height = h * CELL;
    }
    for (var y = 0; y < h; y++) {
      for (var x = 0; x < w; x++) {
        var inner = x > 0 && y > 0 && x < w - 1 && y < h - 1;
        ctx.fillStyle = inner ? COLOURS[board.rows[y - 1][x - 1]] : COLOURS.frame;
        ctx.fillRect(x * CELL, y * CELL, CELL, CELL);
        ctx.strokeStyle = COLOURS.grid;
        ctx.strokeRect(x * CELL + 0.5, y * CELL + 0.5, CELL - 1, CELL - 1);
      }
    }
    if (proof && proof.ok && $('showpath').checked) drawPath(proof.path);
  }

  // The shortest solution over the board: a line through its cells, each numbered.
  function drawPath(path) {
    var c = function (v) { return v * CELL + CELL / 2; };
    ctx.lineWidth = 4;
    ctx.lineJoin = 'round';
    ctx.strokeStyle = COLOURS.path;
    ctx.beginPath();
    path.forEach(function (p, i) { if (i) ctx.lineTo(c(p[0]), c(p[1])); else ctx.moveTo(c(p[0]), c(p[1])); });
    ctx.stroke();
    ctx.font = 'bold 12px sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    path.forEach(function (p, i) {
      ctx.fillStyle = COLOURS.path;
      ctx.beginPath();
      ctx.arc(c(p[0]), c(p[1]), 8, 0, 2 * Math.PI);
      ctx.fill();
      ctx.fillStyle = '#000';
      ctx.fillText(String(i + 1), c(p[0]), c(p[1]) + 0.5);
    });
  }

  // ---- editing ------------------------------------------------------------

  function copy(b) { return { rows: b.rows.slice() }; }

  // Every change goes through here: one step to undo.
  function change(next) {
    if (line(next) === line()) return;
    done.push(copy(board));
    undone = [];
    board = next;
    changed();
  }

  function keepBoard() {
    try { localStorage.setItem(BOARD_KEY, JSON.stringify({ board: line(), title: $('title').value })); } catch (e) { /* kept for this visit only */ }
  }

  function changed() {
    keepBoard();
    $('width').value = width();
    $('height').value = height();
    $('undo').disabled = !done.length;
    $('redo').disabled = !undone.length;
    $('link').hidden = true;
    prove();
    draw();
  }

  function setCell(b, x, y, c) {
    var r = b.rows[y];
    b.rows[y] = r.slice(0, x) + c + r.slice(x + 1);
  }

  // A stroke: the first tile touched turns over, every tile dragged over after
  // it takes that tile's new colour; the whole stroke is one step.
  var stroke = null;
  function cellAt(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * canvas.width / r.width / CELL) - 1;
    var y = Math.floor((e.clientY - r.top) * canvas.height / r.height / CELL) - 1;
    return x >= 0 && y >= 0 && x < width() && y < height() ? { x: x, y: y } : null;
  }
  canvas.addEventListener('pointerdown', function (e) {
    var at = cellAt(e);
    if (!at) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    var before = copy(board);
    var colour = board.rows[at.y][at.x] === 'X' ? '.' : 'X';
    stroke = { before: before, colour: colour };
    setCell(board, at.x, at.y, colour);
    draw();
  });
  canvas.addEventListener('pointermove', function (e) {
    if (!stroke) return;
    var at = cellAt(e);
    if (!at || board.rows[at.y][at.x] === stroke.colour) return;
    setCell(board, at.x, at.y, stroke.colour);
    draw();
  });
  function endStroke() {
    if (!stroke) return;
    var before = stroke.before;
    stroke = null;
    if (line(before) === line()) return;
    done.push(before);
    undone = [];
    changed();
  }
  canvas.addEventListener('pointerup', endStroke);
  canvas.addEventListener('pointercancel', endStroke);

  function resized() {
    var w = Math.max(1, Math.min(MAX_W, Math.floor(+$('width').value) || 1));
    var h = Math.max(1, Math.min(MAX_H, Math.floor(+$('height').value) || 1));
    var next = { rows: [] };
    for (var y = 0; y < h; y++) {
      var r = (board.rows[y] || '').slice(0, w);
      while (r.length < w) r += '.';
      next.rows.push(r);
    }
    change(next);
    changed();
  }
  $('width').addEventListener('change', resized);
  $('height').addEventListener('change', resized);
  $('undo').onclick = function () {
    if (!done.length) return;
    undone.push(copy(board));
    board = done.pop();
    changed();
  };
  $('redo').onclick = function () {
    if (!undone.length) return;
    done.push(copy(board));
    board = undone.pop();
    changed();
  };
  $('clear').onclick = function () {
    var next = copy(board);
    next.rows = next.rows.map(function (r) { return r.replace(/X/g, '.'); });
    change(next);
  };
  $('showpath').onchange = draw;
  document.addEventListener('keydown', function (e) {
    if (e.target.tagName === 'INPUT') return;
    var z = (e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'z';
    if (z && e.shiftKey || (e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'y') { $('redo').onclick(); e.preventDefault(); }
    else if (z) { $('undo').onclick(); e.preventDefault(); }
  });

  // ---- the link -------------------------------------------------------------

  // #b=XX..X/X..XX&t=Title, and &play to play it at once.
  function linkFor(playNow) {
    var title = $('title').value;
    return location.href.replace(/#.*$/, '') + '#b=' + encodeURIComponent(line()) +
      (title ? '&t=' + encodeURIComponent(title) : '') + (playNow ? '&play' : '');
  }
  $('share').onclick = function () {
    var link = linkFor(false);
    history.replaceState(null, '', link);
    $('link').value = link;
    $('link').hidden = false;
    $('link').select();
    say('The link holds the board and its title; it opens the board here with its proof.');
  };

  // The board a link gives, or why it is refused (one line). The worker's
  // proof reads the board again and has the last word on it.
  function readLink(hash) {
    if (hash.length > LINK_LIMIT) return { why: 'the link is longer than any board\u2019s (' + hash.length + ' characters)' };
    var fields = {};
    hash.replace(/^#/, '').split('&').forEach(function (f) {
      var eq = f.indexOf('=');
      var key = eq < 0 ? f : f.slice(0, eq);
      try {
        fields[key] = eq < 0 ? '' : decodeURIComponent(f.slice(eq + 1));
      } catch (e) {
        fields[key] = null;
      }
    });
    var b = fields.b;
    if (b === undefined) return null;
    if (b === null || !/^[X.]+(\/[X.]+)*$/.test(b)) return { why: 'its board is not rows of X and . joined by /' };
    var rows = b.split('/');
    if (rows.some(function (r) { return r.length !== rows[0].length; })) return { why: 'its board\u2019s rows differ in length' };
    if (rows[0].length > MAX_W || rows.length > MAX_H)
      return { why: 'its board is ' + rows[0].length + ' x ' + rows.length + ', larger than the game\u2019s largest, ' + MAX_W + ' x ' + MAX_H };
    if (fields.t === null || (fields.t || '').length > 40) return { why: 'its title is not a short line of text' };
    return { rows: rows, title: fields.t || '', play: 'play' in fields };
  }

  function openLink() {
    var got = readLink(location.hash);
    if (!got) return false;
    if (got.why) {
      say('This link is refused: ' + got.why + '.');
      document.body.dataset.refused = got.why;
      return false;
    }
    board = { rows: got.rows };
    $('title').value = got.title;
    done = [];
    undone = [];
    if (got.play) playWhenProven = true;
    return true;
  }
  window.addEventListener('hashchange', function () { if (openLink()) changed(); });

  // ---- the set and the files --------------------------------------------

  function saveSet() {
    try { localStorage.setItem(SET_KEY, JSON.stringify(set)); } catch (e) { say('The set could not be kept in this browser: ' + e.name); }
    showSet();
  }

  function showSet() {
    var list = $('set');
    list.textContent = '';
    set.forEach(function (p, i) {
      var li = document.createElement('li');
      var rows = p.board.split('/');
      li.appendChild(document.createTextNode((p.title || 'untitled') + ' \u2014 ' + rows[0].length + ' x ' + rows.length + ', par ' + p.par + ' '));
      if (i === current) li.className = 'current';
      [['edit', function () { current = i; $('title').value = p.title; change({ rows: rows }); showSet(); }],
       ['\u2191', function () { move(i, -1); }], ['\u2193', function () { move(i, 1); }],
       ['remove', function () { set.splice(i, 1); if (current === i) current = -1; saveSet(); }]
      ].forEach(function (b) {
        var button = document.createElement('button');
        button.textContent = b[0];
        button.onclick = b[1];
        li.appendChild(button);
      });
      list.appendChild(li);
    });
    ['playset', 'exporttext', 'exportdat'].forEach(function (id) { $(id).disabled = !set.length; });
  }

  function move(i, by) {
    var j = i + by;
    if (j < 0 || j >= set.length) return;
    var p = set[i];
    set[i] = set[j];
    set[j] = p;
    if (current === i) current = j; else if (current === j) current = i;
    saveSet();
  }

  $('add').onclick = function () {
    if (!proof || !proof.ok || document.body.dataset.proved !== line()) {
      say(proof && !proof.ok ? 'Only a board with a proven par goes into the set.' : 'Wait for the proof first.');
      return;
    }
    if (set.length >= 200) { say('A set holds at most 200 puzzles.'); return; }
    set.push({ title: $('title').value, board: line(), par: proof.par });
    current = set.length - 1;
    saveSet();
    say('Added as puzzle ' + set.length + ' of your set.');
  };

  // The set's puzzles.txt, written by the puzzle tool's own text format.
  function setText(entries, done) {
    var list = entries.map(function (p) { return p.par + '\t' + p.board + '\t' + p.title.replace(/[\t\r\n]/g, ' '); }).join('\n');
    builder.call('format', list, function (m) {
      if (!m.result.ok) { say('The set cannot be written: ' + m.result.problem); return; }
      done(m.result.text);
    });
  }

  // A whole puzzles.dat: the entries first, the built-in set after them, every par proven again.
  function setFile(entries, done) {
    setText(entries, function (text) {
      say('Building the puzzle file\u2026');
      builder.call('build', text, function (m) {
        if (!m.result.ok) { say('The set cannot be built:\n' + m.result.messages.join('\n')); return; }
        say('');
        done(m.bytes, text);
      });
    });
  }

  function download(name, bytes, type) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }

  $('exporttext').onclick = function () {
    setText(set, function (text) { download('puzzles.txt', text, 'text/plain'); });
  };
  $('exportdat').onclick = function () {
    setFile(set, function (bytes) { download('puzzles.dat', bytes, 'application/octet-stream'); });
  };
  $('importbutton').onclick = function () { $('import').click(); };
  $('import').onchange = function () {
    var file = this.files[0];
    this.value = '';
    if (!file) return;
    if (file.size > 1 << 20) { say(file.name + ' is refused: larger than any set\u2019s text.'); return; }
    file.text().then(function (text) {
      say('Reading ' + file.name + ', proving every par\u2026');
      builder.call('build', text, function (m) {
        var r = m.result;
        if (!r.ok) { say(file.name + ' is refused:\n' + r.messages.join('\n')); return; }
        set = r.puzzles.map(function (p) { return { title: p.title, board: p.board, par: p.par }; });
        current = -1;
        saveSet();
        say(file.name + ': ' + plural(set.length, 'puzzle', 'puzzles') + ', every par proven.');
      });
    });
  };

  // ---- playing in the game ------------------------------------------------

  // The file goes to the game page's own store for it (progress_store.js),
  // in the form that page reads; the built-in set's progress stays as it was.
  function storeFile(name, bytes, done) {
    var open = indexedDB.open('/progress-' + name);
    open.onupgradeneeded = function () {
      open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = function () { say('This browser did not let the page keep the board for the game.'); };
    open.onsuccess = function () {
      var db = open.result;
      var tx = db.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33188, contents: bytes }, '/progress/puzzles.dat');
      tx.oncomplete = function () { db.close(); done(); };
      tx.onerror = function () { db.close(); say('This browser did not let the page keep the board for the game.'); };
    };
  }

  // The board as puzzle 1 of the built-in set, its record the proven par.
  function playBoard() {
    if (!proof || !proof.ok) { say(proof ? 'Only a board with a proven par can be played.' : 'Wait for the proof first.'); return; }
    setFile([{ title: $('title').value, board: line(), par: proof.par }], function (bytes) {
      storeFile('play', bytes, function () { location.href = 'index.html?store=play'; });
    });
  }
  $('play').onclick = playBoard;

  // The set keeps its progress in its store until the set itself changes.
  $('playset').onclick = function () {
    setFile(set, function (bytes, text) {
      var go = function () { location.href = 'index.html?store=set'; };
      if (localStorage.getItem(PLAYED_KEY) === text) { go(); return; }
      storeFile('set', bytes, function () {
        try { localStorage.setItem(PLAYED_KEY, text); } catch (e) { /* the progress then starts afresh next time */ }
        go();
      });
    });
  };

  // ---- start --------------------------------------------------------------

  try { set = JSON.parse(localStorage.getItem(SET_KEY) || '[]'); } catch (e) { set = []; }
  if (!Array.isArray(set)) set = [];
  // A link's board, else the one last shown here (the way back from the game).
  if (!openLink()) {
    try {
      var last = JSON.parse(localStorage.getItem(BOARD_KEY) || 'null');
      var got = last && readLink('#b=' + encodeURIComponent(last.board) + '&t=' + encodeURIComponent(last.title || ''));
      if (got && got.rows) { board = { rows: got.rows }; $('title').value = got.title; }
    } catch (e) { /* the default board */ }
  }
  $('title').addEventListener('input', keepBoard);
  showSet();
  changed();
  // The designer is kept offline with the game (the build lists its files for
  // sw.js); registered a moment after the page is up, as the game's page does.
  if ('serviceWorker' in navigator && window.isSecureContext)
    setTimeout(function () { navigator.serviceWorker.register('sw.js').catch(function () {}); }, 1000);

  // For the tests: the page's own state.
  window.designer = { board: function () { return line(); }, proof: function () { return proof; }, set: function () { return set; },
                     cancelled: function () { return cancelled; } };
})();
