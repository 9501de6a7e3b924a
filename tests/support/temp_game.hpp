#pragma once
// A game on a throwaway data folder, and on the shipped assets or throwaway ones that a test
// writes scenes into.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.hpp"

namespace tharvos::testing {

// Table-driven tests name each case by its `what`, in test names and in failure messages.
template <class Case>
    requires requires(const Case& c) { c.what; }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tharvos-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        path_ = pattern;
    }
    // Tests take write permission away; give it back so everything can be removed.
    ~TempDir() {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::end(it); it.increment(error))
            if (it->is_directory()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TempGame {
public:
    // Without an assets folder the game reads the scenes the test writes with write_scene.
    explicit TempGame(std::string assets_dir = {}, uint64_t seed = 7) : seed_(seed) {
        assets_dir_ = assets_dir.empty() ? (dir_.path() / "assets").string() : std::move(assets_dir);
        std::filesystem::create_directories(dir_.path() / "assets" / "scenes");
    }

    // `name` may lead into a folder ("parts/canvas"), which is made.
    void write_scene(const std::string& name, const std::string& json) const {
        const auto file = dir_.path() / "assets" / "scenes" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    // Starts the engine on first use, so scenes can be written before.
    Engine& engine() {
        if (!engine_) {
            EngineOptions options;
            options.assets_dir = assets_dir_;
            options.data_dir = dir_.path().string();
            options.seed = seed_;
            options.echo_log = false;
            engine_ = std::make_unique<Engine>(options);
        }
        return *engine_;
    }

    std::string load(const std::string& scene) { return engine().load_now(scene); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine().step(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    const std::filesystem::path& dir() const { return dir_.path(); }

protected:
    void stop() { engine_.reset(); }

private:
    TempDir dir_;
    std::string assets_dir_;
    uint64_t seed_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace tharvos::testing
