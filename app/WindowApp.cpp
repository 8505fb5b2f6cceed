/*
 * Runs the game with SDL, either in an OpenGL window or headless with real font metrics.
 * RunWindowed opens the window and context, hands the renderer and audio to the session through
 * its platform hook, and lets Play loop until the session stops or the window closes. Each turn of
 * that loop drains SDL's events into the engine's input, ticks the world, presents the frame and
 * sleeps to hold the rate. Setup and teardown are nested: fonts, renderer and world have to be
 * gone before SDL_ttf, the context and SDL itself are closed.
 */
#include "app/WindowApp.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>

#include "app/FrameLimiter.h"
#include "app/GlRenderer.h"
#include "app/PngWriter.h"
#include "app/SdlMixerBackend.h"
#include "app/Session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

constexpr int WindowWidth = 450;
constexpr int WindowHeight = 800;
constexpr double FpsLogInterval = 10.0;
constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Turns SDL's window events into the engine's input events: pixels of the drawing surface
/// (HiDPI-aware), y up from the bottom left. The mouse is pointer 0, fingers count from 1.
class InputFeed {
public:
    // Measuring here gives the coordinate conversions real sizes before the first event arrives.
    InputFeed(SDL_Window* sdlWindow, engine::Input& engineInput) : window(sdlWindow), input(engineInput) { Measure(); }

    /// Reads the window's and drawing surface's sizes again; true when the surface changed.
    bool Measure() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        bool changed = dw != drawW || dh != drawH;
        // At least 1, because FromWindow divides by the window's size.
        winW = std::max(1, ww);
        winH = std::max(1, wh);
        drawW = std::max(1, dw);
        drawH = std::max(1, dh);
        return changed;
    }
    int drawableWidth() const { return drawW; }
    int drawableHeight() const { return drawH; }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive on their own; SDL's mouse copies of them would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
                input.Push(e.type == SDL_MOUSEBUTTONDOWN ? engine::InputEvent::Down(FromWindow(e.button.x, e.button.y))
                                                         : engine::InputEvent::Up(FromWindow(e.button.x, e.button.y)));
                return;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) return;
                input.Push(engine::InputEvent::Move(FromWindow(e.motion.x, e.motion.y)));
                return;
            case SDL_FINGERDOWN: {
                // Takes the lowest free number, so ids stay small however large SDL's finger ids
                // are. With fingers 1 and 2 down, lifting the first frees 1 for the next touch.
                int id = 1;
                while (InUse(id)) ++id;
                fingers[e.tfinger.fingerId] = id;
                input.Push(engine::InputEvent::Down(FromFraction(e.tfinger.x, e.tfinger.y), id));
                return;
            }
            case SDL_FINGERMOTION: {
                auto it = fingers.find(e.tfinger.fingerId);
                // A finger whose press was not seen has no id, so its motion is dropped.
                if (it != fingers.end())
                    input.Push(engine::InputEvent::Move(FromFraction(e.tfinger.x, e.tfinger.y), it->second));
                return;
            }
            case SDL_FINGERUP: {
                auto it = fingers.find(e.tfinger.fingerId);
                if (it == fingers.end()) return;
                input.Push(engine::InputEvent::Up(FromFraction(e.tfinger.x, e.tfinger.y), it->second));
                // Erased only after the release is pushed, since the event still needs the id.
                fingers.erase(it);
                return;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes SDL send further key-down events; only the real press and
                // release go on.
                if (e.key.repeat) return;
                std::string name = SDL_GetKeyName(e.key.keysym.sym);
                if (name.empty()) return;
                input.Push(e.type == SDL_KEYDOWN ? engine::InputEvent::KeyDown(name) : engine::InputEvent::KeyUp(name));
                return;
            }
            default:
                return;
        }
    }

private:
    // Scales window units to surface pixels and flips y, aiming at the middle of the unit. In a
    // 450 by 800 window with a 900 by 1600 surface, a click at (0, 0) becomes (1, 1599).
    engine::Vector2 FromWindow(int x, int y) const {
        float sx = static_cast<float>(drawW) / static_cast<float>(winW);
        float sy = static_cast<float>(drawH) / static_cast<float>(winH);
        return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(drawH) - (static_cast<float>(y) + 0.5f) * sy};
    }
    engine::Vector2 FromFraction(float x, float y) const {
        // SDL gives touches as fractions of the window from the top left, so the window's size is
        // not needed here.
        return {x * static_cast<float>(drawW), (1.0f - y) * static_cast<float>(drawH)};
    }
    bool InUse(int id) const {
        for (const auto& [finger, used] : fingers) {
            if (used == id) return true;
        }
        return false;
    }

    SDL_Window* window;
    engine::Input& input;
    int winW = 1, winH = 1, drawW = 0, drawH = 0;
    // SDL's finger ids mapped to the pointer numbers in use; an entry lives from press to release.
    std::map<SDL_FingerID, int> fingers;
};

void WaitFor(double seconds) {
    if (seconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

/// Plays the session in the window until it stops; returns the exit code.
int Play(Session& session, SDL_Window* window, GlRenderer& renderer, const Options& options) {
    engine::World& world = session.world();
    engine::Input& input = engine::Input::Of(world);
    InputFeed feed(window, input);
    FrameLimiter limiter(60.0);
    // Stays true until a save has been tried, so the check after the loop can tell that the run
    // ended too early.
    bool screenshotPending = !options.screenshotFile.empty();
    int exitCode = ExitOk;
    // Pairs each pause with one resume. SDL can send a shown event without an earlier minimise,
    // and that must not resume a world that was not paused.
    bool minimised = false;
    // The interval last set. It starts at 0 to match what RunWindowed set before the loop.
    int swapInterval = 0;
    double fpsSince = world.clock().Now();
    int fpsFrames = 0;

    while (!session.ShouldStop()) {
        SDL_Event e;
        bool closing = false;
        // The queue is emptied before the frame, so the world ticks with all the input that has
        // arrived so far.
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) closing = true;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closing = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimised) world.SetApplicationPaused(true);
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimised) world.SetApplicationPaused(false);
                        minimised = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        world.SetApplicationFocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        world.SetApplicationFocused(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // SDL may report one resize through both events. Measure returns true only
                        // for the first, so the renderer and the input hear of it once.
                        if (feed.Measure()) {
                            renderer.SetDrawableSize(feed.drawableWidth(), feed.drawableHeight());
                            input.Push(engine::InputEvent::Resize(
                                {static_cast<float>(feed.drawableWidth()), static_cast<float>(feed.drawableHeight())}));
                        }
                        break;
                    default:
                        break;
                }
            }
            feed.Handle(e);
        }
        // Leaves before another tick; the shutdown after the loop still runs.
        if (closing) break;

        world.Tick();
        // Taken after the tick and before the swap, because the back buffer's content is undefined
        // once it has been swapped. The small margin lets a time that rounding left just short
        // still count.
        if (screenshotPending && session.elapsed() + 1e-9 >= options.screenshotAt) {
            screenshotPending = false;
            std::string error;
            if (WritePng(options.screenshotFile, renderer.drawableWidth(), renderer.drawableHeight(),
                         renderer.ReadPixels(), error)) {
                engine::Log::Info(
                    engine::Str("Saved the frame at ", session.elapsed(), " s to ", options.screenshotFile));
            } else {
                engine::Log::Error("Could not save the screenshot: " + error);
                exitCode = ExitFailure;
            }
        }
        SDL_GL_SwapWindow(window);

        ++fpsFrames;
        double now = world.clock().Now();
        if (now - fpsSince >= FpsLogInterval) {
            // An average over the interval, rounded by the added half: 598 frames in 10 s log as
            // 60.
            engine::Log::Debug(engine::Str("FPS ", static_cast<int>(fpsFrames / (now - fpsSince) + 0.5)));
            fpsSince = now;
            fpsFrames = 0;
        }
        // The quality settings may ask for another rate (60 when they leave it open) or for
        // vertical sync; the limiter holds the rate either way.
        const engine::QualitySettings& quality = engine::RenderSystem::Of(world).quality();
        limiter.SetRate(quality.targetFrameRate > 0 ? quality.targetFrameRate : 60.0);
        // The driver is called only when the setting changes. Any positive count becomes an
        // interval of 1.
        if (quality.vSyncCount != swapInterval) {
            swapInterval = quality.vSyncCount;
            SDL_GL_SetSwapInterval(swapInterval > 0 ? 1 : 0);
        }
        // The time is read again here, so the work and the swap of this frame count towards its
        // share.
        WaitFor(limiter.WaitBeforeNextFrame(world.clock().Now()));
    }
    if (screenshotPending) {
        engine::Log::Error(engine::Str("The run ended before ", options.screenshotAt, " s; no screenshot was saved"));
        exitCode = ExitFailure;
    }
    // The session ends here, while the caller still holds the window and the GL context.
    session.Shutdown();
    return exitCode;
}

}  // namespace

int RunHeadlessWithFonts(const Options& options) {
    int exitCode = ExitFailure;
    TTF_Init();
    {
        // The inner block destroys the fonts before TTF_Quit, since their destructor still closes
        // SDL_ttf fonts.
        TextRenderer fonts;
        std::string error;
        bool measured = fonts.OpenFonts(FontPath, error);
        if (!measured) engine::Log::Warning("Text: " + error + "; text is measured by estimate");
        // The hook runs before the content loads, so text laid out during the boot is already
        // measured with the real font. If the font is missing, the run goes on without the hook's
        // measure.
        exitCode = RunHeadless(options, [&](engine::World&) {
            if (measured) {
                engine::Text::SetMeasure(
                    [&fonts](const engine::Text& t) { return fonts.Measure(const_cast<engine::Text&>(t).runs()); });
            }
        });
        // The installed function refers to the local fonts object, so it is removed before that
        // object goes.
        engine::Text::SetMeasure({});
    }
    TTF_Quit();
    return exitCode;
}

int RunWindowed(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("offshore: no window can be opened (") + SDL_GetError() +
                           "); --headless runs without one");
        return ExitFailure;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The multisample attributes act when a window is created, so each try makes a new window. If
    // the context fails, its window is destroyed here, and the caller gets either both handles or
    // two nulls.
    auto open = [&](int samples) -> std::pair<SDL_Window*, SDL_GLContext> {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        SDL_Window* w =
            SDL_CreateWindow("Offshore", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WindowWidth, WindowHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
        if (w && !c) SDL_DestroyWindow(w);
        return {c ? w : nullptr, c};
    };
    // Smooth edges where the display offers multisampling, else plain.
    auto [window, context] = open(4);
    if (!context) std::tie(window, context) = open(0);
    if (!context) {
        engine::Log::Error(std::string("offshore: no OpenGL 3.3 window (") + SDL_GetError() + ")");
        SDL_Quit();
        return ExitFailure;
    }
    SDL_GL_MakeCurrent(window, context);
    // The limiter paces the frames; waiting for the display as well would halve the rate on a miss.
    SDL_GL_SetSwapInterval(0);
    TTF_Init();

    // Stays a failure unless Play returns its own code or Create supplies one, so the renderer's
    // error path below need not set it.
    int exitCode = ExitFailure;
    {
        std::filesystem::path content = ContentDirFor(options);
        std::string audioError;
        std::unique_ptr<SdlMixerBackend> audio = SdlMixerBackend::Open(content / "audio", audioError);
        if (!audio) engine::Log::Warning("Audio: no sound device (" + audioError + "); playing silently");
        // A borrowed pointer, filled in by the hook; the world owns the renderer. It stays null
        // when Create fails before reaching the hook.
        GlRenderer* renderer = nullptr;
        std::string rendererError;
        Session::Result created =
            Session::Create(options, std::make_unique<engine::RealClock>(), [&](engine::World& world) {
                GlRenderer& r = world.AddSystem<GlRenderer>(content);
                renderer = &r;
                // The hook cannot return a failure, so the message is kept in rendererError.
                // Create goes on to boot the game regardless, and the error is looked at once it
                // returns.
                if (!r.Init(FontPath, rendererError)) return;
                int dw = 0, dh = 0;
                SDL_GL_GetDrawableSize(window, &dw, &dh);
                // The first size is passed on by hand, because Play reports only later changes.
                r.SetDrawableSize(dw, dh);
                engine::Input::Of(world).SetScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
                if (audio) engine::AudioSystem::Of(world).SetBackend(std::move(audio));
            });
        // A failed session is reported first, as its own error and exit code say more than a
        // renderer that was never made.
        if (!created.session) {
            engine::Log::Error("offshore: " + created.error);
            exitCode = created.exitCode;
        } else if (!rendererError.empty() || !renderer) {
            engine::Log::Error("offshore: the renderer cannot start: " + rendererError);
            created.session->Shutdown();
        } else {
            exitCode = Play(*created.session, window, *renderer, options);
        }
        // The world and its renderer go while the GL context is still current.
    }
    // Closed in the reverse order of opening, the context before the window it was made for.
    TTF_Quit();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

}  // namespace app
