/*
 * Reads the manifest's asset names into one set per kind and answers whether a name is among them.
 * load has read_manifest fill a local map and takes it over only if the whole text is valid, so
 * offers sees a complete manifest or an empty one.
 */
#include "engine/core/asset_catalog.hpp"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/read_stream.hpp"

namespace tharvos {

namespace {

struct KindEntry {
    std::string_view key;   // in the manifest
    std::string_view name;  // in errors
    AssetKind kind;
};
constexpr KindEntry kKinds[] = {
    {"sprites", "sprite", AssetKind::Sprite},
    {"fonts", "font", AssetKind::Font},
};

using Names = std::map<AssetKind, std::set<std::string, std::less<>>>;

// What is wrong with the manifest's text, or "".
std::string read_manifest(const std::string& text, Names& out) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    const auto manifest = nlohmann::json::parse(text, nullptr, false);
    if (manifest.is_discarded()) return "malformed JSON";
    if (!manifest.is_object()) return "must hold one JSON object";
    for (const auto& [key, list] : manifest.items()) {
        const KindEntry* entry = nullptr;
        for (const KindEntry& candidate : kKinds)
            if (candidate.key == key) entry = &candidate;
        // Refused rather than skipped, so a key misspelt as "sprite" is reported instead of
        // silently losing its names.
        if (!entry) return fmt::format("unknown key \"{}\"", key);
        if (!list.is_array()) return fmt::format("\"{}\" must be an array of names", key);
        for (const auto& name : list) {
            if (!name.is_string() || name.get_ref<const std::string&>().empty())
                return fmt::format("\"{}\" must hold names, not {}", key, name.dump());
            out[entry->kind].insert(name.get<std::string>());
        }
    }
    return {};
}

}  // namespace

std::string_view asset_kind_name(AssetKind kind) {
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind) return entry.name;
    return "asset";
}

std::string AssetCatalog::load(const std::string& assets_dir) {
    // Cleared before anything can fail, so names from an earlier load never outlive a failed one.
    names_.clear();
    source_ = (std::filesystem::path(assets_dir) / "manifest.json").string();
    std::ifstream in(source_, std::ios::binary);
    // A file that cannot be opened is no error: the catalog just stays empty.
    if (!in) return {};
    const std::string text = read_rest(in);
    Names names;
    if (auto error = read_manifest(text, names); !error.empty())
        return fmt::format("{}: {}; no sprite or font is offered", source_, error);
    names_ = std::move(names);
    return {};
}

bool AssetCatalog::offers(AssetKind kind, std::string_view name) const {
    const auto it = names_.find(kind);
    // The set's std::less<> comparator finds a string_view without building a std::string.
    return it != names_.end() && it->second.contains(name);
}

}  // namespace tharvos
