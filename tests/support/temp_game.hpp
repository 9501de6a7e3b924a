#pragma once
// A game on a throwaway assets and data folder, for tests that need scenes of their own.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

namespace tharvos::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tharvos-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TempGame {
public:
    TempGame() { std::filesystem::create_directories(dir_.path() / "assets" / "scenes"); }

    void write_scene(const std::string& name, const std::string& json) const {
        std::ofstream(dir_.path() / "assets" / "scenes" / (name + ".json")) << json;
    }

    // Starts the engine (once) on the folder; scenes are loaded by the test.
    Engine& engine() {
        if (!engine_) {
            EngineOptions options;
            options.assets_dir = (dir_.path() / "assets").string();
            options.data_dir = dir_.path().string();
            options.seed = 7;
            options.echo_log = false;
            engine_ = std::make_unique<Engine>(options);
        }
        return *engine_;
    }

    void frames(int count, double step = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine().step(step);
    }

    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace tharvos::testing
