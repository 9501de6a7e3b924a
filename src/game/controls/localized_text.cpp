/*
 * Looks up one key, shapes the result when the current language calls for it, and puts it on the
 * Text of the same object. The language follower drives refresh from start to destruction, and
 * Localize repeats it on demand.
 */
#include "game/controls/localized_text.hpp"

#include <array>
#include <string_view>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/controls/language_follower.hpp"
#include "game/controls/localization_manager.hpp"
#include "platform/shaper/arabic_shaper.hpp"

namespace tharvos {

namespace {

// The languages written in Arabic script, in the order they are tested.
constexpr std::array<std::string_view, 3> kShapedLanguages{"Arabic", "Urdu", "Persian"};

// The comparison is exact, so the table's header has to spell the name the same way: "arabic"
// would not be shaped.
bool shaped(std::string_view language) {
    for (std::string_view name : kShapedLanguages)
        if (language == name) return true;
    return false;
}

}  // namespace

void LocalizedText::refresh() {
    // A copy, since the lookup returns a reference into the shared table and shaping must not
    // alter the entry there.
    std::string s = LocalizationManager::Localize(LocalizationKey);
    if (shaped(LocalizationManager::Language())) s = shaper::shape(s, tashkeel, hinduNumbers);
    Text* text = object().get<Text>();
    if (!text) throw LocalizationError("LocalizedText needs a Text on its object");
    text->set_text(s);
}

void LocalizedText::Localize() { refresh_logged(*this, [this] { refresh(); }); }

void LocalizedText::on_start() { start_following(*this, [this] { refresh(); }); }

// The registered handler captures this object, so it must be gone before the object is.
void LocalizedText::on_destroy() { stop_following(*this); }

THARVOS_BEHAVIOUR(LocalizedText) {
    type.field("LocalizationKey", &LocalizedText::LocalizationKey)
        .field("tashkeel", &LocalizedText::tashkeel)
        .field("hinduNumbers", &LocalizedText::hinduNumbers)
        .op("Localize", &LocalizedText::Localize);
}

}  // namespace tharvos
