// The replay runner in a page, for the browser tests. The page names a job
// (replay.html?job=URL): a JSON record of the runner's arguments and the files
// to put in its memory file system first ({"args": [...], "files": {path: url}}).
// When the runner exits, window.replayResult holds its status, its output and
// the names of the files it wrote (its shots and /game/puzzles.dat), which
// window.replayFile(name) gives base64-encoded.
var replayOutput = [];
Module['print'] = function (text) { replayOutput.push(text); };
Module['printErr'] = function (text) { replayOutput.push(text); };
Module['noInitialRun'] = true;
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('replay-job');
  var job = new URLSearchParams(location.search).get('job');
  fetch(job).then(function (r) { return r.json(); }).then(function (spec) {
    var paths = Object.keys(spec.files);
    return Promise.all(paths.map(function (path) {
      return fetch(spec.files[path]).then(function (r) { return r.arrayBuffer(); }).then(function (bytes) {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        FS.writeFile(path, new Uint8Array(bytes));
      });
    })).then(function () {
      FS.mkdirTree('/shots');
      Module['replayArgs'] = spec.args;
      removeRunDependency('replay-job');
    });
  }).catch(function (e) {
    window.replayResult = { status: -1, output: ['cannot load the job: ' + e], files: [] };
  });
});
Module['onRuntimeInitialized'] = function () {
  var status;
  try {
    status = callMain(Module['replayArgs']);
  } catch (e) {
    status = typeof e === 'object' && e && 'status' in e ? e.status : -2;
    if (status === -2) replayOutput.push(String(e));
  }
  finishReplay(status);
};
Module['onExit'] = function (status) { finishReplay(status); };
function finishReplay(status) {
  if (window.replayResult) return;
  var files = {};
  FS.readdir('/shots').forEach(function (name) {
    if (name !== '.' && name !== '..') files['/shots/' + name] = FS.readFile('/shots/' + name);
  });
  try { files['/game/puzzles.dat'] = FS.readFile('/game/puzzles.dat'); } catch (e) {}
  // One file at a time, base64-encoded, for the test to fetch.
  window.replayFile = function (path) {
    var bytes = files[path];
    var text = '';
    for (var i = 0; i < bytes.length; i += 32768)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
    return btoa(text);
  };
  window.replayResult = { status: status, output: replayOutput, files: Object.keys(files) };
}
