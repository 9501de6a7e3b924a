/*
 * Turns texts into textures of white lettering, cached by the address of the Text. A request
 * compares the shown string, pixel size, wrap width and alignment with what its entry stands for,
 * and renders only on a difference. The surface then waits in the entry until picture() uploads
 * it, cropped to its ink. Rendering goes through SDL alone, while uploading, and deleting uploaded
 * textures, need a current GL context. An entry outlives end_frame() only if picture() asked for
 * it since the previous call.
 */
#include "engine/render/text_pictures.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "engine/render/gl_api.hpp"
#include "engine/ui/text.hpp"

namespace tharvos {

TextPictures::TextPictures(std::string font_file) : font_file_(std::move(font_file)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error_ = fmt::format("texts: {}", TTF_GetError());
        return;
    }
    // Opening one size up front reports a bad font file here; the font stays cached for later use.
    if (!font(16)) error_ = fmt::format("{}: cannot open the font: {}", font_file_, TTF_GetError());
}

TextPictures::~TextPictures() {
    for (auto& [text, entry] : entries_) forget(entry);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

// Pictures only prepared have no texture: a renderer that never opened leaves no GL call behind.
void TextPictures::forget(Entry& entry) {
    if (entry.picture.texture) glDeleteTextures(1, &entry.picture.texture);
    entry.picture.texture = 0;
    SDL_FreeSurface(std::exchange(entry.prepared, nullptr));
}

// A failed open is not cached, so the next request for that size tries again.
TTF_Font* TextPictures::font(int pixel_size) {
    if (auto found = fonts_.find(pixel_size); found != fonts_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFont(font_file_.c_str(), pixel_size);
    if (opened) fonts_[pixel_size] = opened;
    return opened;
}

// On a mismatch this rewrites the entry's key and frees its waiting surface, so the caller must
// render straight after a false. The texture name stays, for upload() to refill.
bool TextPictures::holds(Entry& entry, const Text& text, int pixel_size, int wrap_width) {
    const int align = static_cast<int>(text.align());
    if ((entry.picture.texture || entry.prepared) && entry.shown == text.displayed() &&
        entry.pixel_size == pixel_size && entry.wrap_width == wrap_width && entry.align == align)
        return true;
    SDL_FreeSurface(std::exchange(entry.prepared, nullptr));
    entry.shown = text.displayed();
    entry.pixel_size = pixel_size;
    entry.wrap_width = wrap_width;
    entry.align = align;
    return false;
}

// The reference points into a map node, so adding other texts leaves it valid; it dies when
// end_frame() drops the entry.
const TextPicture& TextPictures::picture(const Text& text, int pixel_size, int wrap_width) {
    Entry& entry = entries_[&text];
    entry.used = true;
    if (!holds(entry, text, pixel_size, wrap_width)) entry.prepared = render(entry);
    if (entry.prepared) upload(entry, std::exchange(entry.prepared, nullptr));
    return entry.picture;
}

// This does not mark the entry used: an end_frame() that comes before picture() discards the
// prepared surface.
void TextPictures::prepare(const Text& text, int pixel_size, int wrap_width) {
    Entry& entry = entries_[&text];
    if (!holds(entry, text, pixel_size, wrap_width)) entry.prepared = render(entry);
}

// The size at which the longest word of `shown` fits in `width` pixels, from `pixel_size`
// down to two thirds of it: a label in a small button shrinks rather than breaking a word.
int TextPictures::fitted_size(const std::string& shown, int pixel_size, int width) {
    const int smallest = std::max(1, pixel_size * 2 / 3);
    // For a pixel_size of 20 the smallest is 13: the loop tries 20, 18, 16 and 14, and 12 ends it,
    // so 13 is returned unmeasured.
    for (int size = pixel_size; size > smallest; size = size * 9 / 10) {
        TTF_Font* sized = font(size);
        if (!sized) return pixel_size;
        int widest = 0;
        for (std::size_t start = 0; start <= shown.size();) {
            const std::size_t end = std::min(shown.find_first_of(" \n", start), shown.size());
            int w = 0, h = 0;
            if (end > start && TTF_SizeUTF8(sized, shown.substr(start, end - start).c_str(), &w, &h) == 0)
                widest = std::max(widest, w);
            // Without a further separator, end is the string's size, so this step passes it and
            // ends the loop.
            start = end + 1;
        }
        if (widest <= width) return size;
    }
    return smallest;
}

namespace {

// The smallest box of `rgba`'s pixels that holds every one with some alpha.
void ink_box(const SDL_Surface& rgba, TextPicture& picture) {
    // The box starts inside out; right stays -1 when no pixel has alpha, which gives the all-zero
    // box below.
    int left = rgba.w, right = -1, top = rgba.h, bottom = -1;
    for (int y = 0; y < rgba.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba.pixels) + y * rgba.pitch;
        for (int x = 0; x < rgba.w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    picture.ink_x = right < 0 ? 0 : left;
    picture.ink_y = right < 0 ? 0 : top;
    picture.ink_width = right < 0 ? 0 : right - left + 1;
    picture.ink_height = right < 0 ? 0 : bottom - top + 1;
}

}  // namespace

SDL_Surface* TextPictures::render(const Entry& entry) {
    TTF_Font* sized = font(fitted_size(entry.shown, std::max(1, entry.pixel_size), entry.wrap_width));
    if (!sized) return nullptr;
    static constexpr int kWrapAligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    // The alignment is a state of the cached font, which texts of the same size share, so it is
    // set before each rendering.
    TTF_SetFontWrappedAlign(sized, kWrapAligns[entry.align]);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(sized, entry.shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(1, entry.wrap_width)));
    if (!drawn) return nullptr;
    // On a little-endian machine this format lays bytes out as R, G, B, A, as ink_box() and the
    // GL_RGBA upload read them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    return rgba;
}

// Takes ownership of `rgba` and frees it at the end.
void TextPictures::upload(Entry& entry, SDL_Surface* rgba) {
    TextPicture& picture = entry.picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    ink_box(*rgba, picture);
    if (!picture.texture) glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    // The quad lies on whole pixels, one texel each: the nearest texel is the filtered one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The inked part is narrower than the surface's rows, so GL must be told their full length, in
    // pixels rather than bytes.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    // With a pitch of 400, ink_x 3 and ink_y 2, the first inked pixel is 2 * 400 + 3 * 4 = 812
    // bytes in.
    const auto* ink = static_cast<const uint8_t*>(rgba->pixels) + picture.ink_y * rgba->pitch + picture.ink_x * 4;
    // An empty texture for a text that draws nothing, which is then never drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, std::max(1, picture.ink_width), std::max(1, picture.ink_height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.ink_width > 0 ? ink : nullptr);
    // This setting is global to the GL context and would skew later uploads if left.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_FreeSurface(rgba);
}

void TextPictures::end_frame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            forget(it->second);
            it = entries_.erase(it);
        }
    }
}

}  // namespace tharvos
