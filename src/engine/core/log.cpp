/*
 * Lines pass from write, which makes them printable, to emit, which alone does the output and
 * drops the oldest line beyond the limit; write_once filters repeats ahead of both.
 */
#include "engine/core/log.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/utf8.hpp"

namespace tharvos {

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::open_file(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    // file_ is null here, so this note can go through write without touching the file.
    if (!file_)
        write("log: cannot open " + path + " (" + std::strerror(errno) + "); " +
              (echo_ ? "logging to stderr only" : "the log stays in memory only"));
}

void Log::write(std::string_view line) {
    if (is_printable(line)) return emit(std::string(line));
    emit(escape_unprintable(line));
    // Calls emit directly; the flag is set as it is tested, so only the first escaped line gets
    // this note.
    if (!std::exchange(escaped_before_, true))
        emit("log: the line above held bytes that are not printable UTF-8; each is written as \\xNN");
}

void Log::write_once(std::string_view line) {
    if (written_once_.emplace(line).second) write(line);
}

void Log::emit(std::string line) {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (file_) {
        std::fprintf(file_, "%s\n", line.c_str());
        // Flushed per line so that a crash does not lose lines still in the buffer.
        std::fflush(file_);
    }
    lines_.push_back(std::move(line));
    if (lines_.size() > kKeptLines) lines_.pop_front();
}

std::vector<std::string> Log::tail(std::size_t count) const {
    auto first = lines_.size() > count ? lines_.end() - static_cast<std::ptrdiff_t>(count) : lines_.begin();
    return {first, lines_.end()};
}

}  // namespace tharvos
