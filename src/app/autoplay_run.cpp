/*
 * Plays the game by running host frames one at a time, with a bot installed as the host's input
 * hook and its log lines naming the current stage and map. After each frame it looks for two end
 * panels by name to learn whether the stage is over. While neither shows, play goes on; a panel
 * either ends the run with an exit code or, after a wait, has its button clicked so that play
 * continues.
 */
#include "app/autoplay_run.hpp"

#include <fmt/format.h>

#include "app/autoplay_bot.hpp"
#include "engine/engine.hpp"
#include "engine/host/host.hpp"
#include "engine/ui/button.hpp"
#include "game/frontend/menu_manager.hpp"

namespace tharvos {

namespace {

// How long the bot looks at an end panel before it chooses, in frames.
constexpr uint64_t kPanelFrames = 90;

bool shown(Engine& engine, const char* name) {
    const Object* object = engine.world().find_named(name);
    return object && object->live();
}

// Does nothing when the object is not found, is not live or has no Button.
void press(Engine& engine, const char* name) {
    const Object* object = engine.world().find_named(name);
    if (Button* button = object && object->live() ? object->get<Button>() : nullptr) button->click();
}

}  // namespace

int run_autoplay(Host& host, std::optional<uint64_t> frames, bool one_stage) {
    Engine& engine = host.engine();
    AutoplayBot bot(engine);
    // The hook holds a reference to the local bot, so it must be taken off the host again before
    // this function returns.
    host.set_input_hook([&bot](Input& input) { bot.write_into(input); });
    const auto where = [] { return fmt::format("stage {} of map {}", MenuManager::Checkstage, MenuManager::CheckMap); };
    engine.log().write(fmt::format("Autoplay: the bot plays {}", where()));
    uint64_t ran = 0, panel_frames = 0;
    int code = 0;
    bool ended = false;
    for (; (!frames || ran < *frames) && !engine.quitting(); ++ran) {
        host.run_frame();
        const bool complete = shown(engine, "Completepanel");
        const bool failed = shown(engine, "failpaenl");
        if (!complete && !failed) {
            panel_frames = 0;
            continue;
        }
        // A single stage ends on the first frame that shows a panel, without the wait. If both
        // panels show, complete wins.
        if (one_stage) {
            engine.log().write(fmt::format("Autoplay: {} {} after {} frames", where(), complete ? "complete" : "failed",
                                           ran + 1));
            code = complete ? 0 : 1;
            ended = true;
            break;
        }
        // The click comes on the 90th frame in a row with a panel. The count then restarts, so a
        // panel that stays up is clicked again 90 frames later.
        if (++panel_frames < kPanelFrames) continue;
        engine.log().write(fmt::format("Autoplay: {} {}", where(), complete ? "complete, on to the next" : "failed, again"));
        press(engine, complete ? "Completepanel/NextButton" : "failpaenl/RestartButton");
        panel_frames = 0;
    }
    if (one_stage && !ended) {
        engine.log().write(fmt::format("Autoplay: {} still being played after {} frames", where(), ran));
        code = 1;
    }
    host.set_input_hook({});
    return code;
}

}  // namespace tharvos
