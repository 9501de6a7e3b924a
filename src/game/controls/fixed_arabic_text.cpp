/*
 * Shapes Arabic-script text once at scene start and writes it to the Text on the same object,
 * doing nothing where there is none.
 */
#include "game/controls/fixed_arabic_text.hpp"

#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "platform/shaper/arabic_shaper.hpp"

namespace tharvos {

void FixGUITextCS::on_start() {
    if (Text* shown = object().get<Text>()) shown->set_text(shaper::shape(text, tashkeel, hinduNumbers));
}

void SetArabicTextExample::on_start() {
    // Both flags are false here, the opposite of the FixGUITextCS defaults, so the same text can
    // look different in the two.
    if (Text* shown = object().get<Text>())
        shown->set_text("This sentence (wrong display):\n" + text + "\n\nWill appear correctly as:\n" +
                        shaper::shape(text, false, false));
}

THARVOS_BEHAVIOUR(FixGUITextCS) {
    type.field("text", &FixGUITextCS::text)
        .field("tashkeel", &FixGUITextCS::tashkeel)
        .field("hinduNumbers", &FixGUITextCS::hinduNumbers);
}

THARVOS_BEHAVIOUR(SetArabicTextExample) { type.field("text", &SetArabicTextExample::text); }

}  // namespace tharvos
