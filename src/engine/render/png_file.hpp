#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tharvos {

// Writes RGBA pixels, top row first, as a PNG file. Returns one line naming the file and what
// went wrong, or "".
std::string write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace tharvos
