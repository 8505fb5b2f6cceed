/*
 * Builds one run of the game from the parsed options and drives it to its end. Create works in
 * stages, from content folder and input script through the save and the engine's systems to the
 * platform hook and the boot; a stage that reports failure ends it with an error and no session.
 * The run's owner then steps the world until ShouldStop says so and ends it through Shutdown,
 * which the destructor calls too. RunHeadless is such a loop on fixed steps, while RunValidate
 * checks the content without building a session.
 */
#include "app/Session.h"

#include <csignal>
#include <ostream>
#include <system_error>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr double HeadlessStep = 1.0 / 60.0;

// The handler only sets this flag, because a signal can land in the middle of a step; volatile
// sig_atomic_t is a type that C++ lets a handler write. The loop reads it between steps.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

fs::path ContentDirFor(const Options& options) {
    if (!options.contentDir.empty()) return fs::path(options.contentDir);
    return engine::DefaultContentDir();
}

Session::Result Session::Create(const Options& options, std::unique_ptr<engine::Clock> clock,
                                const PlatformSetup& platform) {
    Result result;
    fs::path content = ContentDirFor(options);
    std::error_code ec;
    if (!fs::is_directory(content, ec)) {
        result.error = "no content folder at '" + content.string() + "'";
        result.exitCode = ExitUsage;
        return result;
    }
    // Loaded before the save is opened, so a script that cannot be played ends the run before the
    // fresh option can empty anything.
    std::unique_ptr<engine::ScriptedInput> script;
    if (!options.scriptFile.empty()) {
        script = std::make_unique<engine::ScriptedInput>();
        if (!script->LoadFile(options.scriptFile)) {
            result.error = "the input script '" + options.scriptFile + "' cannot be played (the log names the fault)";
            result.exitCode = ExitUsage;
            return result;
        }
    }

    std::string folder = engine::ResolveDataFolder(options.dataDir);
    engine::Preferences::OpenResult opened = engine::Preferences::Open(folder);
    if (!opened.store) {
        // From here on a failure keeps the default exit code, ExitFailure; only the two checks
        // above report a usage error.
        result.error = "the save in '" + folder + "' cannot be opened: " + opened.error;
        return result;
    }
    if (options.fresh) {
        // Through the open store, which holds the folder's lock: a copy of the game that is
        // still running keeps its save, and no file other than the save is touched.
        opened.store->DeleteAll();
        if (!opened.store->Save()) {
            result.error = "the save in '" + folder + "' cannot be emptied";
            return result;
        }
        engine::Log::Info("Started from an empty save in " + folder);
    }

    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Session> session(new Session());
    session->options = options;
    session->gameWorld = std::make_unique<engine::World>(std::move(clock));
    engine::World& world = *session->gameWorld;
    engine::DeviceSettings device;
    device.commandLineRegion = options.region;
    game::AddEngineSystems(world, std::move(opened.store), std::move(device));
    if (script) engine::Input::Of(world).AddSource(std::move(script));
    if (platform) platform(world);

    game::BootResult boot = game::Boot(world, content);
    if (!boot.ok) {
        result.error = boot.error;
        // The world already holds its systems and the open store, so it is quit before the caller
        // gets the error.
        session->Shutdown();
        return result;
    }
    result.session = std::move(session);
    result.exitCode = ExitOk;
    return result;
}

Session::~Session() { Shutdown(); }

bool Session::ShouldStop() const {
    if (!gameWorld || gameWorld->IsTearingDown() || gameWorld->isQuitRequested()) return true;
    // The tiny margin absorbs rounding: sixty steps of 1/60 s may add up to just under 1.0, and a
    // one-second run would otherwise take a 61st step. Without a seconds option only the world can
    // end the run.
    return options.seconds && elapsed() + 1e-9 >= *options.seconds;
}

double Session::elapsed() const { return gameWorld ? gameWorld->time().unscaledTime : 0.0; }

void Session::Shutdown() {
    if (gameWorld && !gameWorld->IsTearingDown()) gameWorld->Quit();
}

int RunHeadless(const Options& options, const Session::PlatformSetup& platform) {
    Session::Result created = Session::Create(options, nullptr, platform);
    if (!created.session) {
        engine::Log::Error("offshore: " + created.error);
        return created.exitCode;
    }
    Session& session = *created.session;
    // Ctrl-C or a stop request ends the run the way the window's close button does: saved.
    interrupted = 0;
    auto previousInt = std::signal(SIGINT, OnInterrupt);
    auto previousTerm = std::signal(SIGTERM, OnInterrupt);
    while (!session.ShouldStop() && !interrupted) session.world().Step(HeadlessStep);
    // The old handlers return before the shutdown, so a second Ctrl-C during a slow save acts as
    // it did before the run.
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    engine::Log::Info(engine::Str("Headless run ended after ", session.world().time().frameCount, " frames, ",
                                  session.elapsed(), " s"));
    session.Shutdown();
    return ExitOk;
}

int RunValidate(const Options& options, std::ostream& out) {
    game::RegisterGameTypes();
    std::string root = ContentDirFor(options).string();
    // The array points into root's buffer, so root has to outlive the call.
    const char* argv[] = {"offshore", "--content", root.c_str()};
    return engine::RunValidateCommand(3, argv, out);
}

}  // namespace app
