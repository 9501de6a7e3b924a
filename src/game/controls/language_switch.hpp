#pragma once
#include <string>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// The language switch: reads the localization table and restores the stored language when
// its object is created, and makes the player's choice current and stores it. One sits on a
// live object of the menu and of every map scene.
class Example : public Behaviour {
public:
    static constexpr const char* kReviewAddress = "https://play.google.com/store/apps/details?id=com.tharvos.game";

    // Makes `localization` (a language name of the table) current and stores it; a text that
    // cannot show the new language keeps its old text, and the name is stored all the same.
    void SetLocalization(const std::string& localization);
    // Opens the game's store listing.
    void Review();

private:
    void on_create() override;
};

}  // namespace tharvos
