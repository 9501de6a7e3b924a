#include "engine/audio/audio.hpp"

#include <algorithm>
#include <cmath>

namespace tharvos {

void Audio::set_listener_volume(float volume) {
    if (std::isnan(volume)) return;
    listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace tharvos
