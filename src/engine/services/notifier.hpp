#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.hpp"

namespace tharvos {

// A local notification of this app: its texts and icons, as the device shows them.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string small_icon;  // the icon's name in the notification package ("bell")
    Color small_icon_colour;
    std::string large_icon;  // the app's own icon
};

// Local notifications of this app, scheduled on the device. Every form keeps what was scheduled,
// cancelled and shown, so the QA driver can read it back; the device clock says when one is due.
// The device shows a notification whether or not the game still runs, so scheduled ones survive
// a relaunch.
class Notifier {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    struct Pending {
        int32_t id;
        LocalNotification notification;
        TimePoint due;
    };

    virtual ~Notifier() = default;

    // Returns the notification's id, new for each.
    int32_t schedule(LocalNotification notification, TimePoint due);
    // Withdraws every pending notification. What has come due by `now` was shown already.
    void cancel_all(TimePoint now);
    // Shows, in the order they fall due, the pending notifications whose time has come.
    void deliver_due(TimePoint now);

    const std::vector<Pending>& pending() const { return pending_; }  // by due time
    uint64_t scheduled() const { return scheduled_; }
    uint64_t cancelled() const { return cancelled_; }  // notifications withdrawn before they were shown
    uint64_t shown() const { return shown_; }

protected:
    virtual void show_on_device(const LocalNotification& notification) = 0;

private:
    std::vector<Pending> pending_;
    int32_t next_id_ = 1;
    uint64_t scheduled_ = 0;
    uint64_t cancelled_ = 0;
    uint64_t shown_ = 0;
};

// Headless: nothing to show them on, so they are only recorded.
class RecordingNotifier final : public Notifier {
protected:
    void show_on_device(const LocalNotification&) override {}
};

}  // namespace tharvos
