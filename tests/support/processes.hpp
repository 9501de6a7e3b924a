#pragma once
// Real processes for the tests that need them: several copies of the game on one data folder,
// another program holding the store's file, a case run without root's powers.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace tharvos::testing {

// A one-way signal between processes, made before forking. send() wakes one waiter;
// release_all() closes the sending end, which wakes every waiter at once (a start line for
// several children).
class Signal {
public:
    Signal() {
        if (pipe(fds_) != 0) ADD_FAILURE() << "pipe failed";
    }
    ~Signal() {
        close_end(fds_[0]);
        close_end(fds_[1]);
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void send() {
        char go = 1;
        if (::write(fds_[1], &go, 1) != 1) ADD_FAILURE() << "signal not sent";
    }
    void release_all() { close_end(fds_[1]); }
    // Returns once signalled or released; this side never sends on it.
    void wait() {
        close_end(fds_[1]);
        char go = 0;
        if (::read(fds_[0], &go, 1) < 0) std::perror("signal");
    }

private:
    static void close_end(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    int fds_[2] = {-1, -1};
};

// Runs `body` in a forked child and reads back the text it returns. The child is a copy of the
// test process: it must not use gtest's assertions (its failures would stay in the child), so
// it reports what it saw and the parent checks it.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<std::string()>& body) {
        int out[2];
        if (pipe(out) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(out[0]);
            const std::string report = body();
            for (std::size_t sent = 0; sent < report.size();) {
                ssize_t n = ::write(out[1], report.data() + sent, report.size() - sent);
                if (n <= 0) _exit(3);
                sent += static_cast<std::size_t>(n);
            }
            _exit(0);
        }
        close(out[1]);
        if (pid_ < 0) ADD_FAILURE() << "fork failed";
        from_child_ = out[0];
    }
    ~ChildProcess() {
        if (pid_ <= 0 || waited_) return;
        kill(pid_, SIGKILL);
        finish();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the child to end; its report, or a note of how it ended badly.
    std::string finish() {
        std::string report;
        char buffer[4096];
        for (ssize_t n; (n = ::read(from_child_, buffer, sizeof buffer)) > 0;) report.append(buffer, n);
        close(from_child_);
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        if (WIFSIGNALED(status)) return report + " [killed by signal " + std::to_string(WTERMSIG(status)) + "]";
        if (WEXITSTATUS(status) != 0) return report + " [exit " + std::to_string(WEXITSTATUS(status)) + "]";
        return report;
    }

private:
    pid_t pid_ = -1;
    int from_child_ = -1;
    bool waited_ = false;
};

// Root ignores file permissions, so a case that rests on them runs, when the suite runs as
// root (as CI does), in a child process that has become "nobody". The body may use gtest's
// assertions: the child prints its failures as they happen, and its exit code tells the parent.
inline void run_as_ordinary_user(const std::function<void()>& body) {
    if (geteuid() != 0) return body();
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        const passwd* nobody = getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) _exit(2);
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the case died as an ordinary user";
    ASSERT_NE(WEXITSTATUS(status), 2) << "cannot become the user \"nobody\"";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the case failed as the user \"nobody\" (its failures are above)";
}

}  // namespace tharvos::testing
