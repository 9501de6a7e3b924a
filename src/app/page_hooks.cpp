/*
 * Turns the query string of the page's address into start settings. Each parameter goes from
 * JavaScript into C++ text, is parsed strictly and checked against a range, and comes back as an
 * empty optional both when it is absent and when it is refused. page_seed returns a refusal as
 * text because it has no engine to log to, while the other two functions write it to the engine's
 * log.
 */
#include "app/page_hooks.hpp"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <emscripten.h>
#include <fmt/format.h>

#include "app/autoplay_bot.hpp"
#include "engine/engine.hpp"
#include "engine/host/host.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/state/stage_choice.hpp"

namespace {

// Kept at file scope because the input hook set in apply_page_options goes on using the bot after
// that function has returned.
std::unique_ptr<tharvos::AutoplayBot> page_bot;

// The text of the query parameter `name`, or null when the address has none.
EM_JS(char*, query_parameter, (const char* name), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  return value === null ? 0 : allocateUTF8(value);
});

// The whole number from `first` to `last` that the parameter `name` holds; none when it is
// absent, and none with `complaint` set to a line for the log when it holds anything else.
template <class Number>
std::optional<Number> query_number(const char* name, Number first, Number last, std::string& complaint) {
    char* raw = query_parameter(name);
    if (!raw) return std::nullopt;
    const std::string text(raw);
    // allocateUTF8 took the buffer from the C heap, so it is released with free once the text is
    // copied.
    free(raw);
    Number value = 0;
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" reads as 12 with ptr
    // short of the end and is refused. An empty value, a leading "+" and, for an unsigned Number,
    // a leading "-" set ec.
    if (read.ec != std::errc{} || read.ptr != end || value < first || value > last) {
        complaint = fmt::format("page address: {}={}: expected a whole number from {} to {}; left out", name, text,
                                first, last);
        return std::nullopt;
    }
    return value;
}

std::optional<int32_t> query_number(tharvos::Engine& engine, const char* name, int32_t first, int32_t last) {
    std::string complaint;
    const auto value = query_number(name, first, last, complaint);
    if (!complaint.empty()) engine.log().write(complaint);
    return value;
}

}  // namespace

namespace tharvos {

uint64_t page_seed(std::string& complaint) {
    const auto asked = query_number<uint64_t>("seed", 0, std::numeric_limits<uint64_t>::max(), complaint);
    return asked ? *asked : std::random_device{}();
}

std::string page_first_scene(Host& host) {
    Engine& engine = host.engine();
    const auto map = query_number(engine, "map", 1, 3);
    const auto stage = query_number(engine, "stage", 1, 100);
    // Both are needed: "?map=2" alone still opens the menu. Both are read before this test, so
    // each bad value gets its own log line.
    if (!map || !stage) return engine.options().menu_scene;
    MenuManager::CheckMap = *map;
    MenuManager::Checkstage = *stage;
    return std::string(stage_choice::map_scene(*map));
}

void apply_page_options(Host& host) {
    if (query_number(host.engine(), "autoplay", 0, 1).value_or(0) != 1) return;
    page_bot = std::make_unique<AutoplayBot>(host.engine());
    host.engine().log().write("Autoplay: the bot plays from the page's address (?autoplay=1)");
    host.set_input_hook([](Input& input) { page_bot->write_into(input); });
}

}  // namespace tharvos
