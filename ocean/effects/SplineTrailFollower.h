#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Spline.h"

namespace ocean {

/// Moves an object along the curve on its own object, to a target, for the UI trails.
/// A curve of n nodes is travelled in duration x (n - 1) / n seconds.
class SplineTrailFollower final : public engine::Component {
public:
    engine::Ref<engine::Spline> spline;
    /// Position along the curve in node units.
    float rate = 0.0f;
    engine::Ref<engine::GameObject> Follower;
    /// Seconds per node.
    float DurationInSecond = 1.0f;
    bool startFollow = false;
    std::function<void()> onComplete;

    /// `target` is a world position; the curve's last node moves there.
    void StartFollow(float duration, engine::Ref<engine::GameObject> follower, engine::Vector3 target,
                     std::function<void()> callback);

    void Reflect(engine::Reflector& r) override;

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace ocean
