#include "platform/notify/local_notifications.hpp"

#include <algorithm>
#include <array>

#include "engine/engine.hpp"

namespace tharvos::notify {

namespace {

// The small icons by SmallIcon, as the device knows them.
constexpr std::array<const char*, 2> kSmallIconNames{"default", "bell"};
// The app's own icon, the large icon of each notification.
constexpr const char* kAppIcon = "tharvos";

}  // namespace

int32_t schedule(Engine& engine, std::chrono::seconds delay, std::string title, std::string message,
                 Color small_icon_colour, SmallIcon small_icon) {
    LocalNotification notification{std::move(title), std::move(message),
                                   kSmallIconNames[static_cast<std::size_t>(small_icon)], small_icon_colour, kAppIcon};
    // No later than the clock can reach, however long the delay: the sum cannot overflow.
    const auto now = engine.clock().now();
    const auto room = Clock::kLatest - std::chrono::floor<std::chrono::seconds>(now);
    return engine.notifications().schedule(std::move(notification),
                                           now + std::clamp(delay, std::chrono::seconds(0), room));
}

void cancel_all(Engine& engine) { engine.notifications().cancel_all(engine.clock().now()); }

}  // namespace tharvos::notify
