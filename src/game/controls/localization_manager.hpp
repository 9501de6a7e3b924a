#pragma once
// The process-wide localization table, the current language, and the event that tells every
// live localized text when the language is set.
//
//   text->set_text(LocalizationManager::Localize("play"));
//   LocalizationManager::LocalizationChanged.add(this, [this] { refresh(); });
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_codec.hpp"
#include "game/controls/localization_table.hpp"

namespace tharvos {

// A lookup or a reading of the table that failed; the message is the whole line.
struct LocalizationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A language the table does not have, or a key the language does not have.
struct KeyNotFoundError : LocalizationError {
    using LocalizationError::LocalizationError;
};

// The handlers of a language change, called in the order they were added. A handler that
// throws stops the call: those after it are not told of that change.
class LocalizationEvent {
public:
    void add(const void* owner, std::function<void()> handler);
    void remove(const void* owner);
    void raise() const;

private:
    std::vector<std::pair<const void*, std::function<void()>>> handlers_;
};

// Static members only. Registered like a behaviour for its process-wide fields alone (the QA
// driver shows them, a relaunch starts them afresh); no scene places it.
class LocalizationManager final : public Behaviour {
public:
    static inline LocalizationEvent LocalizationChanged;
    static inline LocalizationTable Dictionary;
    static inline std::string _language = "English";

    static const std::string& Language() { return _language; }
    // Sets the current language, then raises LocalizationChanged (also when it is unchanged);
    // a failing handler's error comes out of here.
    static void Language(std::string value);
    static void AutoLanguage() { Language("English"); }

    // Fills the table from the resources in the assets folder `path` (every file there, by
    // name), unless it already holds a language; then makes "English" current. Throws the
    // reading's error line, keeping what was read before it and the current language.
    static void Read(std::string_view path);
    // The key's text in the current language; reads the table first while it is empty. The
    // text lives in the table, which is never emptied while the game runs.
    static const std::string& Localize(std::string_view localizationKey);
    // The same with "{0}", "{1}", ... replaced by the arguments.
    static std::string Localize(std::string_view localizationKey, const std::vector<std::string>& args);
    static std::string ReplaceMarkers(std::string_view text) { return replace_markers(text); }

    // The assets folder the resources are read from; the game's behaviours set it from their
    // engine before the first lookup.
    static void use_assets(std::string assets_dir);
};

// The table as the driver shows it (its languages) and as a relaunch resets it (emptied).
template <>
struct StaticCodec<LocalizationTable> {
    static nlohmann::json get(const LocalizationTable& table);
    static std::string set(LocalizationTable& table, const nlohmann::json& j);
};

}  // namespace tharvos
