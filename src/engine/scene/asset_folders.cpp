/*
 * Finds asset files along a chain of folders in which an earlier folder hides what later ones
 * hold. read_asset_folders builds the chain by following the base files; AssetLookup then walks it
 * from front to back and remembers both the answers and which file each path names. find_asset and
 * asset_path do a single look-up with a fresh AssetLookup, so they remember nothing between calls.
 */
#include "engine/scene/asset_folders.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <fmt/format.h>

namespace tharvos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxChain = 8;

// Taking off \r as well lets a base file with Windows line ends name its folder. A line of blanks
// only gives an empty string.
std::string trimmed(std::string line) {
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string{} : line.substr(first, last - first + 1);
}

}  // namespace

std::string read_asset_folders(const std::string& root, AssetFolders& out) {
    // The chain is built in place, so after an error it still holds the folders found up to then.
    out.chain = {root};
    while (true) {
        const fs::path base_file = fs::path(out.chain.back()) / kBaseFolderFile;
        std::error_code ec;
        if (!fs::exists(base_file, ec)) return {};
        std::ifstream in(base_file);
        std::string line;
        std::getline(in, line);
        line = trimmed(line);
        if (line.empty()) return fmt::format("{}: names no folder on its first line", base_file.string());
        // Relative to the folder that names it, not to the root: "../b" in tests/a gives tests/b.
        // An absolute path on the line replaces the folder altogether.
        const std::string base = (fs::path(out.chain.back()) / line).lexically_normal().string();
        if (!fs::is_directory(base, ec))
            return fmt::format("{}: names \"{}\", which is not a folder", base_file.string(), line);
        // Compares the folders themselves rather than their spelling, so a loop through a symbolic
        // link is found too.
        if (std::ranges::any_of(out.chain, [&](const std::string& f) { return fs::equivalent(f, base, ec); }))
            return fmt::format("{}: names \"{}\", which falls back to this folder again", base_file.string(), line);
        // Tested before adding, so a chain of exactly kMaxChain folders is still accepted.
        if (out.chain.size() == kMaxChain)
            return fmt::format("{}: more than {} folders fall back one to another", base_file.string(), kMaxChain);
        out.chain.push_back(base);
    }
}

std::string find_asset(const AssetFolders& folders, std::string_view relative, const std::string& except) {
    AssetLookup lookup(folders);
    // find returns a reference into lookup, which ends here; the by-value return type copies it
    // out in time.
    return lookup.find(std::string(relative), except);
}

std::string asset_path(const AssetFolders& folders, std::string_view relative) {
    std::string found = find_asset(folders, relative);
    if (found.empty() && !folders.chain.empty())
        found = (fs::path(folders.chain.front()) / relative).lexically_normal().string();
    return found;
}

const std::string& AssetLookup::find(const std::string& relative, const std::string& except) {
    // try_emplace adds an empty answer and sets asked to true only for a new question. A miss is
    // thus remembered as "" and not searched for again. Map entries don't move, so the returned
    // reference outlasts later look-ups.
    auto [it, asked] = found_.try_emplace({relative, except});
    if (!asked) return it->second;
    for (const std::string& folder : folders_.chain) {
        std::string candidate = (fs::path(folder) / relative).lexically_normal().string();
        if (!identity(candidate)) continue;
        if (!except.empty() && same_file(candidate, except)) continue;
        it->second = std::move(candidate);
        break;
    }
    return it->second;
}

bool AssetLookup::same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const auto& first = identity(a);
    // Two missing files are the same only when their paths are spelled alike.
    return first && first == identity(b);
}

const std::optional<AssetLookup::FileId>& AssetLookup::identity(const std::string& path) {
    auto [it, asked] = identities_.try_emplace(path);
    // stat follows symbolic links, so a link and its target share one identity. When it fails the
    // entry stays empty, and that too is remembered.
    if (struct stat status; asked && stat(path.c_str(), &status) == 0) it->second = FileId{status.st_dev, status.st_ino};
    return it->second;
}

}  // namespace tharvos
