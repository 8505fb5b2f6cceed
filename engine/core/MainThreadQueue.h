#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Work posted from any thread, run on the main thread at the start of the next frame.
/// Every callback of an outside service reaches game code through here.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    /// Runs what was queued before the call; work posted while draining waits for the next drain.
    /// Returns how many items ran.
    size_t Drain();
    size_t Pending() const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> queue;
};

}  // namespace engine
