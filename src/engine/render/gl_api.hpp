#pragma once
// The OpenGL entry points: libepoxy's on the desktop, emscripten's WebGL2 (OpenGL ES 3.0) in the
// browser. The renderer calls only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
