#include "game/frontend/game_settings.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

namespace {

// "Quality" as stored, the engine's quality level it stands for, and the control it marks.
struct QualityChoice {
    int32_t choice;
    int32_t level;
    Image* GameSettingS::*control;
};
constexpr QualityChoice kQualityChoices[] = {
    {1, 5, &GameSettingS::HighBtn},
    {2, 3, &GameSettingS::MediamBtn},
    {3, 0, &GameSettingS::LowBtn},
};
// Before any choice the panel shows high as the current one.
constexpr int32_t kNeverChosen = 0;

// "Sound" as stored, the listener volume, and the control it marks: the one named for sound on
// is marked while muted, and the other way round, as players of the game know it.
struct SoundChoice {
    int32_t choice;
    float volume;
    Image* GameSettingS::*marked;
};
constexpr SoundChoice kSoundChoices[] = {
    {0, 1.0f, &GameSettingS::SoundOff},
    {1, 0.0f, &GameSettingS::SoundOn},
};

template <class Choice, std::size_t N>
const Choice* find_choice(const Choice (&choices)[N], int32_t choice) {
    const auto it = std::ranges::find(choices, choice, &Choice::choice);
    return it == std::end(choices) ? nullptr : &*it;
}

void paint(Image* control, const Color& color) {
    if (control) control->color = color;
}

}  // namespace

void GameSettingS::on_start() {
    apply_quality(store().get_int(keys::kQuality));
    apply_sound(store().get_int(keys::kSound));
    ChangeButtonColor();
}

void GameSettingS::GraphicsSetting(int32_t choice) {
    apply_quality(choice);
    ChangeButtonColor();
}

void GameSettingS::SoundOnOff(int32_t choice) {
    apply_sound(choice);
    ChangeButtonColor();
}

bool GameSettingS::apply_quality(int32_t choice) {
    const QualityChoice* found = find_choice(kQualityChoices, choice);
    if (!found) return false;
    engine().quality().apply(found->level);
    store().set_int(keys::kQuality, choice);
    return true;
}

bool GameSettingS::apply_sound(int32_t choice) {
    const SoundChoice* found = find_choice(kSoundChoices, choice);
    if (!found) return false;
    engine().audio().set_listener_volume(found->volume);
    store().set_int(keys::kSound, choice);
    return true;
}

void GameSettingS::ChangeButtonColor() {
    for (Image* control : {HighBtn, MediamBtn, LowBtn, SoundOn, SoundOff}) paint(control, kPlain);
    const int32_t quality = store().get_int(keys::kQuality);
    if (const QualityChoice* found = find_choice(kQualityChoices, quality == kNeverChosen ? 1 : quality))
        paint(this->*found->control, kMarked);
    if (const SoundChoice* found = find_choice(kSoundChoices, store().get_int(keys::kSound)))
        paint(this->*found->marked, kMarked);
}

THARVOS_BEHAVIOUR(GameSettingS) {
    type.field("HighBtn", &GameSettingS::HighBtn)
        .field("MediamBtn", &GameSettingS::MediamBtn)
        .field("LowBtn", &GameSettingS::LowBtn)
        .field("SoundOn", &GameSettingS::SoundOn)
        .field("SoundOff", &GameSettingS::SoundOff)
        .op("GraphicsSetting", &GameSettingS::GraphicsSetting)
        .op("SoundOnOff", &GameSettingS::SoundOnOff)
        .op("ChangeButtonColor", &GameSettingS::ChangeButtonColor);
}

}  // namespace tharvos
