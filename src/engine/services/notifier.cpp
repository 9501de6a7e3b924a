#include "engine/services/notifier.hpp"

#include <algorithm>

namespace tharvos {

int32_t Notifier::schedule(LocalNotification notification, TimePoint due) {
    const int32_t id = next_id_++;
    // Kept by due time; one due at the same moment as another comes after it.
    const auto at = std::upper_bound(pending_.begin(), pending_.end(), due,
                                     [](TimePoint t, const Pending& p) { return t < p.due; });
    pending_.insert(at, Pending{id, std::move(notification), due});
    ++scheduled_;
    return id;
}

void Notifier::cancel_all(TimePoint now) {
    deliver_due(now);
    cancelled_ += pending_.size();
    pending_.clear();
}

void Notifier::deliver_due(TimePoint now) {
    const auto end = std::find_if(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now; });
    if (end == pending_.begin()) return;
    // Taken out first: showing one may schedule or cancel others.
    std::vector<Pending> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
    pending_.erase(pending_.begin(), end);
    for (const Pending& p : due) {
        ++shown_;
        show_on_device(p.notification);
    }
}

}  // namespace tharvos
