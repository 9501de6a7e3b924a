#pragma once
// The local notification package: notifications of this app, scheduled on the device after a
// delay and shown with the app's own icon, whether or not the game still runs then.
//
//   notify::cancel_all(engine());
//   notify::schedule(engine(), std::chrono::hours(2), title, Content, Color{1, 0, 0, 1}, notify::SmallIcon::Bell);
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/color.hpp"

namespace tharvos {
class Engine;
}  // namespace tharvos

namespace tharvos::notify {

// The small icons the package ships.
enum class SmallIcon { Default, Bell };

// Schedules one notification after `delay` (on the device clock), with the app's icon as its
// large icon. Returns its id.
int32_t schedule(Engine& engine, std::chrono::seconds delay, std::string title, std::string message,
                 Color small_icon_colour, SmallIcon small_icon);
// Cancels every notification this app has scheduled and not yet shown.
void cancel_all(Engine& engine);

}  // namespace tharvos::notify
