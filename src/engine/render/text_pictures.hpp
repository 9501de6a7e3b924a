#pragma once
// The UI's texts as GL textures, made with SDL2_ttf and kept while the text stays the same:
// a text is rendered again only when what it shows, its size or its box width changes. A
// texture holds only the rendered picture's inked part (a wrapped text's picture is as wide as
// its box), so that a software GL samples no more pixels than the text covers.
#include <cstdint>
#include <map>
#include <string>

#include <SDL2/SDL_ttf.h>

namespace tharvos {

class Text;

struct TextPicture {
    uint32_t texture = 0;
    int width = 0;  // the whole picture, in pixels, which the text's alignment places
    int height = 0;
    // The inked part that the texture holds: where in the picture, and its size; none when
    // the text draws nothing.
    int ink_x = 0, ink_y = 0;
    int ink_width = 0, ink_height = 0;
};

class TextPictures {
public:
    explicit TextPictures(std::string font_file);
    ~TextPictures();
    TextPictures(const TextPictures&) = delete;
    TextPictures& operator=(const TextPictures&) = delete;

    // "" when the font opened.
    const std::string& error() const { return error_; }

    // The picture of `text` at `pixel_size`, wrapped to `wrap_width` pixels; an empty one when
    // nothing can be drawn.
    const TextPicture& picture(const Text& text, int pixel_size, int wrap_width);
    // Renders that picture ahead of its first use, without the GL (on a worker while the GL
    // driver loads); picture() then only hands it to the GL. Until then nothing else may use
    // these pictures.
    void prepare(const Text& text, int pixel_size, int wrap_width);
    // Drops the pictures not asked for since the last call (texts gone or hidden).
    void end_frame();

private:
    struct Entry {
        std::string shown;
        int pixel_size = 0;
        int wrap_width = 0;
        int align = 0;
        TextPicture picture;
        SDL_Surface* prepared = nullptr;  // rendered ahead, not yet handed to the GL
        bool used = false;
    };
    // Whether `entry` holds (or has prepared) the picture of `text` at that size and width; if
    // not, it is made to stand for it, empty.
    bool holds(Entry& entry, const Text& text, int pixel_size, int wrap_width);
    TTF_Font* font(int pixel_size);
    int fitted_size(const std::string& shown, int pixel_size, int width);
    SDL_Surface* render(const Entry& entry);  // the picture in RGBA, or null
    void upload(Entry& entry, SDL_Surface* rgba);
    void forget(Entry& entry);

    std::string font_file_;
    std::string error_;
    std::map<int, TTF_Font*> fonts_;
    std::map<const Text*, Entry> entries_;
};

}  // namespace tharvos
