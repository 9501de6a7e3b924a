#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace tharvos {

// Reads a QA driver script one line at a time, in bounded pieces: a line longer than
// kMaxLineBytes is reported as such instead of read whole, so no script can use up the memory.
class ScriptReader {
public:
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    enum class Got {
        Line,       // `line` holds the next line, without its newline
        End,        // the script is over
        TooLong,    // the line is longer than kMaxLineBytes
        ReadError,  // the script cannot be read on (a folder, a device error)
    };

    explicit ScriptReader(std::istream& in) : in_(in) {}

    Got next(std::string& line);
    // The number of the line `next` last looked at, from 1.
    std::size_t line_number() const { return line_number_; }

private:
    std::istream& in_;
    std::size_t line_number_ = 0;
};

// The text with NUL and other control bytes written as \xNN, so that a message quoting a
// script's words stays one readable line on any terminal.
std::string escape_control_bytes(std::string_view text);

}  // namespace tharvos
