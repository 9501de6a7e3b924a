/*
 * Checks the size against the byte count, then has libpng's simplified interface write the file in
 * one call, and turns a failure of either into the returned line.
 */
#include "engine/render/png_file.hpp"

#include <cstdio>
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <png.h>

namespace tharvos {

std::string write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width < 1 || height < 1 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return fmt::format("{}: no picture to write ({}x{})", path, width, height);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The second 0 is the row stride, which libpng takes as tightly packed rows of width × 4
    // bytes, top row first.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return fmt::format("{}: cannot write the picture: {}", path, why);
    }
    return {};
}

}  // namespace tharvos
