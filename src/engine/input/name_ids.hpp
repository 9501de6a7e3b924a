#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tharvos {

// Names turned into small dense ids, so per-frame code indexes vectors instead of hashing
// strings. Looking a name up never inserts it; only `intern` grows the table.
class NameIds {
public:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

    uint32_t find(std::string_view name) const {
        const auto it = ids_.find(name);
        return it == ids_.end() ? kNone : it->second;
    }
    // A new name gets the next id, size() before the call.
    uint32_t intern(std::string_view name) {
        const uint32_t id = find(name);
        return id != kNone ? id : ids_.emplace(std::string(name), static_cast<uint32_t>(ids_.size())).first->second;
    }
    std::size_t size() const { return ids_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
};

}  // namespace tharvos
