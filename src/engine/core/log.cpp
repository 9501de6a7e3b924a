#include "engine/core/log.hpp"

#include <cerrno>
#include <cstring>

namespace tharvos {

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::open_file(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_)
        write("log: cannot open " + path + " (" + std::strerror(errno) + "); " +
              (echo_ ? "logging to stderr only" : "the log stays in memory only"));
}

void Log::write(std::string_view line) {
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (file_) {
        std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(file_);
    }
    lines_.emplace_back(line);
    if (lines_.size() > kKeptLines) lines_.pop_front();
}

std::vector<std::string> Log::tail(std::size_t count) const {
    auto first = lines_.size() > count ? lines_.end() - static_cast<std::ptrdiff_t>(count) : lines_.begin();
    return {first, lines_.end()};
}

}  // namespace tharvos
