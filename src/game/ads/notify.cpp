#include "game/ads/notify.hpp"

#include "engine/core/registry.hpp"
#include "platform/notify/local_notifications.hpp"

namespace tharvos::reminder {

// Every transition first withdraws what is pending, so a return cancels the reminder and a new
// background never stacks a second one.
void notify::on_background() {
    tharvos::notify::cancel_all(engine());
    tharvos::notify::schedule(engine(), kDelay, title, Content, kSmallIconColour, tharvos::notify::SmallIcon::Bell);
}

void notify::on_return() { tharvos::notify::cancel_all(engine()); }

THARVOS_BEHAVIOUR(notify) {
    type.field("title", &notify::title).field("Content", &notify::Content);
}

THARVOS_BEHAVIOUR(notificctionnew) {}

}  // namespace tharvos::reminder
