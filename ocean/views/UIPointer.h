#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

namespace ocean {

/// A screen-space arrow that points at a world target: held at the screen's edge while the
/// target is off screen, optionally hidden while the target can be seen.
class UIPointer final : public engine::Component {
public:
    engine::Ref<engine::Image> _UIImage;
    engine::Ref<engine::Image> icon;
    /// The part that turns towards the target.
    engine::Ref<engine::Transform> _pointerPivot;
    engine::Ref<engine::Transform> _target;
    bool _rotate = true;
    /// Pushed away from the screen centre on each axis.
    engine::Vector2 _followOffset;
    bool hideInsideTheScreen = false;
    /// Authored with the tutorial screens; the arrow does not read it.
    bool allowTutorial = false;
    /// The main camera, taken before the first frame.
    engine::Ref<engine::Camera> _cameraRef;
    bool _initialized = false;
    /// Kept upright whatever the pivot does.
    engine::Ref<engine::Transform> iconParent;

    void OnSellTutorialStart(engine::Ref<engine::GameObject> target);
    void OnSellTutorialEnd();
    void SetIcon(const std::string& sprite);
    void SetHideInsideTheScreen(bool hide);
    bool isArrowShown() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    void ShowArrow(engine::Transform& target);
    void HideArrow();
};

}  // namespace ocean
