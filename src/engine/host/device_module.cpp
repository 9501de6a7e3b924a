#include "engine/host/device_module.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace tharvos {

namespace fs = std::filesystem;

void* device_module_entry(std::string_view name, const char* entry, std::string& error) {
    const std::string file = fmt::format("libtharvos_{}.so", name);
    std::error_code unknown;
    const fs::path exe_dir = fs::read_symlink("/proc/self/exe", unknown).parent_path();
    // In the build tree the modules sit beside the executable; installed, in their own folder.
    void* module = nullptr;
    for (const fs::path& dir : {exe_dir, exe_dir / THARVOS_INSTALLED_MODULES}) {
        const fs::path path = dir / file;
        if (!fs::exists(path, unknown)) continue;
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            error = dlerror();  // it names the file
            return nullptr;
        }
        break;
    }
    if (!module) {
        error = fmt::format("{}: not next to the executable, nor in {}", file,
                            (exe_dir / THARVOS_INSTALLED_MODULES).lexically_normal().string());
        return nullptr;
    }
    // Never closed: what it made lives until the process ends.
    void* found = dlsym(module, entry);
    if (!found) error = fmt::format("{}: no {} in it", file, entry);
    return found;
}

}  // namespace tharvos
