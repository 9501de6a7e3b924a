#pragma once
#include <cstddef>
#include <istream>
#include <string>

namespace tharvos {

// The rest of a stream's bytes, read a block at a time; the stream is left at its end, its
// failure state cleared unless reading failed. Copying through the stream's buffer
// (`out << in.rdbuf()`, istreambuf_iterator) goes a byte at a time, each byte a call that may
// throw, and in the browser's build every such call goes out through JavaScript and back: a
// fifth of the menu's start went to reading its scene files so.
inline std::string read_rest(std::istream& in) {
    std::string text;
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.eof() && !in.bad()) in.clear(std::ios::eofbit);
    return text;
}

}  // namespace tharvos
