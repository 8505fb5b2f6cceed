/*
 * Places a radar icon by its target's offset from the ship. Show supplies the picture, target,
 * ship and helper; StartFollow switches the node and may pop it; Update then moves the icon while
 * allowFollow is set. The icon owns its end: it destroys its own object when the target goes.
 */
#include "ocean/effects/RadarFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "engine/tween/Tween.h"
#include "engine/ui/SpriteCatalog.h"
#include "ocean/effects/RadarHelper.h"

namespace ocean {

void RadarFollow::Show(const std::string& sprite, engine::Ref<engine::Transform> target,
                       engine::Ref<engine::Transform> player, engine::Ref<RadarHelper> helper) {
    followTarget = target;
    ship = player;
    context = helper;
    if (engine::Image* image = icon.Get()) {
        image->sprite = sprite;
        engine::RectTransform* rect = iconRect.Get();
        if (!rect) rect = &engine::RectTransform::Of(image->gameObject());
        // A sprite without a size in the catalog leaves the rectangle as it was.
        if (auto size = engine::SpriteCatalog::Global().Size(sprite)) rect->SetSize(*size);
        const RadarHelper* h = helper.Get();
        if (h && h->sizePercentage != 1.0f) {
            rect->transform().SetLocalScale(engine::Vector3::one() * h->sizePercentage);
        }
    }
    // Lets Update run its course but does not activate the node; StartFollow does that.
    allowFollow = true;
}

void RadarFollow::StartFollow(bool follow) {
    allowFollow = follow;
    gameObject().SetActive(follow);
    const RadarHelper* helper = context.Get();
    if (follow && helper && !helper->isPoppingAlreadyPlayed) Pop();
}

void RadarFollow::Pop() {
    // A pop that is still playing gives way, so two never fight over the scale.
    pop.Kill();
    const RadarHelper* helper = context.Get();
    pop = engine::Tween::Scale(transform(), PopScale, PopSeconds)
              .SetLoops(helper ? helper->poppingTime : 1, engine::LoopType::Yoyo);
}

void RadarFollow::Update() {
    if (!allowFollow) return;
    engine::Transform* target = followTarget.Get();
    // A target already marked for destruction counts as gone, so the icon does not follow it in
    // its last frame.
    if (!target || target->gameObject().IsPendingDestroy()) {
        allowFollow = false;
        world().Destroy(gameObject());
        return;
    }
    const engine::Transform* player = ship.Get();
    // Without a ship there is no centre to measure from, and the icon stays where it is.
    if (!player) return;
    const engine::Vector3 from = player->position();
    const engine::Vector3 to = target->position();
    // The target's own height is left out; it is treated as lying at height 0.
    engine::Vector3 v = engine::Vector3{to.x - from.x, 0.0f - from.y, to.z - from.z} * distanceScale.Value();
    // With the ship at the origin, a target at x 30, z 40, scale 2 and offset 50, v is (60, 0, 80)
    // with length 100 and is cut to (30, 0, 40).
    if (v.magnitude() > offset) v = v.normalized() * offset;
    // World z becomes the radar's vertical axis, so that example lands at (30, 40).
    transform().SetLocalPosition({v.x, v.z, 0.0f});
}

void RadarFollow::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("followTarget", followTarget);
    r.Field("ship", ship);
    r.Field("distanceScale", distanceScale);
    r.Field("offset", offset);
    r.Field("allowFollow", allowFollow);
    r.Field("icon", icon);
    r.Field("iconRect", iconRect);
    r.Field("context", context);
}

}  // namespace ocean
