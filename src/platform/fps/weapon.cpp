#include "platform/fps/weapon.hpp"

#include "engine/core/registry.hpp"

namespace tharvos::fps {

THARVOS_BEHAVIOUR(fps::Weapon) {
    type.field("carried", &fps::Weapon::carried).field("damage", &fps::Weapon::damage).field("range", &fps::Weapon::range);
}

}  // namespace tharvos::fps
