/*
 * Each time the object is enabled a numbered wait starts, and only the newest wait may hide it.
 */
#include "game/controls/auto_hide.hpp"

#include "engine/core/registry.hpp"

namespace tharvos {

void AutoHide::on_enable() { start(hide_later(++showing_)); }

Routine AutoHide::hide_later(uint64_t showing) {
    co_await wait_unscaled(seconds);
    if (showing == showing_) object().hide();
}

THARVOS_BEHAVIOUR(AutoHide) { type.field("seconds", &AutoHide::seconds); }

}  // namespace tharvos
