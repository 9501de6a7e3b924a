/*
 * Holds an exclusive flock through a descriptor that stays open in fd_ for the life of the object,
 * because closing it is what gives the lock up.
 */
#include "engine/store/store_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace tharvos {

StoreLock::~StoreLock() {
    if (fd_ >= 0) close(fd_);
}

StoreLock::Taken StoreLock::take(const std::string& lock_path) {
    if (fd_ >= 0) return Taken::kYes;
    int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file made before the folder became read-only still locks; flock needs no write access.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = fmt::format("cannot open {} ({})", lock_path, std::strerror(errno));
        return Taken::kUnavailable;
    }
    int locked;
    // Only an interrupted call is retried; with LOCK_NB a lock held elsewhere fails at once
    // instead of waiting.
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        fd_ = fd;
        return Taken::kYes;
    }
    // Kept before close, which may change errno.
    const int reason = errno;
    close(fd);
    if (reason == EWOULDBLOCK) return Taken::kHeldElsewhere;
    error_ = fmt::format("cannot lock {} ({})", lock_path, std::strerror(reason));
    return Taken::kUnavailable;
}

}  // namespace tharvos
