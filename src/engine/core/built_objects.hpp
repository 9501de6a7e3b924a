#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.hpp"

namespace tharvos {

// Objects made but not yet in the world: no hook has run on them.
struct BuiltObjects {
    std::vector<std::unique_ptr<Object>> objects;  // creation order: parents before children
    std::vector<Object*> roots;
};

}  // namespace tharvos
