/*
 * Turns presses and drags into a stick vector. A press runs through OnDrag as well, which measures
 * the pointer from the background's position in units of its radius and stores the result in
 * rawInput. Horizontal, Vertical and Direction derive their values from rawInput on each call, so
 * snapping never alters what is stored. The held flag decides whether a floating or dynamic
 * background is visible when the mode changes.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The position has to be recorded before SetMode, which writes it back in fixed mode. Until then
// fixedRecorded keeps SetMode from moving the background to a zero position.
void Joystick::Start() {
    if (RectTransform* bg = background.Get()) {
        fixedPosition = bg->anchoredPosition;
        fixedRecorded = true;
    }
    SetMode(joystickType);
}

void Joystick::SetMode(JoystickType mode) {
    joystickType = mode;
    RectTransform* bg = background.Get();
    if (!bg) return;
    if (mode == JoystickType::Fixed) {
        if (fixedRecorded) bg->anchoredPosition = fixedPosition;
        bg->gameObject().SetActive(true);
    } else {
        // Using held keeps the background visible when the mode changes in the middle of a press.
        bg->gameObject().SetActive(held);
    }
}

// Pixels per canvas unit; without a background or canvas it is 1.
float Joystick::CanvasScale() const {
    RectTransform* bg = background.Get();
    if (!bg) return 1.0f;
    Canvas* c = bg->rootCanvas();
    if (!c) return 1.0f;
    c->ApplyScreenScaling();
    return c->currentScaleFactor();
}

void Joystick::PlaceBackgroundAt(Vector2 screenPoint) {
    RectTransform* bg = background.Get();
    RectTransform* area = bg ? bg->parentRect() : nullptr;
    if (!bg || !area) return;
    // Move the background's pivot onto the point: the offset between where the point lies in
    // the parent's space and where the pivot lies now goes into the anchored position.
    Vector2 local = area->ScreenToLocalPoint(screenPoint);
    // Resolve comes first so that localPosition reflects the current anchored position before the
    // offset is taken from it.
    bg->Resolve();
    Vector3 now = bg->transform().localPosition();
    bg->anchoredPosition += Vector2{local.x - now.x, local.y - now.y};
    bg->Resolve();
}

void Joystick::OnPointerDown(PointerEventData& data) {
    held = true;
    if (joystickType != JoystickType::Fixed) {
        if (RectTransform* bg = background.Get()) {
            bg->gameObject().SetActive(true);
            PlaceBackgroundAt(data.position);
        }
    }
    // The background must already be in place here, because OnDrag measures from it.
    OnDrag(data);
}

void Joystick::OnDrag(PointerEventData& data) {
    RectTransform* bg = background.Get();
    if (!bg) return;
    bg->Resolve();
    Vector3 centre = bg->transform().position();
    Vector2 radius = bg->size() * 0.5f;
    float scale = CanvasScale();
    if (radius.x <= 0 || radius.y <= 0 || scale <= 0) return;
    // With a radius of 50 units and a scale of 2, a pointer 50 pixels to the right reads 50 / 100
    // = 0.5.
    Vector2 in{(data.position.x - centre.x) / (radius.x * scale), (data.position.y - centre.y) / (radius.y * scale)};
    if (axisOptions == AxisOptions::Horizontal)
        in.y = 0;
    else if (axisOptions == AxisOptions::Vertical)
        in.x = 0;
    else if (axisOptions == AxisOptions::None)
        in = {};
    float magnitude = in.magnitude();
    Vector2 normalised = in.normalized();
    // Only the excess moves the background: a length of 1.5 with threshold 1 and radius 50 shifts
    // it 25 units along the pull. The anchored position is in canvas units, so the scale is left
    // out.
    if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold) {
        Vector2 difference = normalised * (magnitude - moveThreshold);
        bg->anchoredPosition += Vector2{difference.x * radius.x, difference.y * radius.y};
    }
    // Lengths between the dead zone and 1 pass through unscaled, so with a dead zone of 0.2 the
    // output jumps from 0 to just above 0.2.
    if (magnitude > deadZone) {
        if (magnitude > 1.0f) in = normalised;
    } else {
        in = {};
    }
    rawInput = in;
    if (RectTransform* h = handle.Get()) h->anchoredPosition = Vector2{in.x * radius.x, in.y * radius.y} * handleRange;
}

void Joystick::OnPointerUp(PointerEventData&) {
    held = false;
    rawInput = {};
    if (RectTransform* h = handle.Get()) h->anchoredPosition = {};
    if (joystickType != JoystickType::Fixed) {
        if (RectTransform* bg = background.Get()) bg->gameObject().SetActive(false);
    }
}

// The angle from up runs from 0 to 180 degrees, so left and right share the same tests. An input
// of (0.3, 0.9) lies about 18 degrees from up, giving 0 horizontally and 1 vertically. With a
// single axis on, the sign alone decides.
float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0.0f) return 0.0f;
    float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions == AxisOptions::Both) {
        float angle = Vector3::Angle(Vector3{rawInput.x, rawInput.y, 0}, Vector3::up());
        if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
        if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
        return value;
    }
    return sign;
}

float Joystick::Horizontal() const { return snapX ? SnapFloat(rawInput.x, AxisOptions::Horizontal) : rawInput.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(rawInput.y, AxisOptions::Vertical) : rawInput.y; }

Vector2 Joystick::Direction() const { return Vector2::ClampMagnitude({Horizontal(), Vertical()}, 1.0f); }

void Joystick::Reflect(Reflector& r) {
    r.Field("joystickType", joystickType);
    r.Field("handleRange", handleRange);
    r.Field("deadZone", deadZone);
    r.Field("axisOptions", axisOptions);
    r.Field("snapX", snapX);
    r.Field("snapY", snapY);
    r.Field("moveThreshold", moveThreshold);
    r.Field("background", background);
    r.Field("handle", handle);
}

}  // namespace engine
