#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tharvos {

struct AssetsLocation {
    std::filesystem::path dir;  // empty when no assets were found
    std::string error;          // one line saying where it looked
};

// Where the game's assets are: the folder given with --assets, else next to the executable,
// never in the working directory. Next to the executable means, in this order:
//   <exe dir>/assets                    the build tree, where the build links the source assets
//   <exe dir>/THARVOS_INSTALLED_ASSETS  an installed game: ../share/tharvos/assets
AssetsLocation find_assets(const std::optional<std::string>& given, const std::filesystem::path& exe_dir);

// The folder holding the running executable; `argv0` only where the system does not say.
std::filesystem::path executable_dir(const char* argv0);

}  // namespace tharvos
