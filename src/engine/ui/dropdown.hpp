#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace tharvos {

class Text;

// A UI drop-down list: its options, the selected one, and the text that shows the selected
// option while the list is closed (its caption).
class Dropdown : public Behaviour {
public:
    std::vector<std::string> options;
    int32_t value = 0;  // the selected option's index
    Text* caption = nullptr;
};

}  // namespace tharvos
