// The driver commands around the ad networks: their settings, changed for the rest of the run.
#include <fmt/format.h>

#include "app/driver_command.hpp"
#include "engine/engine.hpp"

namespace tharvos {

namespace {

// "ads set partner fill_rate 0", "ads set video reachable false": one key of one network, with
// the checks config/ads.json gets. Loads already on their way keep their answers.
void ads_set(DriverContext& ctx, const CommandArgs& args) {
    AdSettings settings = ctx.engine.ads().settings();
    const nlohmann::json changes = {{std::string(args[0]), {{std::string(args[1]), read_value(args.tail(2))}}}};
    if (auto error = change_ad_settings(settings, changes); !error.empty()) bad_command(error);
    ctx.engine.ads().configure(std::move(settings));
}

}  // namespace

void add_ad_commands(std::vector<DriverCommand>& table) {
    table.insert(table.end(), {
        {"ads set", "NETWORK KEY VALUE", 3, DriverCommand::kRestOfLine, ads_set},
    });
}

}  // namespace tharvos
