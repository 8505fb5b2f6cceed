/*
 * Carries a follower object along the spline on this object and reports arrival through a
 * callback. StartFollow bends the curve's end to the target and sets the pace, then Update
 * advances rate and places the follower from the curve's sample. Starting again during a run
 * begins at 0 with the new callback in place of the old one.
 */
#include "ocean/effects/SplineTrailFollower.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"

namespace ocean {

void SplineTrailFollower::OnEnable() {
    rate = 0.0f;
    spline = GetComponent<engine::Spline>();
}

void SplineTrailFollower::StartFollow(float duration, engine::Ref<engine::GameObject> follower, engine::Vector3 target,
                                      std::function<void()> callback) {
    engine::Spline* curve = spline.Get();
    if (!curve || curve->nodeCount() < 2) {
        // Nothing to travel along: the trail arrives at once rather than never.
        engine::Log::Warning(engine::Str("SplineTrailFollower on '", name(), "': no curve of two nodes to follow"));
        startFollow = false;
        // Runs before StartFollow returns, so a caller must be ready for completion inside its own
        // call.
        if (callback) callback();
        return;
    }
    // Nodes are stored in the curve's local space. Update writes the samples as local positions
    // too, so the follower's parent should share that space.
    const engine::Vector3 local = curve->transform().InverseTransformPoint(target);
    curve->SetNodePosition(curve->nodeCount() - 1, local);
    curve->SetNodeDirection(curve->nodeCount() - 1, local);
    rate = 0.0f;
    // Four nodes and a duration of 3 give 0.75 seconds per node; the end lies at rate 3, reached
    // after 2.25 seconds.
    DurationInSecond = duration / static_cast<float>(curve->nodeCount());
    Follower = follower;
    onComplete = std::move(callback);
    startFollow = true;
}

void SplineTrailFollower::Update() {
    if (!startFollow) return;
    const engine::Spline* curve = spline.Get();
    if (!curve || curve->nodeCount() < 2) {
        startFollow = false;
        return;
    }
    const float last = static_cast<float>(curve->nodeCount() - 1);
    // A duration of zero or less jumps past the end, so the trail completes on its first update.
    rate += DurationInSecond > 0.0f ? world().time().deltaTime / DurationInSecond : last + 1.0f;
    if (rate > last) {
        rate -= last;
        // Cleared before the callback runs, so a StartFollow made inside it keeps the flag it
        // sets.
        startFollow = false;
        // The callback may start the next trail on this follower; it gets a fresh slot.
        std::function<void()> done = std::move(onComplete);
        onComplete = nullptr;
        if (done) done();
        return;
    }
    if (engine::GameObject* follower = Follower.Get()) {
        engine::CurveSample sample = curve->GetSample(rate);
        follower->transform().SetLocalPosition(sample.location);
        follower->transform().SetLocalRotation(sample.Rotation());
    }
}

void SplineTrailFollower::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("spline", spline);
    r.Field("rate", rate);
    r.Field("Follower", Follower);
    r.Field("DurationInSecond", DurationInSecond);
    r.Field("startFollow", startFollow);
}

}  // namespace ocean
