#pragma once

struct SDL_Window;

namespace tharvos {

// A host's SDL window and its GL context. It closes them, and SDL with them,
// when it goes, so a host declares it before whatever draws into the context:
// members go in reverse order.
struct GlWindow {
  GlWindow() = default;
  GlWindow(const GlWindow &) = delete;
  GlWindow &operator=(const GlWindow &) = delete;
  ~GlWindow();

  SDL_Window *window = nullptr;
  void *context = nullptr;
};

} // namespace tharvos
