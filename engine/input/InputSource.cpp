/*
 * Buffers pushed events behind a mutex; a poll swaps the buffer out under the lock, then appends
 * its events without holding it.
 */
#include "engine/input/InputSource.h"

namespace engine {

void QueuedInputSource::Push(InputEvent event) {
    std::lock_guard lock(mutex);
    queued.push_back(std::move(event));
}

void QueuedInputSource::Poll(double, std::vector<InputEvent>& out) {
    std::vector<InputEvent> taken;
    {
        std::lock_guard lock(mutex);
        taken.swap(queued);
    }
    for (auto& e : taken) out.push_back(std::move(e));
}

}  // namespace engine
