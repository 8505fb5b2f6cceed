#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/time/Clock.h"

namespace engine {
class World;
}

namespace app {

/// Exit codes of the program.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

/// The content folder the options name, else the one installed beside the program, else the
/// source tree's.
std::filesystem::path ContentDirFor(const Options& options);

/// One run of the game: the world with its systems, the save of the data folder, the
/// scripted input and the content's first scene, as the options ask.
class Session {
public:
    struct Result {
        std::unique_ptr<Session> session;
        std::string error;
        /// The exit code when there is no session: a bad value on the command line, or a
        /// save that cannot be opened.
        int exitCode = ExitFailure;
    };
    /// Called after the engine's systems are added and before the content loads: the window
    /// adds its renderer and audio backend there.
    using PlatformSetup = std::function<void(engine::World&)>;
    /// Without a clock the world runs on its fake clock (headless runs).
    static Result Create(const Options& options, std::unique_ptr<engine::Clock> clock = nullptr,
                         const PlatformSetup& platform = {});
    ~Session();

    engine::World& world() const { return *gameWorld; }
    /// Game code asked to quit, or the --seconds of unscaled time have passed.
    bool ShouldStop() const;
    /// Unscaled seconds since the run began.
    double elapsed() const;
    /// Pause, quit hooks, the save flush, teardown. Safe to call twice.
    void Shutdown();

private:
    Session() = default;
    std::unique_ptr<engine::World> gameWorld;
    Options options;
};

/// Runs without a window on the fake clock at 1/60 s steps, as fast as the machine goes,
/// until --seconds pass or the game asks to quit.
int RunHeadless(const Options& options, const Session::PlatformSetup& platform = {});

/// Checks the content and prints every fault: 0 clean, 1 faults.
int RunValidate(const Options& options, std::ostream& out);

}  // namespace app
