#pragma once
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tharvos {

// The debug log: plain lines without levels. Every line goes to stderr (unless muted) and to
// the log file, and the newest lines stay in memory so the QA driver can read them back.
// A line is always printable UTF-8 on one line: a byte that is not (another program's bytes in
// a saved key, a control character) is written as \xNN, and the log says so once.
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
    // Writes `line` unless this exact line was already written through write_once: for notes
    // that would otherwise repeat every frame or every print.
    void write_once(std::string_view line);

    // The last `count` lines, oldest first.
    std::vector<std::string> tail(std::size_t count) const;

private:
    void emit(std::string line);

    std::deque<std::string> lines_;
    std::unordered_set<std::string> written_once_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
    bool escaped_before_ = false;
};

}  // namespace tharvos
