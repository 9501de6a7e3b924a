/*
 * Connects the localization manager with the persistent store: creation carries the language from
 * store to manager, SetLocalization from manager to store. A LocalizationError on either path is
 * caught here and logged.
 */
#include "game/controls/language_switch.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "game/controls/localization_manager.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

void Example::on_create() {
    LocalizationManager::use_assets(engine().options().assets_dir);
    try {
        // Comes before the stored language is applied, because filling an empty table ends by
        // making English current and would undo the restored choice.
        LocalizationManager::Read("Localization");
    } catch (const LocalizationError& e) {
        // A table that could not be read whole is no ground for choosing its language.
        engine().log().write_once(e.what());
        return;
    }
    const std::string stored = store().get_text(keys::kSelectedLanguage);
    if (stored.empty()) return;
    try {
        LocalizationManager::Language(stored);
    } catch (const LocalizationError& e) {
        engine().log().write_once(e.what());
    }
}

void Example::SetLocalization(const std::string& localization) {
    try {
        LocalizationManager::Language(localization);
    } catch (const LocalizationError& e) {
        engine().log().write_once(e.what());
    }
    // Takes the name from the manager, which assigns it before raising the event, so a handler's
    // failure does not bring back the old one.
    store().set_text(keys::kSelectedLanguage, LocalizationManager::Language());
}

void Example::Review() { engine().open_url(kReviewAddress); }

THARVOS_BEHAVIOUR(Example) {
    type.op("SetLocalization", &Example::SetLocalization).op("Review", &Example::Review);
}

}  // namespace tharvos
