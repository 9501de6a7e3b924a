#pragma once
#include <string>

namespace tharvos {

// One running game owns a data folder: it holds an exclusive flock(2) on a lock file beside
// the store for as long as it runs, and the system lets the lock go when the process ends,
// however it ends. The file itself stays: removing it would let a third copy lock a fresh file
// while the second still holds the old one.
class StoreLock {
public:
    enum class Taken { kYes, kHeldElsewhere, kUnavailable };

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // kYes at once while this lock already holds it. kHeldElsewhere: another process (or
    // another StoreLock in this one) holds it. kUnavailable: the lock file cannot be opened or
    // locked; error() says why.
    Taken take(const std::string& lock_path);
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace tharvos
