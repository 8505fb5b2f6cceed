/*
 * Delivers the proceeds of a sale, and can also pile up money objects in a grid. AddMoney either
 * schedules a delayed coin grant for the player or stores the amount in the area's warehouse while
 * an effect flies there. Pending grants are kept as tween handles, and pause, quit and destruction
 * complete them early. The warehouse is looked up on first need and kept in _wareHouse, which the
 * effect also uses as its target. Awake measures the money template, and InstantiateCubic relies
 * on those sizes.
 */
#include "ocean/selling/SpawnerCollectables.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflector.h"
#include "engine/tween/Tween.h"
#include "ocean/effects/AreaLookup.h"
#include "ocean/selling/IWarehouseStore.h"

namespace ocean {

void SpawnerCollectables::Awake() {
    if (const engine::Template* source = MoneyTemplate.Get()) {
        // A temporary copy is made just to read its collider's size, then destroyed at once so
        // that it does not stay in the world. Without a box collider, size keeps its earlier
        // value.
        if (engine::GameObject* probe = engine::Instantiate(*source)) {
            if (const auto* box = probe->GetComponentInChildren<engine::BoxCollider>(true)) size = box->size;
            world().DestroyImmediate(*probe);
        }
        y = size.y + ySpace;
        // How many objects fit along a side: 2 divided by 0.5 gives 4. A zero size gives 0 instead
        // of a division by zero.
        amountX = size.x != 0.0f ? cubeDimension.x / size.x : 0.0f;
        amountY = size.z != 0.0f ? cubeDimension.z / size.z : 0.0f;
    }
    if (!targetTag.empty()) {
        if (engine::GameObject* target = world().FindWithTag(targetTag)) {
            CoinsPosition = target->GetComponent<engine::RectTransform>();
        }
    }
}

IWarehouseStore* SpawnerCollectables::Warehouse() {
    if (auto* held = dynamic_cast<IWarehouseStore*>(_wareHouse.Get())) return held;
    const int zone = AreaLookup::GetCurrentZone(world(), transform().position());
    // Searches all components, as the interface is not a component class itself, and keeps the
    // first store in this zone. A failed search keeps nothing, so the next call searches again.
    for (engine::Component* c : world().FindObjectsOfType<engine::Component>()) {
        auto* store = dynamic_cast<IWarehouseStore*>(c);
        if (store && AreaLookup::GetCurrentZone(world(), c->transform().position()) == zone) {
            _wareHouse = c;
            return store;
        }
    }
    return nullptr;
}

// True comes only from a warehouse that overflowed. Without a warehouse the result is false but
// the remainder is the whole amount, so the flag alone does not show that the money arrived.
bool SpawnerCollectables::AddMoney(float amount, bool storeToWarehouse, ResourceType type, float& remainder) {
    remainder = 0.0f;
    if (!storeToWarehouse) {
        MoveToPlayer(type, amount);
        return false;
    }
    PlayFX(FX);
    IWarehouseStore* store = Warehouse();
    if (!store) {
        engine::Log::Error("SpawnerCollectables: no warehouse in this area; a helper's proceeds are lost");
        remainder = amount;
        return false;
    }
    return store->StoreData(type, amount, remainder);
}

void SpawnerCollectables::MoveToPlayer(ResourceType type, float amount) {
    if (auto* trail = trailBuildingFXManager.Get()) trail->ShowTrail(type);
    // Finished handles are dropped here, so the list does not grow with each sale.
    std::erase_if(grants, [](const engine::TweenHandle& g) { return !g.IsActive(); });
    engine::Ref<engine::EventChannel<float>> channel = addCoins;
    // Captures the channel and the amount but not this component, so the grant does not depend on
    // its fields.
    grants.push_back(engine::Tween::DelayedCall(GrantDelay, [channel, amount] {
        if (auto* c = channel.Get()) c->Raise(amount);
    }));
}

size_t SpawnerCollectables::pendingGrants() const {
    return static_cast<size_t>(std::count_if(grants.begin(), grants.end(), [](const auto& g) { return g.IsActive(); }));
}

void SpawnerCollectables::DeliverPendingGrants() {
    // The sold oil is already gone from the saved tank; a grant still in flight when the
    // game stops would take the money with it.
    std::vector<engine::TweenHandle> due;
    // Swapped out first, so a grant that leads to a new one does not change the list being walked,
    // and a destroy after a quit finds nothing left to pay twice.
    due.swap(grants);
    for (engine::TweenHandle& g : due) g.Complete();
}

void SpawnerCollectables::OnApplicationPause(bool paused) {
    // Mobile systems may end a paused app without a quit call, so the money is delivered now.
    if (paused) DeliverPendingGrants();
}

void SpawnerCollectables::OnApplicationQuit() { DeliverPendingGrants(); }

void SpawnerCollectables::OnDestroy() { DeliverPendingGrants(); }

void SpawnerCollectables::PlayFX(engine::Ref<engine::Transform> effect) {
    engine::Transform* fx = effect.Get();
    if (!fx) return;
    fx->SetLocalPosition(engine::Vector3::zero());
    fx->gameObject().SetActive(true);
    const auto* building = _wareHouse.Get();
    // Warehouse() is called for its side effect: on success it fills _wareHouse, which is then
    // read as a component with a position.
    if (!building && Warehouse()) building = _wareHouse.Get();
    if (!building) return;
    const engine::Vector3 from = fx->position();
    const engine::Vector3 to = building->transform().position();
    const float height = JumpPower;
    engine::Tween::Value(0.0f, 1.0f, JumpDuration,
                         [effect, from, to, height](float t) {
                             if (auto* f = effect.Get()) {
                                 engine::Vector3 p = engine::Vector3::LerpUnclamped(from, to, t);
                                 // Adds an arc that is zero at both ends and highest halfway: with
                                 // a height of 2 it adds 1.5 at t = 0.25 and 2 at t = 0.5.
                                 p.y += height * 4.0f * t * (1.0f - t);
                                 f->SetPosition(p);
                             }
                         })
        .SetEase(engine::Ease::Linear)
        .SetTarget(*fx)
        .OnComplete([effect] {
            if (auto* f = effect.Get()) {
                f->gameObject().SetActive(false);
                f->SetLocalPosition(engine::Vector3::zero());
            }
        });
}

void SpawnerCollectables::InstantiateCubic() {
    // MaxAmount limits full layers, not objects: with 16 objects to a layer, a limit of 3 allows
    // 48.
    if (cubeDimension == engine::Vector3::zero() || stackNumber >= MaxAmount) return;
    const engine::Template* source = MoneyTemplate.Get();
    engine::Transform* holder = parent.Get();
    if (!source || !holder) return;
    engine::GameObject* cube = engine::Instantiate(*source, &holder->gameObject());
    if (!cube) return;
    // Uses the counters before they advance, so the first object lies at (space, 0, space).
    cube->transform().SetLocalPosition({space + size.x * static_cast<float>(xNumbers),
                                        y * static_cast<float>(stackNumber),
                                        size.z * static_cast<float>(zNumbers) + space});
    cube->transform().SetLocalRotation(engine::Quaternion::identity());
    money.emplace_back(cube);
    ++xNumbers;
    // With both limits at 4, the fourth object closes a row and the sixteenth closes the layer. A
    // limit of 2.5 is reached at 3, so a fraction rounds up.
    if (amountY <= static_cast<float>(xNumbers)) {
        ++zNumbers;
        xNumbers = 0;
    }
    if (amountX <= static_cast<float>(zNumbers)) {
        xNumbers = 0;
        zNumbers = 0;
        ++stackNumber;
    }
    // Shifts the holder by half the pile's dimensions to centre it. The position is assigned, not
    // added to, so repeating it for each object does not move the pile.
    holder->SetLocalPosition(cubeDimension * -0.5f);
}

void SpawnerCollectables::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("addCoins", addCoins);
    r.Field("trailBuildingFXManager", trailBuildingFXManager);
    r.Field("FX", FX);
    r.Field("JumpPower", JumpPower);
    r.Field("_wareHouse", _wareHouse);
    r.Field("MoneyTemplate", MoneyTemplate);
    r.Field("money", money);
    r.Field("space", space);
    r.Field("ySpace", ySpace);
    r.Field("cubeDimension", cubeDimension);
    r.Field("parent", parent);
    r.Field("stackNumber", stackNumber);
    r.Field("zNumbers", zNumbers);
    r.Field("xNumbers", xNumbers);
    r.Field("amountX", amountX);
    r.Field("amountY", amountY);
    r.Field("y", y);
    r.Field("size", size);
    r.Field("MaxAmount", MaxAmount);
    r.Field("targetTag", targetTag);
    r.Field("CoinsPosition", CoinsPosition);
    r.Method("PlayFX", &SpawnerCollectables::PlayFX);
    r.Method("InstantiateCubic", &SpawnerCollectables::InstantiateCubic);
    r.Method("Collect", &SpawnerCollectables::Collect);
    r.Method("StartInstantiate", &SpawnerCollectables::StartInstantiate);
    r.Method("Stop", &SpawnerCollectables::Stop);
}

}  // namespace ocean
