#pragma once
// The shipped game on a throwaway data folder: real scenes, fresh store, process-wide fields
// back at their start values.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "support/temp_game.hpp"

namespace tharvos::testing {

class MapGame {
public:
    explicit MapGame(uint64_t seed = 7) {
        Registry::global().reset_statics();
        EngineOptions options;
        options.assets_dir = THARVOS_ASSETS_DIR;
        options.data_dir = data_.path().string();
        options.seed = seed;
        options.echo_log = false;
        engine_ = std::make_unique<Engine>(options);
    }
    ~MapGame() {
        engine_.reset();
        Registry::global().reset_statics();
    }

    Engine& engine() { return *engine_; }
    std::string load(const std::string& scene) { return engine_->load_now(scene); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->step(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

private:
    TempDir data_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace tharvos::testing
