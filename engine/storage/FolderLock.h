#pragma once

#include <memory>
#include <string>

namespace engine {

/// An exclusive flock on a lock file inside a folder, held for the object's lifetime, so
/// two running copies of the game never write the same save. The kernel drops it when the
/// process dies, however it dies.
class FolderLock {
public:
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    struct Result {
        std::unique_ptr<FolderLock> lock;
        std::string error;
    };
    static Result Acquire(const std::string& folder);

    static constexpr const char* FileName = "save.lock";

private:
    explicit FolderLock(int descriptor) : fd(descriptor) {}
    int fd = -1;
};

}  // namespace engine
