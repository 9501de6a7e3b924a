#include "engine/ui/dropdown.hpp"

#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"

namespace tharvos {

THARVOS_BEHAVIOUR(Dropdown) {
    type.field("options", &Dropdown::options).field("value", &Dropdown::value).field("caption", &Dropdown::caption);
}

}  // namespace tharvos
