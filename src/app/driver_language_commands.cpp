// The driver commands around the localization table: a key's text in the current language,
// for tests and for translators checking their words in play.
#include <nlohmann/json.hpp>

#include "app/driver_command.hpp"
#include "app/state_snapshot.hpp"
#include "engine/engine.hpp"
#include "game/controls/localization_manager.hpp"

namespace tharvos {

namespace {

// "localize KEY": {"localize": KEY, "text": ...}, or {"localize": KEY, "error": ...} with the
// lookup's message. The text is the table's, before any shaping.
void localize(DriverContext& ctx, const CommandArgs& args) {
    const std::string key(args.tail(0));
    nlohmann::json answer = {{"localize", key}};
    LocalizationManager::use_assets(ctx.engine.options().assets_dir);
    try {
        answer["text"] = LocalizationManager::Localize(key);
    } catch (const LocalizationError& e) {
        answer["error"] = e.what();
    }
    ctx.out << print_json(answer, ctx.engine.log()) << '\n';
}

}  // namespace

void add_language_commands(std::vector<DriverCommand>& table) {
    table.insert(table.end(), {
        {"localize", "KEY", 1, DriverCommand::kRestOfLine, localize},
    });
}

}  // namespace tharvos
