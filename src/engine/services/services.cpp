/*
 * Picks the headless services' clock: fixed when a time is given, otherwise the system's.
 */
#include "engine/services/services.hpp"

namespace tharvos {

HeadlessServices::HeadlessServices(std::optional<std::chrono::sys_seconds> fixed_clock, AdNetworks::Screen ad_screen)
    : ads_(ad_screen) {
    if (fixed_clock) clock_ = std::make_unique<FixedClock>(*fixed_clock);
    else clock_ = std::make_unique<SystemClock>();
}

}  // namespace tharvos
