/*
 * Tears down the GL context, then its window, then SDL itself.
 */
#include "engine/host/gl_window.hpp"

#include <SDL2/SDL.h>

namespace tharvos {

GlWindow::~GlWindow() {
  if (context)
    SDL_GL_DeleteContext(context);
  if (window)
    SDL_DestroyWindow(window);
  SDL_Quit();
}

} // namespace tharvos
