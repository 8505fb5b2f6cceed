/*
 * Checks the game's start-up pieces against real engine objects: type registration, a tap that
 * travels from the input queue through camera and canvas to a button, and sprite sizes read from
 * PNG files. The tap test runs in a world of its own, while the type and sprite tests look into
 * registries shared by the whole process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCatalog.h"
#include "game/Game.h"
#include "tests/support/TestLog.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

TEST(Game, RegistersTheTypesOfEveryLibraryOnce) {
    RegisterGameTypes();
    // The second call shows that registering again is tolerated and leaves the types findable.
    RegisterGameTypes();
    engine::TypeRegistry& types = engine::TypeRegistry::Global();
    for (const char* name : {"engine.Transform", "engine.MeshRenderer", "engine.Canvas", "engine.AudioSource",
                             "engine.BoxCollider", "game.Light", "game.DemoCounter"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(types.Find(name), nullptr);
    }
}

TEST(Game, AButtonOnAWorldSpaceCanvasTakesATapThroughTheMainCamera) {
    engine::test::LogCapture log;
    engine::World world;
    AddEngineSystems(world);
    engine::GameObject& eye = world.CreateGameObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    // A 200 x 100 sign five units in front of the camera, a hundredth of a unit per canvas unit.
    engine::GameObject& sign = world.CreateGameObject("Sign");
    sign.transform().SetPosition({0, 0, 5});
    // At this scale the 200 x 100 canvas covers 2 x 1 world units.
    sign.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    sign.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
    engine::RectTransform::Of(sign).sizeDelta = {200, 100};
    sign.AddComponent<engine::Image>();
    int clicks = 0;
    sign.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });

    engine::Input& input = engine::Input::Of(world);
    // One frame runs before the first tap, so the tap meets a scene that is already up.
    world.Step(1.0 / 60.0);
    Vector2 centre{225, 400};  // the camera looks straight at the sign's middle
    input.Push(engine::InputEvent::Down(centre));
    input.Push(engine::InputEvent::Up(centre));
    // 0.1 s at 60 frames per second is about six frames, enough for both the press and the release
    // to be handled.
    world.RunFor(0.1, 1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    // This point lies far from the centre, so its ray misses the sign and the count must stay at
    // 1.
    Vector2 beside{20, 780};
    input.Push(engine::InputEvent::Down(beside));
    input.Push(engine::InputEvent::Up(beside));
    world.RunFor(0.1, 1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.errors().empty());
}

TEST(Game, SpriteSizesComeFromThePngHeadersAndOtherFilesAreSkipped) {
    engine::test::LogCapture log;
    fs::path root = fs::temp_directory_path() / "offshore-game-sprites";
    // The folder name is fixed, so leftovers of a run that stopped early are removed first. They
    // could otherwise change the count of registered files.
    fs::remove_all(root);
    fs::create_directories(root / "sprites");
    // The copy gets a new name, which shows that the catalogue key comes from the file name
    // without its extension.
    fs::copy_file(fs::path(OFFSHORE_SOURCE_DIR) / "content" / "sprites" / "Button.png", root / "sprites" / "Wide.png");
    std::ofstream(root / "sprites" / "Fake.png") << "not a picture at all, only text";
    std::ofstream(root / "sprites" / "notes.txt") << "ignored";
    // Of the three files just one counts: Fake.png has the right extension but no PNG header, and
    // notes.txt has another extension.
    EXPECT_EQ(RegisterSpriteSizes(root), 1u);
    auto size = engine::SpriteCatalog::Global().Size("Wide");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, (Vector2{128, 64}));
    EXPECT_FALSE(engine::SpriteCatalog::Global().Size("Fake").has_value());
    EXPECT_TRUE(log.Contains("is not a PNG file", engine::LogLevel::Warning));
    // A folder that does not exist yields zero sprites and does not throw.
    EXPECT_EQ(RegisterSpriteSizes(root / "missing"), 0u);
    fs::remove_all(root);
}

}  // namespace
}  // namespace game
