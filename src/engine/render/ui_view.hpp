#pragma once
// The UI as the renderer draws it this frame: coloured boxes and texts in drawing order, in
// screen pixels, gathered from the live objects with the same boxes and order the hit tests
// use (engine/ui/ui_events.hpp). Plain data, so tests can check where things land.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/text.hpp"

namespace tharvos {

class Button;
class Engine;

// How a sprite is drawn: there are no picture files, so each sprite the manifest names is a
// shape the UI shader draws.
enum class SpriteStyle : uint8_t { Plain, Button, Panel, Round, Star, Cross, Coin, Lock, Pause };

SpriteStyle sprite_style(std::string_view sprite_name);

struct ScreenBox {
    Vec2 min;
    Vec2 max;
    bool operator==(const ScreenBox&) const = default;
};

struct UiItem {
    enum class Kind : uint8_t { Box, Label };
    Kind kind = Kind::Box;
    ScreenBox box;
    ScreenBox clip;  // what a scroll view above it lets show; the whole screen otherwise
    Color color;
    float fill = 1.0f;  // boxes: the part shown, from the left
    SpriteStyle style = SpriteStyle::Plain;
    const Text* text = nullptr;  // labels
    float pixel_size = 0.0f;     // labels: the font size in screen pixels
    bool operator==(const UiItem&) const = default;
};

// Where the mouse is, for the buttons' hover and pressed looks.
struct PointerLook {
    const Button* hovered = nullptr;
    bool pressed = false;
};

// The texts drawn that no scene object holds (the ad cards'), kept from frame to frame so each
// keeps its picture while it says the same.
class UiLabels {
public:
    void restart() { used_ = 0; }
    Text& next(const std::string& says, float font_size, TextAlign align);

private:
    std::deque<Text> texts_;
    std::size_t used_ = 0;
};

// Fills `out` in drawing order: roots in creation order, kept roots after the others, each
// object before its children; then the on-top subtrees (UiOnTop) in the same order, over all
// of it; then the ad cards (engine/ui/ad_cards.hpp) over everything.
void gather_ui(Engine& engine, const PointerLook& pointer, std::vector<UiItem>& out, UiLabels& labels);

}  // namespace tharvos
