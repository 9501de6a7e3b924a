#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tharvos {

// The handlers of one event, each added and removed by its owner (a window registers while
// it is live).
template <class... Args>
class Handlers {
public:
    void add(const void* owner, std::function<void(Args...)> handler) {
        handlers_.emplace_back(owner, std::move(handler));
    }
    void remove(const void* owner) {
        std::erase_if(handlers_, [owner](const auto& entry) { return entry.first == owner; });
    }
    // Calls those there when the event happens, in the order they were added, even if one of
    // them adds or removes handlers.
    void operator()(Args... args) const {
        const auto called = handlers_;
        for (const auto& [owner, handler] : called) handler(args...);
    }

private:
    std::vector<std::pair<const void*, std::function<void(Args...)>>> handlers_;
};

}  // namespace tharvos
