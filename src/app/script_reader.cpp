/*
 * Reads lines through a fixed buffer, joining pieces until a newline, the end of the input or the
 * size limit, and separately makes control bytes printable for messages. The stream's own state
 * flags tell the cases apart, so next clears only the failure that a full buffer causes.
 */
#include "app/script_reader.hpp"

#include <array>
#include <istream>

#include <fmt/format.h>

namespace tharvos {

ScriptReader::Got ScriptReader::next(std::string& line) {
    line.clear();
    ++line_number_;
    if (in_.bad()) return Got::ReadError;
    if (!in_.good()) return Got::End;
    std::array<char, 4096> piece;
    while (true) {
        in_.getline(piece.data(), piece.size());
        const auto count = static_cast<std::size_t>(in_.gcount());
        // A full piece without its newline sets failbit: the line goes on.
        const bool line_goes_on = in_.fail() && !in_.eof() && !in_.bad() && count == piece.size() - 1;
        // gcount includes the newline that getline took but did not store: "ab\n" counts 3 for 2
        // characters, while a last "ab" without a newline counts 2.
        const std::size_t text = line_goes_on || in_.eof() || in_.bad() ? count : count - 1;  // less the newline
        // Tested before appending, so line never grows past the limit.
        if (line.size() + text > kMaxLineBytes) return Got::TooLong;
        line.append(piece.data(), text);
        if (in_.bad()) return Got::ReadError;
        if (!line_goes_on) break;
        // Without this, failbit would make the next getline read nothing.
        in_.clear();
    }
    if (in_.eof() && line.empty()) return Got::End;  // nothing after the last newline
    return Got::Line;
}

std::string escape_control_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
        if (byte < 0x20 || byte == 0x7f) out += fmt::format("\\x{:02x}", byte);
        else out += c;
    }
    return out;
}

}  // namespace tharvos
