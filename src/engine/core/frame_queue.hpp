#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace tharvos {

// Work handed in from outside a frame, from any thread (a network callback, a notification
// being shown), run on the frame thread at one fixed point of the next frame.
class FrameQueue {
public:
    void post(std::function<void()> work) {
        const std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
    }

    // Runs what was posted before this call, in posting order. Work posted meanwhile (also by
    // the work itself) waits for the next frame.
    void run() {
        {
            const std::lock_guard lock(mutex_);
            running_.swap(posted_);
        }
        for (auto& work : running_) work();
        running_.clear();  // keeps its capacity: a steady frame allocates nothing here
    }

    void clear() {
        const std::lock_guard lock(mutex_);
        posted_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;   // guarded by mutex_
    std::vector<std::function<void()>> running_;  // frame thread only
};

}  // namespace tharvos
