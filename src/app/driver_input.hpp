#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace tharvos {

class Input;

// What the driver's key and input commands want the game to see. The commands run between
// frames; the host's input hook writes their changes at the start of the next frame, where
// every other source of input writes.
class DriverInput {
public:
    using Write = std::function<void(Input&)>;

    void queue(Write write) { pending_.push_back(std::move(write)); }

    // The input hook: applies and forgets what was queued since the last frame.
    void write_into(Input& input) {
        for (const Write& write : pending_) write(input);
        pending_.clear();
    }

    // A relaunch starts the process again: nothing written before it reaches the new one.
    void forget() { pending_.clear(); }

private:
    std::vector<Write> pending_;
};

}  // namespace tharvos
