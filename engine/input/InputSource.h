#pragma once

#include <mutex>
#include <vector>

#include "engine/input/InputTypes.h"

namespace engine {

/// Where input comes from: the app's window events, a scripted file, a test.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events due by `now` (unscaled seconds of the world) in the order they happened.
    virtual void Poll(double now, std::vector<InputEvent>& out) = 0;
};

/// Events pushed by the app (from any thread) and handed over at the next poll.
class QueuedInputSource final : public InputSource {
public:
    void Push(InputEvent event);
    void Poll(double now, std::vector<InputEvent>& out) override;

private:
    std::mutex mutex;
    std::vector<InputEvent> queued;
};

}  // namespace engine
