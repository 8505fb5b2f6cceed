#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

/// Plays a timed input file (docs/scripted-input.md): pointer presses, moves, releases, taps,
/// drags, keys and screen sizes at seconds counted from the first poll. End-to-end tests
/// and headless runs drive the game with it.
class ScriptedInput final : public InputSource {
public:
    /// Replaces the script. On a fault nothing is kept, the log names the line, and the result is false.
    bool LoadText(std::string_view text, std::string_view sourceName = "script");
    bool LoadFile(const std::string& path);

    void Poll(double now, std::vector<InputEvent>& out) override;

    /// Every step has been played.
    bool finished() const;
    /// Seconds from the start to the end of the last step.
    double duration() const;
    size_t stepCount() const { return steps.size(); }

private:
    enum class StepKind { Event, Tap, Key, Drag };
    struct Step {
        double time = 0.0;
        StepKind kind = StepKind::Event;
        InputEvent event;
        Vector2 to;
        double length = 0.0;
        int state = 0;  ///< 0 waiting, 1 under way (drags), 2 done
    };

    std::vector<Step> steps;
    double startTime = -1.0;
};

}  // namespace engine
