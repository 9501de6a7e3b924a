#include "platform/notify/desktop_notifier.hpp"

#include <libnotify/notify.h>

namespace tharvos::notify {

DesktopNotifier::DesktopNotifier(std::string app_name) : started_(notify_init(app_name.c_str())) {}

DesktopNotifier::~DesktopNotifier() {
    if (started_) notify_uninit();
}

void DesktopNotifier::show_on_device(const LocalNotification& notification) {
    if (!started_) return;
    NotifyNotification* shown =
        notify_notification_new(notification.title.c_str(), notification.text.c_str(), notification.large_icon.c_str());
    GError* error = nullptr;
    // False, with an error, where no service answers: the reminder is lost, nothing more.
    if (notify_notification_show(shown, &error)) ++delivered_;
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(shown));
}

}  // namespace tharvos::notify
