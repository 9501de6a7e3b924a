/*
 * Turns a list of keys into the option texts of the Dropdown on the same object. The language
 * follower runs refresh at start and, if that worked, after each language change until the object
 * is destroyed; Localize runs it on demand.
 */
#include "game/controls/localized_dropdown.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "game/controls/language_follower.hpp"
#include "game/controls/localization_manager.hpp"

namespace tharvos {

void LocalizedDropdown::refresh() {
    Dropdown* list = object().get<Dropdown>();
    if (!list) throw LocalizationError("LocalizedDropdown needs a Dropdown on its object");
    // Every text is looked up before any is shown, so a failure keeps the list as it was.
    std::vector<std::string> texts;
    texts.reserve(LocalizationKeys.size());
    for (const std::string& key : LocalizationKeys) texts.push_back(LocalizationManager::Localize(key));
    // The list grows but never shrinks: 2 options and 3 keys give 3 options, while with 5 options
    // and 3 keys the last two keep their texts.
    if (list->options.size() < texts.size()) list->options.resize(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) list->options[i] = texts[i];
    const auto selected = static_cast<std::size_t>(list->value);
    // The caption changes only when the selected option has a key: with 3 keys, a value of 3 or -1
    // leaves it as it is.
    if (list->value >= 0 && selected < texts.size() && list->caption) list->caption->set_text(texts[selected]);
}

void LocalizedDropdown::Localize() { refresh_logged(*this, [this] { refresh(); }); }

void LocalizedDropdown::on_start() { start_following(*this, [this] { refresh(); }); }

void LocalizedDropdown::on_destroy() { stop_following(*this); }

THARVOS_BEHAVIOUR(LocalizedDropdown) {
    type.field("LocalizationKeys", &LocalizedDropdown::LocalizationKeys).op("Localize", &LocalizedDropdown::Localize);
}

}  // namespace tharvos
