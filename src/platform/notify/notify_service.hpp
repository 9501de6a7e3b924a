#pragma once
#include "engine/services/notifier.hpp"

namespace tharvos::notify {

// The desktop's notification service, through libnotify: the notify module's code
// (libtharvos_notify.so), which DesktopNotifier opens when it first has one to show.
class NotifyService {
public:
    virtual ~NotifyService() = default;
    // Whether the service took it; false where none answers.
    virtual bool show(const LocalNotification& notification) = 0;
};

}  // namespace tharvos::notify
