#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

/// The window the game opens with; a world without an app's resize reports this size.
inline constexpr Vector2 DefaultScreenSize{450.0f, 800.0f};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One pointer on the screen this frame: a finger, or the mouse while its button is held.
/// Positions are screen pixels, y up, origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 deltaPosition;
    Vector2 pressPosition;
    TouchPhase phase = TouchPhase::Began;
    /// Unscaled seconds since the previous frame.
    float deltaTime = 0.0f;
};

enum class InputEventKind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, ScreenResize };

/// What an input source reports; the Input system turns these into per-frame state.
struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    int pointerId = 0;
    /// Screen pixels for pointer events; the new size for ScreenResize.
    Vector2 position;
    /// Key name for key events ("Escape", "Space", "A").
    std::string key;

    static InputEvent Down(Vector2 p, int id = 0) { return {InputEventKind::PointerDown, id, p, {}}; }
    static InputEvent Move(Vector2 p, int id = 0) { return {InputEventKind::PointerMove, id, p, {}}; }
    static InputEvent Up(Vector2 p, int id = 0) { return {InputEventKind::PointerUp, id, p, {}}; }
    static InputEvent Cancel(int id = 0) { return {InputEventKind::PointerCancel, id, {}, {}}; }
    static InputEvent KeyDown(std::string name) { return {InputEventKind::KeyDown, 0, {}, std::move(name)}; }
    static InputEvent KeyUp(std::string name) { return {InputEventKind::KeyUp, 0, {}, std::move(name)}; }
    static InputEvent Resize(Vector2 size) { return {InputEventKind::ScreenResize, 0, size, {}}; }
};

}  // namespace engine
