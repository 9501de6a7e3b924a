// The canvas's WebGL2 context, made while the game's files are still coming in. Making it is
// the slowest step of the game's start on a phone (the browser sets up its GPU side for the
// page), and it needs nothing of the game: made here, once the game's script has asked for its
// files (setTimeout), the wasm and the data download meanwhile, and the web host's SDL takes it
// over (GL_PREINITIALIZED_CONTEXT) instead of making its own when main runs; before main at the
// latest (preRun). Made any earlier (in the loading page) it would hold up the script's own
// start instead. The attributes are the ones SDL asks for: no alpha, stencil or smoothing, a
// depth buffer. A browser without WebGL2 gives null here, and SDL's own try then reports it.
Module['preRun'] = Module['preRun'] || [];
(function () {
  var attributes = {'alpha': false, 'depth': true, 'stencil': false, 'antialias': false,
                    'premultipliedAlpha': true, 'preserveDrawingBuffer': false};
  function make() {
    if (Module['preinitializedWebGLContext'] !== undefined) return;
    Module['preinitializedWebGLContext'] = Module['canvas'].getContext('webgl2', attributes) || null;
  }
  setTimeout(make, 0);
  Module['preRun'].push(make);
})();
