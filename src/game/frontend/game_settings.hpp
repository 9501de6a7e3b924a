#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"

namespace tharvos {

class Image;

// The settings panel: graphics quality (high, medium, low) and sound on or off. A choice takes
// effect at once and is stored; the stored choice is applied again whenever the behaviour
// starts, so it sits on an object that is live from the menu's first frame. The controls of
// the current choices are coloured as marked.
class GameSettingS : public Behaviour {
public:
    static constexpr Color kPlain{170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 1.0f};
    static constexpr Color kMarked{1.0f, 160 / 255.0f, 0.0f, 1.0f};

    Image* HighBtn = nullptr;
    Image* MediamBtn = nullptr;
    Image* LowBtn = nullptr;
    Image* SoundOn = nullptr;   // marked while the game is muted
    Image* SoundOff = nullptr;  // marked while sound plays

    // 1 high, 2 medium, 3 low; any other choice only re-marks.
    void GraphicsSetting(int32_t choice);
    // 0 sound on, 1 muted; any other choice only re-marks.
    void SoundOnOff(int32_t choice);
    // Marks the controls from the stored choices.
    void ChangeButtonColor();

private:
    void on_start() override;  // the stored choices applied again

    // Apply and store a choice; false for a value that is no choice.
    bool apply_quality(int32_t choice);
    bool apply_sound(int32_t choice);
};

}  // namespace tharvos
