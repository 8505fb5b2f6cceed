/*
 * Caches a boat model's materials and rest positions, then changes its look as the tank, drill and
 * stamina levels change. Awake has to run first: the pump methods work on the pumpMaterials it
 * collects, and a drop to tank level 0 restores the spin position it saved. Code that alters tanks
 * must end in RebuildTankMaterials, or TanksMaterials goes on naming the old segments. Resolve
 * lets other components keep a handler across a model swap.
 */
#include "ocean/ship/BoatMeshHandler.h"

#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"

namespace ocean {

// The level counts from 0 within this segment: with basehight 0.2 and hightOffset 0.5, level 2
// puts the ring at 0.2 + 0.5 * 2 = 1.2. Local x and z become 0.
void TankUpgradeVisual::SetHeight(int level) {
    if (auto* ring = height.Get()) {
        ring->SetLocalPosition(engine::Vector3::up() * (basehight + hightOffset * static_cast<float>(level)));
    }
}

void TankUpgradeVisual::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("height", height);
    r.Field("basehight", basehight);
    r.Field("hightOffset", hightOffset);
    r.Method("SetHeight", &TankUpgradeVisual::SetHeight);
}

namespace {
// Gives nullptr for a missing renderer or an index outside its materials. Callers skip those, so
// the collected lists can be shorter than the renderer lists.
engine::Material* OwnMaterialAt(engine::Renderer* renderer, int index) {
    if (!renderer || index < 0 || static_cast<size_t>(index) >= renderer->materialCount()) return nullptr;
    return renderer->GetMaterial(static_cast<size_t>(index));
}
}  // namespace

void BoatMeshHandler::Awake() {
    // UpgradeBoatTanks returns the spin point here when the level falls to 0, so this must be read
    // before an upgrade moves it.
    if (auto* spin = BoatSpinPosition.Get()) localSpinPos = spin->localPosition();
    drillBoneOriginalPos.clear();
    for (const auto& bone : drillBone) {
        if (auto* t = bone.Get()) drillBoneOriginalPos.push_back(t->position());
    }
    pumpMaterials.clear();
    for (const auto& hose : drillHose) {
        if (auto* m = OwnMaterialAt(hose.Get(), pumpMaterialIndex)) pumpMaterials.emplace_back(m);
    }
    RebuildTankMaterials();
    if (auto* driller = drillerMesh.Get()) drillerMaterial = driller->material();
    // Reads from pumpMaterials, so it has to follow the loop that fills them.
    LoadPumpOriginalAnimationData();
}

void BoatMeshHandler::Start() {
    engine::Vector3 p = transform().localPosition();
    p.y = OffsetInY;
    transform().SetLocalPosition(p);
}

void BoatMeshHandler::RebuildTankMaterials() {
    TanksMaterials.clear();
    for (const auto& tank : tanks) {
        if (auto* m = OwnMaterialAt(tank.Get(), materialIndex)) TanksMaterials.emplace_back(m);
    }
}

// Tests for one property and takes it to stand for all three pump values; without it both loading
// and setting do nothing.
bool BoatMeshHandler::HasPumpValues() const {
    const engine::Material* first = pumpMaterials.empty() ? nullptr : pumpMaterials.front().Get();
    return first && first->HasFloat(PumpIntensity);
}

// Call this only while the material still holds its original values: after SetPumpAnimationData it
// would store the changed values as the originals.
void BoatMeshHandler::LoadPumpOriginalAnimationData() {
    if (!HasPumpValues()) return;
    const engine::Material& first = *pumpMaterials.front().Get();
    originalPumpAnimationData = {first.GetFloat(PumpIntensity), first.GetFloat(PumpSize), first.GetFloat(PumpSpeed)};
}

void BoatMeshHandler::SetPumpAnimationData(const PumpAnimationData& data) {
    if (!HasPumpValues()) return;
    engine::Material& first = *pumpMaterials.front().Get();
    first.SetFloat(PumpIntensity, data.pumpIntensity);
    first.SetFloat(PumpSize, data.pumpSize);
    first.SetFloat(PumpSpeed, data.pumpSpeed);
}

void BoatMeshHandler::SetPumpOriginalAnimationData() { SetPumpAnimationData(originalPumpAnimationData); }

void BoatMeshHandler::SetPumpActivation(float value) {
    for (const auto& pump : pumpMaterials) {
        if (auto* m = pump.Get()) m->SetFloat(PumpActivation, value);
    }
}

void BoatMeshHandler::ActivePump() { SetPumpActivation(1.0f); }

void BoatMeshHandler::DeActivePump() { SetPumpActivation(0.0f); }

// Restores the height alone, in world space, so the bones keep the x and z the ship has carried
// them to since Awake.
void BoatMeshHandler::MoveDrillToOrigin() {
    for (size_t i = 0; i < drillBone.size() && i < drillBoneOriginalPos.size(); ++i) {
        if (auto* bone = drillBone[i].Get()) {
            engine::Vector3 p = bone->position();
            p.y = drillBoneOriginalPos[i].y;
            bone->SetPosition(p);
        }
    }
}

BoatMeshHandler* BoatMeshHandler::FindLive(const engine::GameObject* root) {
    if (!root) return nullptr;
    for (BoatMeshHandler* h : root->GetComponentsInChildren<BoatMeshHandler>(true)) {
        if (!h->gameObject().IsPendingDestroy()) return h;
    }
    return nullptr;
}

// When root has no live handler, held becomes null and the next call searches again.
BoatMeshHandler* BoatMeshHandler::Resolve(engine::Ref<BoatMeshHandler>& held, const engine::GameObject* root) {
    BoatMeshHandler* handler = held.Get();
    if (handler && !handler->gameObject().IsPendingDestroy()) return handler;
    handler = FindLive(root);
    held = handler;
    return handler;
}

// Rounds up: level 3 needs 5 / 3 = 1 segment, level 4 needs 6 / 3 = 2, and level 0 needs 2 / 3 =
// 0.
int BoatMeshHandler::SegmentsFor(int level) { return (level + LevelsPerSegment - 1) / LevelsPerSegment; }

void BoatMeshHandler::UpgradeBoatTanks(int level) {
    if (level <= 0) {
        if (tanks.size() >= 2) {
            // The size check above keeps size() - 1 from wrapping around on an empty list, and
            // stopping at 1 spares the first segment.
            for (size_t i = tanks.size() - 1; i >= 1; --i) {
                engine::GameObject* segment = nullptr;
                if (i < tanksVisual.size() && tanksVisual[i].Get())
                    segment = &tanksVisual[i]->gameObject();
                else if (tanks[i].Get())
                    segment = &tanks[i]->gameObject();
                if (segment) world().Destroy(*segment);
            }
            tanks.resize(1);
            if (tanksVisual.size() > 1) tanksVisual.resize(1);
            if (auto* spin = BoatSpinPosition.Get()) spin->SetLocalPosition(localSpinPos);
        }
        RebuildTankMaterials();
        return;
    }
    const int needed = SegmentsFor(level);
    while (static_cast<int>(tanks.size()) < needed) {
        const engine::Template* source = tankTemplate.Get();
        engine::GameObject* segment = source ? engine::Instantiate(*source, tankParent.Get()) : nullptr;
        if (!segment) {
            engine::Log::Error(
                "BoatMeshHandler: no tank segment could be made from the template; the tank level is shown short");
            // Without this exit the loop would not end, as the list grows only when a segment is
            // made.
            break;
        }
        // Taken before the new segment is added, so it equals that segment's index: with tankSize
        // 1.5 the third segment sits 1.5 * 2 = 3 along dir from the parent's origin.
        const float i = static_cast<float>(tanks.size());
        engine::Transform& t = segment->transform();
        t.SetLocalScale(engine::Vector3::one());
        t.SetLocalRotation(engine::Quaternion::identity());
        t.SetLocalPosition(dir.magnitude() < 0.00001f ? engine::Vector3::zero() : dir.normalized() * (tankSize * i));
        tanks.emplace_back(segment->GetComponentInChildren<engine::SkinnedMeshRenderer>(true));
        tanksVisual.emplace_back(segment->GetComponentInChildren<TankUpgradeVisual>(true));
    }
    // Each ring takes up to three levels and passes the rest on: at level 7, l runs 7, 4, 1 and
    // the rings are set to 2, 2 and 0.
    int l = level;
    for (const auto& visual : tanksVisual) {
        if (auto* v = visual.Get()) v->SetHeight(l < LevelsPerSegment ? l - 1 : LevelsPerSegment - 1);
        l -= LevelsPerSegment;
    }
    RebuildTankMaterials();
    // The spin point is set outright, not added to localSpinPos: three segments with
    // boatSpinOffset 2 give dirSpin * 4. Unlike dir, dirSpin is not normalised, so its length
    // counts too.
    if (needed - 1 >= 1) {
        if (auto* spin = BoatSpinPosition.Get())
            spin->SetLocalPosition(dirSpin * (boatSpinOffset * static_cast<float>(needed - 1)));
    }
}

void BoatMeshHandler::UpgradeBoatEngine(int level) {
    // All looks go off first so that only the chosen one is on; a level outside the list leaves
    // none showing.
    for (const auto& look : engines) {
        if (auto* go = look.Get()) go->SetActive(false);
    }
    if (level >= 0 && static_cast<size_t>(level) < engines.size()) {
        if (auto* go = engines[static_cast<size_t>(level)].Get()) go->SetActive(true);
    } else {
        engine::Log::Warning(engine::Str("BoatMeshHandler: no engine look for drill level ", level));
    }
    // Bounded separately because tubeMaterials may differ in length from engines; past its end the
    // tube keeps its present material.
    if (level >= 0 && static_cast<size_t>(level) < tubeMaterials.size()) {
        if (auto* tube = tubeMesh.Get()) {
            tube->SetSharedMaterial(static_cast<size_t>(std::max(tubeMaterialIndex, 0)),
                                    tubeMaterials[static_cast<size_t>(level)]);
        }
    }
}

void BoatMeshHandler::OnStamniaIsChanged(int isLow) {
    if (auto* m = drillerMaterial.Get()) m->SetInt(LowStaminaTrigger, isLow);
}

void BoatMeshHandler::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("drillBone", drillBone);
    r.Field("drillBoneOriginalPos", drillBoneOriginalPos);
    r.Field("drillHose", drillHose);
    r.Field("pumpMaterials", pumpMaterials);
    r.Field("pumpMaterialIndex", pumpMaterialIndex);
    r.Field("tanks", tanks);
    r.Field("tanksVisual", tanksVisual);
    r.Field("TanksMaterials", TanksMaterials);
    r.Field("materialIndex", materialIndex);
    r.Field("OffsetInY", OffsetInY);
    r.Field("engine", engineObjects);
    r.Field("BoatSpinPosition", BoatSpinPosition);
    r.Field("tankTemplate", tankTemplate);
    r.Field("tankParent", tankParent);
    r.Field("tankSize", tankSize);
    r.Field("boatSpinOffset", boatSpinOffset);
    r.Field("dir", dir);
    r.Field("dirSpin", dirSpin);
    r.Field("engines", engines);
    r.Field("tubeMaterials", tubeMaterials);
    r.Field("tubeMesh", tubeMesh);
    r.Field("output", output);
    r.Field("tubeMaterialIndex", tubeMaterialIndex);
    r.Field("maxObject", maxObject);
    r.Field("trail", trail);
    r.Field("localSpinPos", localSpinPos);
    r.Field("drillerMesh", drillerMesh);
    r.Field("drillerMaterial", drillerMaterial);
    r.Field("originalPumpAnimationData", originalPumpAnimationData);
    r.Method("LoadPumpOriginalAnimationData", &BoatMeshHandler::LoadPumpOriginalAnimationData);
    r.Method("SetPumpOriginalAnimationData", &BoatMeshHandler::SetPumpOriginalAnimationData);
    r.Method("ActivePump", &BoatMeshHandler::ActivePump);
    r.Method("DeActivePump", &BoatMeshHandler::DeActivePump);
    r.Method("MoveDrillToOrigin", &BoatMeshHandler::MoveDrillToOrigin);
    r.Method("UpgradeBoatTanks", &BoatMeshHandler::UpgradeBoatTanks);
    r.Method("UpgradeBoatEngine", &BoatMeshHandler::UpgradeBoatEngine);
    r.Method("OnStamniaIsChanged", &BoatMeshHandler::OnStamniaIsChanged);
}

}  // namespace ocean
