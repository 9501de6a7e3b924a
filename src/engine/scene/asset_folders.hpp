#pragma once
// An assets folder and the folders it falls back to. A folder that holds a file named
// "base_folder" reads whatever it lacks from the folder named on that file's first line
// (relative to the folder), which may fall back in turn. A test folder so holds only what
// differs from the shipped assets.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tharvos {

inline constexpr const char* kBaseFolderFile = "base_folder";

struct AssetFolders {
    std::vector<std::string> chain;  // the folder first, then its bases in order
};

// Reads the chain from `root`. A broken chain (a base that is not a folder, a loop) returns
// the one-line error; a folder without a base file is a chain of one.
std::string read_asset_folders(const std::string& root, AssetFolders& out);

// The first file at `relative` along the chain, passing over the file `except` (so a file
// that includes its own name gets the base's), or "" when no folder has one.
std::string find_asset(const AssetFolders& folders, std::string_view relative, const std::string& except = {});

// The file at `relative` along the chain, or where the top folder would hold it (for the error
// line of whoever opens it).
std::string asset_path(const AssetFolders& folders, std::string_view relative);

// The two look-ups above, each question answered from the file system once: a menu includes
// one small part hundreds of times, and every include would otherwise walk the folders again
// and ask again which file each path names. For one reading of files that do not change
// meanwhile (one scene being read).
class AssetLookup {
public:
    explicit AssetLookup(const AssetFolders& folders) : folders_(folders) {}

    const AssetFolders& folders() const { return folders_; }
    const std::string& find(const std::string& relative, const std::string& except = {});
    // Whether two paths name the same file.
    bool same_file(const std::string& a, const std::string& b);

private:
    // A file's device and its number there; none where no file is.
    using FileId = std::pair<std::uintmax_t, std::uintmax_t>;
    using Question = std::pair<std::string, std::string>;
    const std::optional<FileId>& identity(const std::string& path);

    const AssetFolders& folders_;
    std::map<Question, std::string> found_;
    std::map<std::string, std::optional<FileId>> identities_;
};

}  // namespace tharvos
