/*
 * Collects callables under a mutex and runs them in posting order when Drain is called.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    // An empty function is dropped here, since calling it in Drain would throw.
    if (!work) return;
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // The swap empties the queue and frees the lock before any work runs, so a work item may
        // call Post without deadlocking.
        batch.swap(queue);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(Str("Exception in main-thread work: ", e.what()));
        } catch (...) {
            Log::Error("Exception in main-thread work: unknown");
        }
    }
    // Items that threw are counted too.
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex);
    queue.clear();
}

}  // namespace engine
