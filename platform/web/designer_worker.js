// The designer's worker: the puzzle tool's proofs (designer-core.wasm) run
// here, away from the page, which stays free to be drawn on. One request at a
// time, answered in order; a proof tells its progress as it goes. The page
// cancels a proof it no longer needs by ending this worker and starting another.
importScripts('designer-core.js');

var core = null;
var waiting = [];

function answer(request) {
  var call = { prove: '_designerProve', build: '_designerBuild', format: '_designerFormat' }[request.kind];
  var result;
  try {
    result = JSON.parse(core.ccall(call.slice(1), 'string', ['string'], [request.input]));
  } catch (e) {
    result = { ok: false, problem: 'the proof stopped: ' + (e && e.message || e) };
  }
  var reply = { kind: 'answer', id: request.id, result: result };
  if (request.kind === 'build' && result.ok) {
    var at = core._designerSetBytes();
    reply.bytes = core.HEAPU8.slice(at, at + 216800);
  }
  postMessage(reply);
}

// Before the solver is loaded, a newer board's proof replaces an older one
// still waiting (answered as dropped): the page wants only the newest.
onmessage = function (e) {
  if (core) { answer(e.data); return; }
  if (e.data.kind === 'prove') {
    waiting = waiting.filter(function (r) {
      if (r.kind !== 'prove') return true;
      postMessage({ kind: 'answer', id: r.id, dropped: true });
      return false;
    });
  }
  waiting.push(e.data);
};

DesignerCore().then(function (m) {
  core = m;
  postMessage({ kind: 'ready' });
  waiting.splice(0).forEach(answer);
});
