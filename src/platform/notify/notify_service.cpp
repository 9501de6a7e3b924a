#include "platform/notify/notify_service.hpp"

#include <libnotify/notify.h>

#include <string>

namespace tharvos::notify {

namespace {

class LibnotifyService final : public NotifyService {
public:
    explicit LibnotifyService(const std::string& app_name) : started_(notify_init(app_name.c_str())) {}
    ~LibnotifyService() override {
        if (started_) notify_uninit();
    }
    LibnotifyService(const LibnotifyService&) = delete;
    LibnotifyService& operator=(const LibnotifyService&) = delete;

    bool show(const LocalNotification& notification) override {
        if (!started_) return false;
        NotifyNotification* shown = notify_notification_new(notification.title.c_str(), notification.text.c_str(),
                                                             notification.large_icon.c_str());
        GError* error = nullptr;
        // False, with an error, where no service answers: the reminder is lost, nothing more.
        const bool taken = notify_notification_show(shown, &error);
        if (error) g_error_free(error);
        g_object_unref(G_OBJECT(shown));
        return taken;
    }

private:
    bool started_;
};

}  // namespace

}  // namespace tharvos::notify

// The notify module's entry (desktop_notifier.cpp opens the module and calls it).
extern "C" tharvos::notify::NotifyService* tharvos_open_notify_service(const char* app_name) {
    return new tharvos::notify::LibnotifyService(app_name);
}
