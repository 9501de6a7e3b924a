// The canvas's WebGL2 context, made when the web host asks for it (Module.makeGameContext),
// once the engine is open and the first scene loaded. For the first few hundred milliseconds of
// a page the browser's GPU side is still starting up, and asking it for a context stops the
// page's own thread until it is ready: asked any earlier, the wait would hold up the game's
// download and compile (the page's thread takes in the wasm as it streams) and its start. SDL
// takes this context over (GL_PREINITIALIZED_CONTEXT) instead of making its own, and turns on
// no extension unasked. The attributes are the ones SDL asks for: no alpha, stencil or
// smoothing, a depth buffer. A browser without WebGL2 gives null here, and SDL's own try then
// reports it.
(function () {
  var attributes = {'alpha': false, 'depth': true, 'stencil': false, 'antialias': false,
                    'premultipliedAlpha': true, 'preserveDrawingBuffer': false};
  Module['makeGameContext'] = function () {
    if (Module['preinitializedWebGLContext'] !== undefined) return;
    Module['preinitializedWebGLContext'] = Module['canvas'].getContext('webgl2', attributes) || null;
  };
})();
