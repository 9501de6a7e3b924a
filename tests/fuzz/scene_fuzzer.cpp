// Scene files as the loader meets them, mutated: each input is one scene in a copy of the
// shipped assets, loaded by a fresh game on a fresh data folder. Every input must end as a
// loaded scene or as one error line; a crash, a leak or undefined behaviour is a finding.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSceneName = "FuzzedScene";

// A scratch folder for the whole run: the assets copy and the game's data folder.
struct Scratch {
    fs::path root;
    fs::path assets;
    fs::path data;
};

Scratch* scratch = nullptr;

void remove_scratch() {
    std::error_code error;
    if (scratch) fs::remove_all(scratch->root, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "tharvos-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s: cannot make a scratch folder: %s\n", pattern.c_str(), std::strerror(errno));
        std::exit(1);
    }
    scratch = new Scratch{pattern, fs::path(pattern) / "assets", fs::path(pattern) / "data"};
    std::atexit(remove_scratch);
    // Shared scene parts that a fuzzed scene may name come with the copy.
    fs::copy(THARVOS_ASSETS_DIR, scratch->assets, fs::copy_options::recursive);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(scratch->assets / "scenes" / (std::string(kSceneName) + ".json"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::error_code error;
    fs::remove_all(scratch->data, error);
    fs::create_directory(scratch->data);

    tharvos::Registry::global().reset_statics();
    tharvos::EngineOptions options;
    options.assets_dir = scratch->assets.string();
    options.data_dir = scratch->data.string();
    options.seed = 7;
    options.echo_log = false;
    tharvos::Engine engine(options);
    engine.load_now(kSceneName);
    return 0;
}
