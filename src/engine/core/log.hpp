#pragma once
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tharvos {

// The debug log: plain lines without levels. Every line goes to stderr (unless muted) and to
// the log file, and the newest lines stay in memory so the QA driver can read them back.
class Log {
public:
    static constexpr std::size_t kKeptLines = 1000;

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Opens (appends to) the log file; on failure the log carries on without a file.
    void open_file(const std::string& path);
    void set_echo(bool to_stderr) { echo_ = to_stderr; }

    void write(std::string_view line);

    // The last `count` lines, oldest first.
    std::vector<std::string> tail(std::size_t count) const;

private:
    std::deque<std::string> lines_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
};

}  // namespace tharvos
