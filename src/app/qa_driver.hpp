#pragma once
#include <iosfwd>
#include <string>

namespace tharvos {

class Host;

// Runs a QA driver script against a running game, one command a line (docs/driver.md), on
// whichever host the game runs on.
// Output goes to `out`, flushed after every command; problems go to `err` as one line,
// "SCRIPT:LINE: command: what is wrong".
class QaDriver {
public:
    static constexpr int kDone = 0;

    QaDriver(Host& host, std::ostream& out, std::ostream& err) : host_(host), out_(out), err_(err) {}

    // Runs to the end of the script, `quit`, the game quitting, or the first failure.
    // Returns the exit code: 0 done, 1 an expectation failed, 2 a bad command or a script that
    // cannot be read.
    int run(std::istream& script, const std::string& script_name);

private:
    Host& host_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace tharvos
