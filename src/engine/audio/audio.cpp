/*
 * Gathers sound requests, dropping exact repeats, until hand_over turns them into placed sounds
 * and passes them to the output in one batch.
 */
#include "engine/audio/audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"

namespace tharvos {

void Audio::set_listener_volume(float volume) {
    // std::clamp would let a NaN through, as its comparisons all come out false.
    if (std::isnan(volume)) return;
    listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::ask(const SoundRequest& request) {
    if (std::ranges::find(requests_, request) == requests_.end()) requests_.push_back(request);
}

bool Audio::any_placed() const {
    return std::ranges::any_of(requests_, [](const SoundRequest& r) { return r.at.has_value(); });
}

void Audio::hand_over(const Object* listener, SoundOutput& output, uint64_t frame) {
    placed_.clear();
    for (const SoundRequest& r : requests_) {
        // The mixer indexes its clips by this value unchecked, so it must be in range: gunshot
        // variant 12 becomes 8.
        PlayedSound sound{frame, r.sound, std::clamp(r.variant, 0, sound_info(r.sound).variants - 1), {}};
        if (r.at && listener) {
            const auto placement = place_sound(listener->world_position(), listener->world_rotation(), *r.at);
            if (!placement) continue;  // out of earshot
            sound.placement = *placement;
        }
        placed_.push_back(sound);
    }
    requests_.clear();
    // Called even with no sounds, so a changed volume still gets through.
    output.play(placed_, listener_volume_);
}

}  // namespace tharvos
