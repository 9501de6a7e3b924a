/*
 * Tests folders for a scenes subfolder and returns either the one that passes or an error text.
 */
#include "app/assets_location.hpp"

#include <array>
#include <system_error>

#include <fmt/format.h>

namespace tharvos {

namespace fs = std::filesystem;

namespace {

bool holds_scenes(const fs::path& dir) {
    std::error_code error;
    // With the error code passed, a missing folder gives false instead of throwing.
    return fs::is_directory(dir / "scenes", error);
}

}  // namespace

AssetsLocation find_assets(const std::optional<std::string>& given, const fs::path& exe_dir) {
    // A bad --assets folder is an error, without falling back to the candidates.
    if (given) {
        if (holds_scenes(*given)) return {*given, {}};
        return {{}, fmt::format("--assets {}: no scenes folder in it", *given)};
    }
    const std::array<fs::path, 2> candidates{exe_dir / "assets", exe_dir / THARVOS_INSTALLED_ASSETS};
    // From /usr/bin, /usr/bin/../share/tharvos/assets is returned as /usr/share/tharvos/assets.
    for (const fs::path& dir : candidates)
        if (holds_scenes(dir)) return {dir.lexically_normal(), {}};
    return {{}, fmt::format("no assets next to the executable (looked in {} and {}); name them with --assets DIR",
                            candidates[0].lexically_normal().string(), candidates[1].lexically_normal().string())};
}

fs::path executable_dir(const char* argv0) {
    std::error_code error;
    // The link names the real binary, even when started through a symlink.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return fs::absolute(argv0, error).parent_path();
}

}  // namespace tharvos
