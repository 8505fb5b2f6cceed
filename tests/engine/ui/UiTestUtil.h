/*
 * Builds small UI scenes for tests and plays pointer gestures on them. MakeCanvas sets the screen
 * size and makes a root object; MakeRect and MakeImage hang children below it from a RectSpec.
 * UiScene bundles a world, canvas and event system, and its gestures all pass through Frame, which
 * queues one input event and steps the world.
 */
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

/// A root screen-space canvas on a screen of the given size.
inline Canvas& MakeCanvas(World& world, Vector2 screen = {450, 800}, std::string name = "Canvas") {
    // The size belongs to the world's input, so with several canvases in one world the last call
    // decides it.
    Input::Of(world).SetScreenSize(screen);
    GameObject& go = world.CreateGameObject(std::move(name));
    RectTransform::Of(go);
    return go.AddComponent<Canvas>();
}

// Filled by position in the tests, so the field order matters. An empty spec is a centred 100 x
// 100 rect.
struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
};

inline RectTransform& MakeRect(World& world, GameObject& parent, std::string name, const RectSpec& s) {
    GameObject& go = world.CreateGameObject(std::move(name), &parent);
    RectTransform& rt = RectTransform::Of(go);
    rt.anchorMin = s.anchorMin;
    rt.anchorMax = s.anchorMax;
    rt.pivot = s.pivot;
    rt.anchoredPosition = s.position;
    rt.sizeDelta = s.size;
    return rt;
}

inline Image& MakeImage(World& world, GameObject& parent, std::string name, const RectSpec& s) {
    return MakeRect(world, parent, std::move(name), s).gameObject().AddComponent<Image>();
}

inline void ExpectRect(const Rect& got, const Rect& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

/// A world with one 450 x 800 screen-space canvas and an event system, and pointer gestures
/// that each take one frame of 1/60 s.
struct UiScene {
    // Must stay the first member: the canvas and event system below are created in it during
    // construction.
    World world;
    Canvas& canvas = MakeCanvas(world);
    EventSystem& events = world.CreateGameObject("EventSystem").AddComponent<EventSystem>();

    void Frame(InputEvent e) {
        // Queued before the step so that this frame sees the event.
        Input::Of(world).Push(std::move(e));
        world.Step(1.0 / 60.0);
    }
    void Press(Vector2 p) { Frame(InputEvent::Down(p)); }
    void MoveTo(Vector2 p) { Frame(InputEvent::Move(p)); }
    void Release(Vector2 p) { Frame(InputEvent::Up(p)); }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    /// A press, `frames` moves along the line, then the release.
    void Drag(Vector2 from, Vector2 to, int frames) {
        Press(from);
        // Starts at 1 because the press already stands at `from`, and ends exactly on `to`. Four
        // frames give 25, 50, 75 and 100 percent, six frames in all with press and release; zero
        // frames skip the moves.
        for (int i = 1; i <= frames; ++i)
            MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        Release(to);
    }
};

}  // namespace engine::test
