#pragma once
#include <cstdint>
#include <optional>

namespace tharvos {

class Host;

// `tharvos --autoplay`: the bot plays until `frames` have run (none: until the game quits).
// After a stage it goes on to the next one, after a death it restarts. With `one_stage` (a
// stage started directly with --map and --stage) the run ends with that stage instead: exit 0
// when it is complete, 1 when it failed or is still being played when the frames run out.
// Either way the log says how it ended and after how many frames.
int run_autoplay(Host& host, std::optional<uint64_t> frames, bool one_stage);

}  // namespace tharvos
