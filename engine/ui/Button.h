#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

enum class ButtonTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };

/// Tint colours per state, multiplied by colorMultiplier.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
    /// Authored for the renderer's cross-fade; the model switches at once.
    float fadeDuration = 0.1f;
    void Reflect(Reflector& r);
};

/// Sprites shown per state by a sprite swap; an empty name keeps the image's own sprite.
struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
    void Reflect(Reflector& r);
};

enum class ButtonState { Normal, Pressed, Disabled };

/// A clickable control: a press and a release over it, while interactable (its own flag and
/// every canvas group above), invoke onClick: the authored bindings, then the code listeners.
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    /// The graphic that shows the state; unset means the graphic on the button's own object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;
    ActionList onClick;

    bool IsInteractable() const;
    void SetInteractable(bool value);
    ButtonState state() const;
    Graphic* target() const;
    /// Clicks from code, as a pointer would. False (nothing invoked) when not interactable.
    bool Press();
    /// Writes the state's tint or sprite to the target graphic.
    void ApplyVisualState();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override { ApplyVisualState(); }
    void LateUpdate() override { ApplyVisualState(); }
    void OnDisable() override;

private:
    bool pressed = false;
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::ButtonTransition, "ButtonTransition", {0, "None"}, {1, "ColorTint"}, {2, "SpriteSwap"});
