/*
 * Runs a component's refresh once and, if that worked, registers it for language changes under the
 * component's address, the key by which stop_following later drops it. On the first run a
 * LocalizationError ends in the log; during a change it is rethrown with the object's path in
 * front.
 */
#include "game/controls/language_follower.hpp"

#include <fmt/format.h>

#include "engine/engine.hpp"
#include "game/controls/localization_manager.hpp"

namespace tharvos {

bool refresh_logged(const Behaviour& owner, const std::function<void()>& refresh) {
    try {
        refresh();
        return true;
    } catch (const LocalizationError& e) {
        owner.engine().log().write_once(fmt::format("{}: {}", owner.object().path(), e.what()));
        return false;
    }
}

void start_following(const Behaviour& owner, std::function<void()> refresh) {
    // Has to precede the refresh, whose first lookup may be what reads the table.
    LocalizationManager::use_assets(owner.engine().options().assets_dir);
    if (!refresh_logged(owner, refresh)) return;
    // The handler keeps a reference to the owner, so the owner must call stop_following before it
    // is destroyed.
    LocalizationManager::LocalizationChanged.add(&owner, [&owner, refresh = std::move(refresh)] {
        try {
            refresh();
        } catch (const LocalizationError& e) {
            throw LocalizationError(fmt::format("{}: {}", owner.object().path(), e.what()));
        }
    });
}

void stop_following(const Behaviour& owner) { LocalizationManager::LocalizationChanged.remove(&owner); }

}  // namespace tharvos
