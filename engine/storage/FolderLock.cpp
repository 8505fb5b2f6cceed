/*
 * Takes an exclusive, non-blocking flock on a file in the folder and ties it to a descriptor with
 * a single owning object. A moved-from object holds -1, so each descriptor is closed once, and
 * that close releases the lock.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

FolderLock::FolderLock(FolderLock&& other) noexcept : fd(other.fd) { other.fd = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) close(fd);
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd >= 0) close(fd);
}

FolderLock::Result FolderLock::Acquire(const std::string& folder) {
    Result result;
    std::string path = folder + "/" + FileName;
    int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        result.error = Str("Preferences: cannot open the lock file ", path, ": ", std::strerror(errno));
        return result;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // errno is copied first because close may overwrite it, and it picks the message:
        // EWOULDBLOCK means the lock is already held through another open of the file.
        int err = errno;
        close(descriptor);
        if (err == EWOULDBLOCK) {
            result.error = Str("Preferences: another running copy of the game is using the data folder ", folder,
                               "; close it first, or start this one with another --data-dir");
        } else {
            result.error = Str("Preferences: cannot lock ", path, ": ", std::strerror(err));
        }
        return result;
    }
    result.lock = std::unique_ptr<FolderLock>(new FolderLock(descriptor));
    return result;
}

}  // namespace engine
