#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// Hides its object a little while after it was shown, for notices that whoever shows them
// never hides ("Medikit bought!"). Shown again before then, it stays the full time again.
class AutoHide : public Behaviour {
public:
    // Unscaled: a notice shown while the game stands still (the medikit offer) goes as well.
    float seconds = 2.0f;

protected:
    void on_enable() override;

private:
    Routine hide_later(uint64_t showing);

    uint64_t showing_ = 0;  // counts the shows; only the latest one's hide is carried out
};

}  // namespace tharvos
