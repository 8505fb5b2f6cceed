#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

/// The root of a UI tree. A screen-space canvas covers the screen: its rectangle is the screen
/// size divided by the scale factor and its Transform is placed so that world units below it
/// are screen pixels. A world-space canvas keeps its authored Transform and rectangle.
class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Canvases draw in ascending order; the highest is hit first.
    int sortingOrder = 0;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    /// The scale of a constant-pixel-size canvas.
    float scaleFactor = 1.0f;
    /// The screen the layout was authored for (scale-with-screen-size).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales by the width ratio, 1 by the height ratio, between them a blend in log space.
    float matchWidthOrHeight = 0.0f;

    /// The scale factor for a screen of that size.
    float ComputeScaleFactor(Vector2 screen) const;
    /// The factor in force after the last resolve.
    float currentScaleFactor() const { return appliedScale; }
    /// The screen size this canvas covers (the world's input screen size).
    Vector2 screenSize() const;
    bool isRootCanvas() const;
    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    Canvas* rootCanvas();

    /// Sizes and places a root screen-space canvas for the current screen.
    void ApplyScreenScaling();
    /// Runs the layout of this canvas's tree: content size fitters, then layout groups, then
    /// every rect transform writes its Transform. The UI layout system runs it for every root
    /// canvas at the start of each frame (after input) and before drawing.
    void UpdateLayout();
    /// Every root canvas of the world.
    static void UpdateAllLayouts(World& world);

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;

private:
    float appliedScale = 1.0f;
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::RenderMode, "RenderMode", {0, "ScreenSpaceOverlay"}, {2, "WorldSpace"});
ENGINE_REFLECT_ENUM(engine::CanvasScaleMode, "CanvasScaleMode", {0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"});
