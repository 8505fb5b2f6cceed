/*
 * Brings a world from empty to playing. RegisterGameTypes fills the global type registry,
 * AddEngineSystems gives the world its systems, and Boot loads the content and the first scene.
 * Boot registers the types itself but does not add the systems, so that is left to its caller.
 * Within Boot the order is types, sprite sizes, content, then scene. A missing content folder or
 * an empty scene list stops it with an error text; content faults are only counted and logged.
 */
#include "game/Game.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/events/EventKinds.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/RegisterNavTypes.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PreferencesSystem.h"
#include "engine/time/DelayedCallSystem.h"
#include "engine/time/RoutineSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/UiLayoutSystem.h"
#include "framework/animation/AnimationTypeRegistration.h"
#include "framework/events/EventTypeRegistration.h"
#include "framework/format/FormatTypeRegistration.h"
#include "framework/input/InputTypeRegistration.h"
#include "framework/services/ServiceTypeRegistration.h"
#include "framework/startup/StartupTypeRegistration.h"
#include "game/DemoCounter.h"
#include "game/Light.h"
#include "meta/audio/AudioTypeRegistration.h"
#include "ocean/clock/ClockTypeRegistration.h"
#include "ocean/effects/EffectsTypeRegistration.h"
#include "ocean/oil/OilTypeRegistration.h"
#include "ocean/port/PortTypeRegistration.h"
#include "ocean/resources/ResourceTypeRegistration.h"
#include "ocean/save/SaveTypeRegistration.h"
#include "ocean/selling/SellingTypeRegistration.h"
#include "ocean/ship/ShipTankTypeRegistration.h"
#include "ocean/ship/ShipTypeRegistration.h"
#include "ocean/views/ViewTypeRegistration.h"

namespace game {

namespace fs = std::filesystem;

namespace {

/// Lets world-space canvases take pointer hits: each frame, before the event system routes
/// the pointers, it gets rays through the main camera of the world it runs in.
class WorldCanvasRays final : public engine::WorldSystem {
public:
    void OnPhase(engine::FramePhase phase, engine::World& world) override {
        if (phase != engine::FramePhase::Input) return;
        engine::EventSystem* events = engine::EventSystem::Current(world);
        // The provider is installed once per event system, not per frame. When a scene change
        // brings a different event system, the comparison fails and the new one is served too.
        if (!events || events == lastGiven.Get()) return;
        events->SetWorldRayProvider([](engine::Vector2 screen) -> std::optional<engine::ScreenRay> {
            // The camera is looked up each time a ray is asked for, so a switch of the main camera
            // needs no new provider; without a camera there is no ray.
            engine::Camera* camera = engine::Camera::main();
            if (!camera) return std::nullopt;
            engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0.0f});
            return engine::ScreenRay{ray.origin, ray.direction};
        });
        lastGiven = events;
    }

private:
    engine::Ref<engine::EventSystem> lastGiven;
};

}  // namespace

void RegisterGameTypes() {
    // The flag lasts for the whole process, as the registry does, so a second world does not
    // register the types again.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterContentTypes();
    engine::RegisterEventTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterUiTypes();
    engine::RegisterInputTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    // This is a different function from the engine's RegisterEventTypes above, and the same goes
    // for the two RegisterInputTypes; both of each pair are called.
    Quorvel::Utility::Events::RegisterEventTypes();
    Quorvel::Utility::RegisterServiceTypes();
    Quorvel::Utility::RegisterFormatTypes();
    Quorvel::Utility::RegisterInputTypes();
    Quorvel::Utility::RegisterStartupTypes();
    Quorvel::Utility::RegisterAnimationTypes();
    ocean::RegisterSaveTypes();
    ocean::RegisterClockTypes();
    ocean::RegisterResourceTypes();
    ocean::RegisterViewTypes();
    ocean::RegisterShipTypes();
    ocean::RegisterShipTankTypes();
    ocean::RegisterOilTypes();
    ocean::RegisterEffectsTypes();
    ocean::RegisterPortTypes();
    ocean::RegisterSellingTypes();
    meta::RegisterAudioTypes();
    engine::TypeRegistry& types = engine::TypeRegistry::Global();
    types.Register<Light>("game.Light");
    types.Register<DemoCounter>("game.DemoCounter");
}

// Systems already in the world are kept, so a caller may add its own beforehand. In that case the
// `store` or `device` passed in goes unused and is dropped on return.
void AddEngineSystems(engine::World& world, std::unique_ptr<engine::Preferences> store, engine::DeviceSettings device) {
    engine::Input::Of(world);
    world.GetOrAddSystem<engine::AssetRegistry>();
    if (!world.GetSystem<engine::PreferencesSystem>()) world.AddSystem<engine::PreferencesSystem>(std::move(store));
    if (!world.GetSystem<engine::Device>()) world.AddSystem<engine::Device>(std::move(device));
    // HttpSystem takes the world as a constructor argument, so it is added by hand like the two
    // above instead of through GetOrAddSystem.
    if (!world.GetSystem<engine::HttpSystem>()) world.AddSystem<engine::HttpSystem>(world);
    engine::AudioSystem::Of(world);
    world.GetOrAddSystem<engine::PhysicsWorld>();
    world.GetOrAddSystem<engine::NavMeshWorld>();
    world.GetOrAddSystem<engine::DelayedCallSystem>();
    world.GetOrAddSystem<engine::RoutineSystem>();
    world.GetOrAddSystem<engine::TweenSystem>();
    world.GetOrAddSystem<engine::UiLayoutSystem>();
    world.GetOrAddSystem<WorldCanvasRays>();
    engine::RenderSystem::Of(world);
}

// Reads only the first 24 bytes of each picture, so sizes are known without decoding images.
// Returns how many sizes were set; a missing folder gives 0 without a warning. Subfolders are not
// searched.
size_t RegisterSpriteSizes(const fs::path& contentDir) {
    std::error_code ec;
    fs::path folder = contentDir / "sprites";
    if (!fs::is_directory(folder, ec)) return 0;
    size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        // The comparison is case-sensitive: "coin.PNG" is passed over silently.
        if (entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        // The signature, then the IHDR chunk whose first fields are the big-endian width and height.
        static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // The length is checked first, so a shorter file fails before its bytes are compared.
        // Bytes 0 to 7 are the signature, 8 to 11 the chunk length, 12 to 15 the chunk name, then
        // 4 bytes each for width and height.
        bool png = in.gcount() == static_cast<std::streamsize>(sizeof header) &&
                   std::equal(Signature, Signature + 8, header) && std::string(header + 12, header + 16) == "IHDR";
        if (!png) {
            engine::Log::Warning(engine::Str("Sprite ", entry.path().string(), " is not a PNG file; it is skipped"));
            continue;
        }
        auto be32 = [&](int at) {
            // Each byte is widened before the shift to keep the top bit out of a signed int. The
            // bytes 00 00 02 80 give 2 * 256 + 128 = 640.
            return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
                   uint32_t(header[at + 3]);
        };
        // The catalog key is the file name without folder or extension: "sprites/coin.png" is
        // stored as "coin".
        engine::SpriteCatalog::Global().SetSize(entry.path().stem().string(),
                                                {static_cast<float>(be32(16)), static_cast<float>(be32(20))});
        ++count;
    }
    return count;
}

BootResult Boot(engine::World& world, const fs::path& contentDir) {
    BootResult result;
    // Runs before the content is loaded, so the type names are already known when scenes and
    // assets refer to them.
    RegisterGameTypes();
    std::error_code ec;
    // The error_code form reports an unreadable path as "not a directory" instead of throwing.
    if (!fs::is_directory(contentDir, ec)) {
        result.error = engine::Str("no content folder at ", contentDir.string());
        return result;
    }
    RegisterSpriteSizes(contentDir);
    engine::ContentReport report;
    engine::LoadContent(world, contentDir, report);
    result.contentFaults = report.errors().size();
    // Faults do not stop the start: whatever did load is played, and the caller can read the count
    // from the result.
    if (!report.ok()) {
        engine::Log::Warning(engine::Str(result.contentFaults, " content fault(s) in ", contentDir.string(),
                                         "; `offshore --validate` lists them"));
    }
    // This check must come before SceneNameAt(0), which needs at least one scene in the list.
    if (world.sceneCountInBuildSettings() == 0) {
        result.error =
            engine::Str("no scene to play: ", (contentDir / "scenes" / "build.json").string(), " lists none");
        return result;
    }
    // The first scene of the build list is the one that starts.
    world.LoadSceneNow(world.SceneNameAt(0));
    engine::Log::Info(engine::Str("Playing scene '", world.SceneNameAt(0), "' from ", contentDir.string()));
    // Set only after the scene load returns, so each early return above leaves it untouched and
    // carries an error text instead.
    result.ok = true;
    return result;
}

}  // namespace game
