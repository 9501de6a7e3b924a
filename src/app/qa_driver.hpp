#pragma once
#include <iosfwd>
#include <string>

namespace tharvos {

class Engine;

// Runs a QA driver script against a running game, one command a line (docs/driver.md).
// Output goes to `out`, flushed after every command; problems go to `err` as one line,
// "SCRIPT:LINE: command: what is wrong".
class QaDriver {
public:
    static constexpr int kDone = 0;

    QaDriver(Engine& engine, std::ostream& out, std::ostream& err) : engine_(engine), out_(out), err_(err) {}

    // Runs to the end of the script, `quit`, the game quitting, or the first failure.
    // Returns the exit code: 0 done, 1 an expectation failed, 2 a bad command.
    int run(std::istream& script, const std::string& script_name);

private:
    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace tharvos
