#pragma once
#include <cstdint>
#include <string>

namespace tharvos {

class Host;

// What the page's address asks of the game, for the browser test and the web benchmarks
// (tests/web, bench/web_page.mjs); a player's plain address asks nothing.
//   ?map=M&stage=S   start stage S of map M (1 to 3, 1 to 100) instead of the menu, as --map
//                    and --stage do
//   ?autoplay=1      the game's bot plays the stages, as --autoplay does
//   ?seed=N          seeds the random streams with N (the enemies' number and places), as
//                    --seed does; the device clock stays the browser's
// A value that does not fit is left out, with one line in the log naming it.

// The seed of the run's random streams: the address's, else a fresh one. `complaint` gets the
// line for the log when the address's value does not fit (there is no log yet).
uint64_t page_seed(std::string& complaint);

// The scene to start with: the menu unless the address chooses a stage, which it then sets as
// the menu would.
std::string page_first_scene(Host& host);

// Hands the controls to the bot when the address asks for it. `host` must outlive the page (the
// web host lives as long as the page).
void apply_page_options(Host& host);

}  // namespace tharvos
