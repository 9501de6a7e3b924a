/*
 * Records each sound in a ring and a per-sound count, then passes the whole batch to the derived
 * output.
 */
#include "engine/audio/sound_output.hpp"

#include <algorithm>

namespace tharvos {

void SoundOutput::play(std::span<const PlayedSound> sounds, float volume) {
    for (const PlayedSound& s : sounds) {
        ++counts_[static_cast<std::size_t>(s.sound)];
        recent_[next_] = s;
        // After slot 499 comes 0, overwriting the oldest entry.
        next_ = (next_ + 1) % kRecent;
        recent_count_ = std::min(recent_count_ + 1, kRecent);
    }
    play_on_device(sounds, volume);
}

}  // namespace tharvos
