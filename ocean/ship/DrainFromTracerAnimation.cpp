/*
 * Lowers the drill bones by tween, lets the caller continue when they arrive, and brings them back
 * up on StopDrill. animationStarted is the gate between the two: StartDrainAnimation sets it,
 * StopDrill clears it, and the arrival callbacks do nothing once it is false. originalY is read
 * from the first bone before a descent, so the drill knows its way back, and MeshHandler drops
 * that height when the boat model is replaced.
 */
#include "ocean/ship/DrainFromTracerAnimation.h"

#include "engine/reflect/Reflector.h"
#include "engine/tween/Tween.h"
#include "ocean/ship/BoatMeshHandler.h"

namespace ocean {

BoatMeshHandler* DrainFromTracerAnimation::MeshHandler() {
    const engine::Transform* root = mesh.Get();
    BoatMeshHandler* handler = BoatMeshHandler::Resolve(boatMeshHandler, root ? &root->gameObject() : nullptr);
    // A new model rests at its own height, not at the one read from the model it replaced.
    if (handler && !(restHeightOwner == engine::Ref<BoatMeshHandler>(handler))) {
        // -3 lies below NotRead, so the next descent reads the height afresh. A first owner has
        // replaced nothing and keeps originalY as it was set.
        if (restHeightOwner.IsSet()) originalY = -3.0f;
        restHeightOwner = handler;
    }
    return handler;
}

void DrainFromTracerAnimation::StartAttachToOilTracer(engine::Ref<engine::GameObject>, std::function<void()> callback) {
    if (callback) callback();
}

void DrainFromTracerAnimation::StartDrainAnimation(std::function<void()> callback) {
    // Must be set before DrillAnimationOn, whose completion handler gives up when the flag is
    // false.
    animationStarted = true;
    if (auto* channel = startDrillAnimationAfterMoveCenter.Get()) channel->Raise();
    // The tween can outlive this component, so the callbacks hold a Ref and look it up when they
    // run.
    engine::Ref<DrainFromTracerAnimation> self(this);
    DrillAnimationOn(DrillDownHeight, [self, callback = std::move(callback)] {
        DrainFromTracerAnimation* me = self.Get();
        if (!me || !me->animationStarted) return;
        BoatMeshHandler* handler = me->MeshHandler();
        engine::GameObject* fx = me->satisfactionFX.Get();
        if (fx && handler && !handler->drillBone.empty() && handler->drillBone.front().Get()) {
            const engine::Vector3 bone = handler->drillBone.front()->position();
            const engine::Vector3 at = fx->transform().position();
            fx->transform().SetPosition({bone.x, at.y, bone.z});
        }
        if (fx) fx->SetActive(true);
        if (callback) callback();
    });
}

void DrainFromTracerAnimation::DrillAnimationOn(float height, std::function<void()> callback) {
    BoatMeshHandler* handler = MeshHandler();
    if (!handler || handler->drillBone.empty() || !handler->drillBone.front().Get()) {
        engine::Log::Warning("DrainFromTracerAnimation: the boat model has no drill bones; the drill cannot go down");
        // The callback is dropped here, so whatever waits for the drill's arrival does not begin.
        return;
    }
    // Read only while unset: on a later descent the bones may still be on their way up, and that
    // passing height would be stored as the resting one.
    if (originalY <= NotRead) originalY = handler->drillBone.front()->position().y;
    const float duration = drillReachZoneSpeed.Value();
    engine::Ref<DrainFromTracerAnimation> self(this);
    engine::Ref<BoatMeshHandler> handlerRef(handler);
    bool first = true;
    for (const auto& boneRef : handler->drillBone) {
        engine::Transform* bone = boneRef.Get();
        if (!bone) continue;
        // Height only: the ship may still be sailing while the drill goes down.
        engine::TweenHandle move = engine::Tween::MoveY(*bone, height, duration);
        // The bones share one duration, so the first one's completion stands for them all and the
        // callback runs once, not once per bone.
        if (first) {
            move.OnComplete([self, handlerRef, callback] {
                DrainFromTracerAnimation* me = self.Get();
                if (!me || !me->animationStarted) return;
                engine::Tween::Play(DrillRotationId);
                if (auto* h = handlerRef.Get()) h->ActivePump();
                if (callback) callback();
            });
            first = false;
        }
    }
}

void DrainFromTracerAnimation::DrillAnimationOff() {
    engine::Tween::Kill(DrillRotationId);
    BoatMeshHandler* handler = MeshHandler();
    if (!handler) return;
    handler->DeActivePump();
    // With no height read yet, the first bone's present height becomes the target for all of them.
    if (originalY <= NotRead && !handler->drillBone.empty() && handler->drillBone.front().Get()) {
        originalY = handler->drillBone.front()->position().y;
    }
    for (const auto& boneRef : handler->drillBone) {
        engine::Transform* bone = boneRef.Get();
        if (!bone) continue;
        engine::Tween::MoveY(*bone, originalY, DrillUpDuration);
    }
}

void DrainFromTracerAnimation::KillBoneTweens(BoatMeshHandler& handler) {
    for (const auto& boneRef : handler.drillBone) {
        if (auto* bone = boneRef.Get()) engine::Tween::Kill(*bone);
    }
}

void DrainFromTracerAnimation::StopDrill() {
    animationStarted = false;
    engine::Tween::Kill(gameObject());
    // The bones' own tweens target the bones, not this object: left running, a descent would
    // finish after the stop and fight the way back up.
    if (BoatMeshHandler* handler = MeshHandler()) KillBoneTweens(*handler);
    // Comes after the kill because it starts the upward tweens on the same bones, which a later
    // kill would end too.
    DrillAnimationOff();
    if (auto* fx = satisfactionFX.Get()) fx->SetActive(false);
    if (auto* body = myBody.Get()) {
        // Assigned, not added: other constraints on the body are lifted, leaving it free to move
        // and to turn about Y.
        body->constraints =
            engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ;
    }
}

void DrainFromTracerAnimation::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("satisfactionFX", satisfactionFX);
    r.Field("myBody", myBody);
    r.Field("drillReachZoneSpeed", drillReachZoneSpeed);
    r.Field("originalY", originalY);
    r.Field("mesh", mesh);
    r.Field("boatMeshHandler", boatMeshHandler);
    r.Field("startDrillAnimationAfterMoveCenter", startDrillAnimationAfterMoveCenter);
    r.Field("animationStarted", animationStarted);
    r.Method("DrillAnimationOff", &DrainFromTracerAnimation::DrillAnimationOff);
    r.Method("StopDrill", &DrainFromTracerAnimation::StopDrill);
}

}  // namespace ocean
