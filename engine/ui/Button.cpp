/*
 * Turns pointer events into a pressed flag and clicks, and shows the resulting state on a graphic.
 * The state is not stored but derived from interactability and the flag, so code here that changes
 * either calls ApplyVisualState afterwards. A click goes through Press, which can also be called
 * by name through reflection and so makes its own checks.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("selectedColor", selectedColor);
    r.Field("disabledColor", disabledColor);
    r.Field("colorMultiplier", colorMultiplier);
    r.Field("fadeDuration", fadeDuration);
}

void SpriteState::Reflect(Reflector& r) {
    r.Field("highlightedSprite", highlightedSprite);
    r.Field("pressedSprite", pressedSprite);
    r.Field("selectedSprite", selectedSprite);
    r.Field("disabledSprite", disabledSprite);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Button::SetInteractable(bool value) {
    interactable = value;
    ApplyVisualState();
}

// Disabled wins over pressed. The flag itself is kept, so a button made interactable again while
// still held shows as pressed.
ButtonState Button::state() const {
    if (!IsInteractable()) return ButtonState::Disabled;
    return pressed ? ButtonState::Pressed : ButtonState::Normal;
}

// Falls back to a graphic on the button's own object when none is set or the set one is gone. The
// result can still be null.
Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

// Returns whether onClick was invoked.
bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::ApplyVisualState() {
    Graphic* g = target();
    if (!g) return;
    ButtonState s = state();
    if (transition == ButtonTransition::ColorTint) {
        Color c = s == ButtonState::Disabled  ? colors.disabledColor
                  : s == ButtonState::Pressed ? colors.pressedColor
                                              : colors.normalColor;
        g->tintColor = c * colors.colorMultiplier;
    } else {
        // Resets the tint, so a colour left from an earlier ColorTint does not stay after the
        // transition changes. The override sprite is cleared below for the same reason.
        g->tintColor = Color::white();
    }
    if (auto* image = dynamic_cast<Image*>(g)) {
        if (transition == ButtonTransition::SpriteSwap) {
            image->overrideSprite = s == ButtonState::Disabled  ? spriteState.disabledSprite
                                    : s == ButtonState::Pressed ? spriteState.pressedSprite
                                                                : std::string();
        } else {
            image->overrideSprite.clear();
        }
    }
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    ApplyVisualState();
}

void Button::OnPointerUp(PointerEventData&) {
    // Done without an interactable check, so a button disabled while held still lets go.
    pressed = false;
    ApplyVisualState();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnDisable() {
    // Drops a press in progress, so the button does not come back pressed when enabled again.
    pressed = false;
    ApplyVisualState();
}

void Button::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Field("transition", transition);
    r.Field("targetGraphic", targetGraphic);
    r.Field("colors", colors);
    r.Field("spriteState", spriteState);
    r.Field("onClick", onClick);
    r.Method("Press", &Button::Press);
    r.Method("SetInteractable", &Button::SetInteractable);
}

}  // namespace engine
