#include "platform/notify/desktop_notifier.hpp"

#include <utility>

#include "engine/host/device_module.hpp"
#include "platform/notify/notify_service.hpp"

// The notify module's one entry (notify_service.cpp): defined where a program links the service
// in, null where it opens the module.
extern "C" tharvos::notify::NotifyService* tharvos_open_notify_service(const char* app_name) __attribute__((weak));

namespace tharvos::notify {

DesktopNotifier::DesktopNotifier(std::string app_name) : app_name_(std::move(app_name)) {}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::show_on_device(const LocalNotification& notification) {
    if (!std::exchange(opened_, true)) {
        std::string ignored;  // no module: nothing is shown, as with no service
        auto* open = device_entry(&tharvos_open_notify_service, "notify", "tharvos_open_notify_service", ignored);
        if (open) service_.reset(open(app_name_.c_str()));
    }
    if (service_ && service_->show(notification)) ++delivered_;
}

}  // namespace tharvos::notify
