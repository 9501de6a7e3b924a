#pragma once
#include <string>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// An Arabic-script text typed into the scene, shown shaped on the object's UI text when the
// scene starts and never reshaped, whatever the language.
class FixGUITextCS : public Behaviour {
public:
    std::string text;
    bool tashkeel = true;      // keep the Arabic diacritics
    bool hinduNumbers = true;  // write digits as Eastern Arabic digits

private:
    void on_start() override;
};

// Shows a text as typed and then shaped, one under the other, for whoever checks the shaper
// on a device.
class SetArabicTextExample : public Behaviour {
public:
    std::string text;

private:
    void on_start() override;
};

}  // namespace tharvos
