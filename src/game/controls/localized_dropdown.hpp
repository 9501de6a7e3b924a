#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// Gives the options of the object's drop-down list the texts of their keys in the current
// language, and follows every change of language. Lists are never shaped.
class LocalizedDropdown : public Behaviour {
public:
    std::vector<std::string> LocalizationKeys;  // option 0, 1, 2, ... in this order

    // The options again; a failed lookup keeps what was shown and says why in the log.
    void Localize();
    // The same, throwing the lookup's error (the language change handler).
    void refresh();

private:
    void on_start() override;
    void on_destroy() override;
};

}  // namespace tharvos
