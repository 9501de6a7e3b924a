/*
 * Reads the localization table from the chain of asset folders when it is first needed and answers
 * key lookups in the current language. The table, the language and the handler list are
 * process-wide, so all components share them, and use_assets has to name the folder before the
 * first read. Setting a language stores the name and raises the event; the handlers then fetch
 * their new texts through Localize.
 */
#include "game/controls/localization_manager.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/read_stream.hpp"
#include "engine/core/registry.hpp"
#include "engine/scene/asset_folders.hpp"

namespace tharvos {

namespace {

std::string assets_dir;

// Every file in the folder `path` along the assets chain, by name; a file of the top folder
// hides the base's file of that name.
std::vector<TextResource> load_resources(std::string_view path) {
    AssetFolders folders;
    if (auto error = read_asset_folders(assets_dir, folders); !error.empty()) throw LocalizationError(error);
    // Ordered by file name, so the reading order, and with it which of two files holding the same
    // key is reported, does not depend on the folder a file came from.
    std::map<std::string, std::filesystem::path> files;
    for (const std::string& folder : folders.chain) {
        std::error_code missing;
        // With the error code, a chain folder that has no `path` yields no entries instead of an
        // exception. emplace keeps the first file of a name, so folders earlier in the chain win.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder) / path, missing))
            if (entry.is_regular_file()) files.emplace(entry.path().filename().string(), entry.path());
    }
    std::vector<TextResource> resources;
    for (const auto& [name, file] : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text = read_rest(in);
        const std::string resource_name = fmt::format("{}/{}", path, name);
        if (!in) throw LocalizationError(resource_name + ": cannot be read");
        resources.push_back({resource_name, std::move(text)});
    }
    return resources;
}

}  // namespace

void LocalizationEvent::add(const void* owner, std::function<void()> handler) {
    handlers_.emplace_back(owner, std::move(handler));
}

void LocalizationEvent::remove(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
}

void LocalizationEvent::raise() const {
    // A handler may add or remove handlers (a text destroying its object); the change waits
    // for the next raise.
    const auto handlers = handlers_;
    for (const auto& [owner, handler] : handlers) handler();
}

// The name is not checked against the table: an unknown one shows up as KeyNotFoundError at the
// next lookup. It is assigned before the raise because handlers read it, and it stays set when one
// of them throws.
void LocalizationManager::Language(std::string value) {
    _language = std::move(value);
    LocalizationChanged.raise();
}

void LocalizationManager::use_assets(std::string dir) { assets_dir = std::move(dir); }

void LocalizationManager::Read(std::string_view path) {
    if (!Dictionary.empty()) return;
    if (auto error = read_localization(load_resources(path), Dictionary); !error.empty())
        throw LocalizationError(error);
    // Raises LocalizationChanged too, so a read started by a lookup refreshes the followers before
    // that lookup goes on.
    AutoLanguage();
}

const std::string& LocalizationManager::Localize(std::string_view localizationKey) {
    if (Dictionary.empty()) Read("Localization");
    const auto language = Dictionary.find(_language);
    if (language == Dictionary.end()) throw KeyNotFoundError("Language not found: " + _language);
    // An empty cell counts as a translation and comes back as an empty text; only an absent key
    // throws.
    const auto text = language->second.find(localizationKey);
    if (text == language->second.end())
        throw KeyNotFoundError(fmt::format("Translation not found: {}", localizationKey));
    return text->second;
}

std::string LocalizationManager::Localize(std::string_view localizationKey, const std::vector<std::string>& args) {
    const std::string& text = Localize(localizationKey);
    // The number of arguments is known only at run time, hence the dynamic store. With the
    // arguments "9" and "4", "{1} of {0}" gives "4 of 9", while a text that asks for "{2}" makes
    // vformat throw.
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& arg : args) store.push_back(arg);
    try {
        return fmt::vformat(text, store);
    } catch (const fmt::format_error& e) {
        throw LocalizationError(fmt::format("the text of \"{}\" in {} cannot take its arguments: {}", localizationKey,
                                            _language, e.what()));
    }
}

nlohmann::json StaticCodec<LocalizationTable>::get(const LocalizationTable& table) {
    nlohmann::json languages = nlohmann::json::array();
    for (const auto& [name, texts] : table) languages.push_back(name);
    return languages;
}

std::string StaticCodec<LocalizationTable>::set(LocalizationTable& table, const nlohmann::json& j) {
    // Anything but an empty array is refused and leaves the table alone. After emptying, the next
    // Read or Localize loads the resources again.
    if (j != nlohmann::json::array()) return "can only be emptied ([]): the table is read from the resources";
    table.clear();
    return {};
}

THARVOS_BEHAVIOUR(LocalizationManager) {
    type.static_field("Dictionary", &LocalizationManager::Dictionary)
        .static_field("_language", &LocalizationManager::_language);
}

}  // namespace tharvos
