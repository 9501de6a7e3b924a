#pragma once
#include <string>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// Shows the text of its key in the current language on the object's UI text, and follows
// every change of language. Arabic, Urdu and Persian texts go through the Arabic text shaper,
// since the renderer draws left to right and joins no letters.
class LocalizedText : public Behaviour {
public:
    std::string LocalizationKey;
    bool tashkeel = true;      // keep the Arabic diacritics
    bool hinduNumbers = true;  // write digits as Eastern Arabic digits

    // Shows the key's text again; a failed lookup keeps what was shown and says why in the log.
    void Localize();
    // The same, throwing the lookup's error: the language change handler, whose failure stops
    // the change from reaching the texts after it.
    void refresh();

private:
    // The first refresh; only when it works does the text follow later changes.
    void on_start() override;
    void on_destroy() override;
};

}  // namespace tharvos
