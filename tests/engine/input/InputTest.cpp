/*
 * Feeds pointer, touch, key and resize events to a world's input state and checks what a game
 * would read on each frame. Pushed events wait until the next world step, which turns them into
 * down, held and up answers for that one frame. Each check therefore follows a step, and a new
 * step replaces the frame's answers. The last test feeds events through a polled source instead of
 * pushing them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// One frame's events and the state expected after it. The rows run in order on a single world, so
// each depends on the touch left by the row before.
struct FrameCase {
    const char* name;
    std::vector<InputEvent> events;
    bool down, held, up;
    int touches;
    TouchPhase phase;
    Vector2 delta;
};

TEST(Input, PointerPhasesFollowPressMoveHoldAndRelease) {
    // One finger pressed, held still, moved, released, then gone; each row is one frame.
    const FrameCase frames[] = {
        {"press", {InputEvent::Down({100, 200})}, true, true, false, 1, TouchPhase::Began, {0, 0}},
        {"hold still", {}, false, true, false, 1, TouchPhase::Stationary, {0, 0}},
        {"move", {InputEvent::Move({130, 190})}, false, true, false, 1, TouchPhase::Moved, {30, -10}},
        {"two moves in a frame",
         {InputEvent::Move({140, 190}), InputEvent::Move({150, 195})},
         false,
         true,
         false,
         1,
         TouchPhase::Moved,
         {20, 5}},
        {"release", {InputEvent::Up({150, 195})}, false, false, true, 1, TouchPhase::Ended, {0, 0}},
        {"gone", {}, false, false, false, 0, TouchPhase::Began, {0, 0}},
    };
    World world;
    Input& in = Input::Of(world);
    for (const FrameCase& f : frames) {
        SCOPED_TRACE(f.name);
        for (const InputEvent& e : f.events) in.Push(e);
        world.Step(1.0 / 60.0);
        // On release the pointer is no longer held, yet the touch still counts for that frame with
        // phase Ended; it is gone one frame later.
        EXPECT_EQ(in.GetPointerDown(), f.down);
        EXPECT_EQ(in.GetPointer(), f.held);
        EXPECT_EQ(in.GetPointerUp(), f.up);
        ASSERT_EQ(in.touchCount(), f.touches);
        // The delta spans the whole frame, not the last event: from (130, 190) through (140, 190)
        // to (150, 195) gives (20, 5).
        EXPECT_EQ(in.pointerDelta(), f.delta);
        // With no touch there is no phase to read, so the phase in the "gone" row is only a
        // filler.
        if (f.touches > 0) {
            EXPECT_EQ(in.GetTouch(0).phase, f.phase);
            EXPECT_EQ(in.GetTouch(0).deltaPosition, f.delta);
            EXPECT_EQ(in.GetTouch(0).pressPosition, (Vector2{100, 200}));
        }
    }
    EXPECT_EQ(in.pointerPosition(), (Vector2{150, 195}));
}

TEST(Input, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    World world;
    Input& in = Input::Of(world);
    in.Push(InputEvent::Down({10, 10}));
    // The release is held back for the next step. Applied at once, it would end the touch before a
    // frame could see it pressed.
    in.Push(InputEvent::Up({12, 10}));
    world.Step(0.016);
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_FALSE(in.GetPointerUp());
    world.Step(0.016);
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_EQ(in.pointerPosition(), (Vector2{12, 10}));
    world.Step(0.016);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, MultiTouchSwitchDecidesWhetherASecondFingerCounts) {
    struct Case {
        const char* name;
        bool multiTouch;
        int touchesWhileBothHeld;
    };
    for (const Case& c : {Case{"on", true, 2}, Case{"off", false, 1}}) {
        SCOPED_TRACE(c.name);
        World world;
        Input& in = Input::Of(world);
        in.SetMultiTouchEnabled(c.multiTouch);
        // Finger ids 3 and 7 are not indices: GetTouch counts from the oldest touch, so index 0 is
        // finger 3.
        in.Push(InputEvent::Down({10, 10}, 3));
        world.Step(0.016);
        in.Push(InputEvent::Down({300, 400}, 7));
        world.Step(0.016);
        ASSERT_EQ(in.touchCount(), c.touchesWhileBothHeld);
        EXPECT_EQ(in.GetTouch(0).fingerId, 3);
        if (c.multiTouch) {
            EXPECT_EQ(in.GetTouch(1).fingerId, 7);
            EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
        }
        // The ignored finger's release is swallowed; the primary stays the oldest touch.
        in.Push(InputEvent::Up({300, 400}, 7));
        world.Step(0.016);
        EXPECT_TRUE(in.GetPointer());
        EXPECT_EQ(in.pointerPosition(), (Vector2{10, 10}));
    }
}

TEST(Input, KeysAreDownHeldAndUpByName) {
    World world;
    Input& in = Input::Of(world);
    in.Push(InputEvent::KeyDown("Escape"));
    world.Step(0.016);
    EXPECT_TRUE(in.GetKeyDown("Escape"));
    EXPECT_TRUE(in.GetKey("Escape"));
    EXPECT_FALSE(in.GetKey("Space"));
    world.Step(0.016);
    EXPECT_FALSE(in.GetKeyDown("Escape"));
    EXPECT_TRUE(in.GetKey("Escape"));
    in.Push(InputEvent::KeyUp("Escape"));
    // Space goes down and up within this frame, so its release waits for the next step. Escape was
    // already held, so its release applies now: the delay is per key and does not hold up the
    // whole queue.
    in.Push(InputEvent::KeyDown("Space"));
    in.Push(InputEvent::KeyUp("Space"));
    world.Step(0.016);
    EXPECT_TRUE(in.GetKeyUp("Escape"));
    EXPECT_FALSE(in.GetKey("Escape"));
    EXPECT_TRUE(in.GetKeyDown("Space"));
    world.Step(0.016);
    EXPECT_TRUE(in.GetKeyUp("Space"));
}

TEST(Input, HoverMovesThePointerWithoutATouchAndResizeChangesTheScreen) {
    World world;
    Input& in = Input::Of(world);
    EXPECT_EQ(in.screenSize(), DefaultScreenSize);
    in.Push(InputEvent::Move({44, 55}));
    in.Push(InputEvent::Resize({1080, 1920}));
    // A screen with a zero side is ignored, so the size stays at 1080 by 1920 from the event
    // before.
    in.Push(InputEvent::Resize({0, 100}));
    world.Step(0.016);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetPointer());
    EXPECT_EQ(in.pointerPosition(), (Vector2{44, 55}));
    EXPECT_EQ(in.screenSize(), (Vector2{1080, 1920}));
}

TEST(Input, CancelEndsATouchWithoutARelease) {
    World world;
    Input& in = Input::Of(world);
    in.Push(InputEvent::Down({5, 5}));
    world.Step(0.016);
    in.Push(InputEvent::Cancel());
    world.Step(0.016);
    ASSERT_EQ(in.touchCount(), 1);
    // Like a release, a canceled touch stays listed for one frame, but its phase tells the two
    // apart.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(in.GetPointer());
}

// Hands its stored events to the input once, then clears them; otherwise the same press would be
// delivered again on each later poll.
class ListSource final : public InputSource {
public:
    std::vector<InputEvent> next;
    void Poll(double, std::vector<InputEvent>& out) override {
        for (auto& e : next) out.push_back(e);
        next.clear();
    }
};

TEST(Input, SourcesAreReadInTheInputPhaseBeforeUpdates) {
    World world;
    Input& in = Input::Of(world);
    // The input takes ownership of the source, so the test keeps only a reference. The cast holds
    // because the object was made as a ListSource one expression earlier.
    auto& source = static_cast<ListSource&>(in.AddSource(std::make_unique<ListSource>()));
    source.next.push_back(InputEvent::Down({1, 2}));
    bool seenInUpdate = false;
    // A local struct cannot capture the test's variables, so the result leaves through a pointer.
    // It must be set before the world steps, because Update writes through it unchecked.
    struct Probe : Component {
        bool* seen = nullptr;
        void Update() override { *seen = Input::Of(world()).GetPointerDown(); }
    };
    world.CreateGameObject("probe").AddComponent<Probe>().seen = &seenInUpdate;
    world.Step(0.016);
    EXPECT_TRUE(seenInUpdate);
    in.RemoveSource(source);
}

}  // namespace
}  // namespace engine
