#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/asset_catalog.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "engine/core/field_codec.hpp"

namespace tharvos {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<std::string_view, TextAlign> kNames[] = {
        {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
};
template <>
struct EnumNames<TextVAlign> {
    static constexpr std::pair<std::string_view, TextVAlign> kNames[] = {
        {"top", TextVAlign::Top}, {"middle", TextVAlign::Middle}, {"bottom", TextVAlign::Bottom}};
};

// A line or block of UI text in its box. The game sets what it says; the text as displayed
// follows (shaped, once a shaper is set: Arabic letters joined, right-to-left runs turned).
// Every change to what is drawn bumps `revision`, so a renderer redraws only the texts that
// changed; setting a value it already has changes nothing.
class Text : public Behaviour {
public:
    // Turns the text as set into the text as displayed. None: displayed as set.
    using Shaper = std::string (*)(std::string_view);
    static inline Shaper shaper = nullptr;

    const std::string& text() const { return text_; }
    const std::string& displayed() const { return displayed_; }
    uint64_t revision() const { return revision_; }

    void set_text(const std::string& text);

    const Color& color() const { return color_; }
    float font_size() const { return font_size_; }
    const FontRef& font() const { return font_; }  // empty: the default font
    TextAlign align() const { return align_; }
    TextVAlign valign() const { return valign_; }

    void set_color(Color color) { change(color_, color); }
    void set_font_size(float size) { change(font_size_, size); }
    void set_font(const FontRef& font) { change(font_, font); }
    void set_align(TextAlign align) { change(align_, align); }
    void set_valign(TextVAlign valign) { change(valign_, valign); }

private:
    template <class V>
    void change(V& field, const V& value) {
        if (field == value) return;
        field = value;
        ++revision_;
    }

    std::string text_;
    std::string displayed_;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float font_size_ = 32.0f;
    FontRef font_;
    TextAlign align_ = TextAlign::Center;
    TextVAlign valign_ = TextVAlign::Middle;
    uint64_t revision_ = 0;
};

}  // namespace tharvos
