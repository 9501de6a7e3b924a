#pragma once
#include <memory>
#include <string>

#include "engine/services/notifier.hpp"

namespace tharvos::notify {

class NotifyService;

// The desktop form of the device's notifications: when one falls due while the game still runs
// (in the background, as a rule), it goes to the desktop's notification service through
// libnotify. Where no such service runs, nothing is shown and nothing else happens; the record
// is kept all the same. The desktop host makes one when its window opens (app/main.cpp); libnotify
// (in the notify module, notify_service.hpp) is loaded only when the first notification is due.
class DesktopNotifier final : public Notifier {
public:
    explicit DesktopNotifier(std::string app_name);
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // How many the service took; fewer than shown() where it refused some or does not run.
    int delivered() const { return delivered_; }

protected:
    void show_on_device(const LocalNotification& notification) override;

private:
    std::string app_name_;
    std::unique_ptr<NotifyService> service_;
    bool opened_ = false;  // the service was looked for, found or not
    int delivered_ = 0;
};

}  // namespace tharvos::notify
