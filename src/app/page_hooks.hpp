#pragma once
#include <string>

namespace tharvos {

class Host;

// What the page's address asks of the game, and the page's read-only window onto it; used by
// the browser test and the web benchmarks (tests/web, bench/web_page.mjs), harmless to a player.
//   ?map=M&stage=S   start stage S of map M (1 to 3, 1 to 100) instead of the menu, as --map
//                    and --stage do
//   ?autoplay=1      the game's bot plays the stages, as --autoplay does
// In the page, `tharvos.state()` gives the QA driver's state document (docs/driver.md).
// A value that does not fit is left out, with one line in the log naming it.

// The scene to start with: the menu unless the address chooses a stage, which it then sets as
// the menu would.
std::string page_first_scene(Host& host);

// Defines `tharvos.state()` in the page and, when asked for, hands the controls to the bot.
// `host` must outlive the page (the web host lives as long as the page).
void install_page_hooks(Host& host);

}  // namespace tharvos
