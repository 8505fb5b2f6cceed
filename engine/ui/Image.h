#pragma once

#include <string>

#include "engine/reflect/Reflector.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

/// A sprite (by name) or a plain coloured rectangle.
class Image final : public Graphic {
public:
    std::string sprite;
    /// Shown instead of `sprite` while set (a button's sprite swap). Not authored.
    std::string overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the starting edge or corner.
    int fillOrigin = 0;
    /// Drawn share of a filled image, 0 to 1.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    float clampedFillAmount() const { return Mathf::Clamp01(fillAmount); }
    /// The local rectangle the sprite covers: the whole rectangle, or the largest one of the
    /// sprite's aspect centred in it when preserveAspect is on and the sprite's size is known.
    Rect DrawRect();
    /// The drawn part of a horizontally or vertically filled image; the draw rectangle otherwise.
    Rect FilledRect();
    Vector2 PreferredSize() override;

    void Reflect(Reflector& r) override;
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::ImageType, "ImageType", {0, "Simple"}, {1, "Sliced"}, {2, "Tiled"}, {3, "Filled"});
ENGINE_REFLECT_ENUM(engine::FillMethod, "FillMethod", {0, "Horizontal"}, {1, "Vertical"}, {2, "Radial90"},
                    {3, "Radial180"}, {4, "Radial360"});
