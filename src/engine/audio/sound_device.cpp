#include "engine/audio/sound_device.hpp"

#include <cstdlib>
#include <filesystem>

namespace tharvos {

bool sound_device_present() {
#ifdef __EMSCRIPTEN__
    return true;  // a browser page always has its sound device, silent until the first touch
#else
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(runtime) / socket, ignored)) return true;
    return fs::exists("/dev/snd", ignored);
#endif
}

}  // namespace tharvos
