#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/SharedReference.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ocean {

class RadarHelper;

/// One icon on the radar, placed every frame by its target's direction and distance from
/// the ship; targets beyond the radar's range sit on its rim.
class RadarFollow final : public engine::Component {
public:
    /// The pop: a scale to this over PopSeconds, back and forth.
    static constexpr float PopScale = 1.2f;
    static constexpr float PopSeconds = 0.5f;

    engine::Ref<engine::Transform> followTarget;
    engine::Ref<engine::Transform> ship;
    /// Radar units per world unit.
    engine::SharedReference<float> distanceScale;
    /// The radar's radius.
    float offset = 0.0f;
    bool allowFollow = false;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::RectTransform> iconRect;
    engine::Ref<RadarHelper> context;

    /// Takes the icon (at its native size, scaled by the helper's size) and follows on.
    void Show(const std::string& sprite, engine::Ref<engine::Transform> target, engine::Ref<engine::Transform> player,
              engine::Ref<RadarHelper> helper);
    /// Shows or hides the node; showing pops it unless the helper's pop has played.
    void StartFollow(bool follow);
    void Pop();

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    engine::TweenHandle pop;
};

}  // namespace ocean
