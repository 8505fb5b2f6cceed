#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

/// Fixed stays where it was authored; floating appears under the finger and stays there while
/// held; dynamic appears under the finger and follows it when it pulls beyond moveThreshold.
enum class JoystickType { Fixed = 0, Floating = 1, Dynamic = 2 };

/// Bit flags: horizontal 2, vertical 4, both 6; 0 means no axis.
enum class AxisOptions { None = 0, Horizontal = 2, Vertical = 4, Both = 6 };

inline AxisOptions operator|(AxisOptions a, AxisOptions b) {
    return static_cast<AxisOptions>(static_cast<int>(a) | static_cast<int>(b));
}
inline AxisOptions operator&(AxisOptions a, AxisOptions b) {
    return static_cast<AxisOptions>(static_cast<int>(a) & static_cast<int>(b));
}
inline AxisOptions WithoutAxis(AxisOptions a, AxisOptions b) {
    return static_cast<AxisOptions>(static_cast<int>(a) & ~static_cast<int>(b));
}
inline bool HasAxis(AxisOptions flags, AxisOptions axis) {
    return (static_cast<int>(flags) & static_cast<int>(axis)) != 0;
}

/// The on-screen stick. Its own object is the touch area (it needs a raycast-target graphic on
/// it or below it); `background` is the ring and `handle` the knob, a child of the background.
class Joystick final : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    JoystickType joystickType = JoystickType::Fixed;
    /// How far the handle travels, as a share of the background's radius.
    float handleRange = 1.0f;
    /// Input lengths at or below this read as zero.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    /// Dynamic mode: input length beyond which the background follows the finger.
    float moveThreshold = 1.0f;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    /// Changes the mode; floating and dynamic hide the background until touched.
    void SetMode(JoystickType mode);
    void SetAxisOptions(AxisOptions value) { axisOptions = value; }

    /// The raw input: length at most 1, zero inside the dead zone, 0 on an axis that is off.
    Vector2 input() const { return rawInput; }
    /// The raw x, snapped to -1, 0 or 1 when snapX is on.
    float Horizontal() const;
    float Vertical() const;
    /// (Horizontal, Vertical), no longer than 1 (a snapped diagonal is shortened).
    Vector2 Direction() const;
    /// -1, 0 or 1 for a component of the input. With both axes on, the input's direction picks
    /// one of eight 45-degree sectors: within 22.5 degrees of vertical the horizontal snap is 0,
    /// within 22.5 degrees of horizontal the vertical snap is 0.
    float SnapFloat(float value, AxisOptions snapAxis) const;
    bool isHeld() const { return held; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Reflect(Reflector& r) override;

protected:
    void Start() override;

private:
    void PlaceBackgroundAt(Vector2 screenPoint);
    float CanvasScale() const;

    Vector2 rawInput;
    Vector2 fixedPosition;
    bool fixedRecorded = false;
    bool held = false;
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::JoystickType, "JoystickType", {0, "Fixed"}, {1, "Floating"}, {2, "Dynamic"});
ENGINE_REFLECT_ENUM(engine::AxisOptions, "AxisOptions", {0, "None"}, {2, "Horizontal"}, {4, "Vertical"}, {6, "Both"});
