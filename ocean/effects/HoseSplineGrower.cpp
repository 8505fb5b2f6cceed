/*
 * Grows a hose mesh along a spline to a target and draws it back. BuildHose prepares the child
 * object, its material and the mesh bender that the animations work on. StartAttach fills the
 * liquid and lengthens the mesh at the same time; DeattacheAnimation drains the liquid first and
 * shortens the mesh afterwards. Contort turns a share of the curve into the visible stretch, and
 * Update keeps the curve's end on the target while the hose is attached.
 */
#include "ocean/effects/HoseSplineGrower.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace ocean {

engine::Spline* HoseSplineGrower::Curve() {
    if (!spline) spline = GetComponent<engine::Spline>();
    return spline.Get();
}

// BuildHose has to come first: the detach animation writes to currentMaterial and bends through
// meshBender, which are both set there.
void HoseSplineGrower::OnEnable() {
    rate = 0.0f;
    BuildHose();
    DeattacheAnimation();
}

// Has no effect if nothing is attached when the delay ends, as StartDeAttach checks for that.
void HoseSplineGrower::Start() { Invoke("StartDeAttach", time); }

void HoseSplineGrower::BuildHose() {
    const std::string childName = GeneratedName;
    engine::GameObject* hose = generated.Get();
    // The stored reference is tried first, then the child's name, and a new child is made last, so
    // enabling again reuses the hose instead of adding another.
    if (!hose) hose = gameObject().FindChild(childName);
    if (!hose) {
        hose = &world().CreateGameObject(childName, &gameObject());
        hose->AddComponent<engine::MeshRenderer>();
        hose->AddComponent<engine::SplineMeshBender>();
    }
    generated = hose;
    auto* renderer = hose->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &hose->AddComponent<engine::MeshRenderer>();
    // A material already on the renderer is kept.
    if (!renderer->GetSharedMaterial(0)) renderer->SetSharedMaterial(material);
    currentMaterial = renderer->material();
    auto* bender = hose->GetComponent<engine::SplineMeshBender>();
    if (!bender) bender = &hose->AddComponent<engine::SplineMeshBender>();
    meshBender = bender;
    bender->SetSource(mesh, rotation, scale);
    bender->mode = mode;
    engine::Spline* curve = Curve();
    // The hose starts out as a stub covering InitialShare of the curve; without a curve its length
    // is 0.
    bender->SetInterval(curve, 0.0f, InitialShare * (curve ? curve->length() : 0.0f));
    bender->ComputeIfNeeded();
}

void HoseSplineGrower::UpdateOffset() {
    if (overrideOffset) return;
    const engine::Spline* curve = Curve();
    if (!curve || curve->nodeCount() < 2) return;
    const float length = curve->length();
    if (length <= 0.0f) return;
    const auto& nodes = curve->nodes();
    const float lastLeg = engine::Vector3::Distance(nodes[nodes.size() - 2].position, nodes.back().position);
    // The share of the curve that lies before its last leg, which is measured in a straight line.
    // A length of 10 with a last leg of 2 gives 0.8, so growing from offset to 1 extends the mesh
    // over that leg.
    offset = 1.0f - lastLeg / length;
}

// Both have to go: in a detach it is the end of the liquid tween that starts the bend.
void HoseSplineGrower::StopTweens() {
    liquid.Kill();
    bend.Kill();
}

void HoseSplineGrower::SetMaterialInt(const char* property, int value) {
    if (engine::Material* m = currentMaterial.Get()) m->SetInt(property, value);
}

// The tween reads its starting value from the material, so callers set LiquidLevel to the opposite
// end before calling this.
engine::TweenHandle HoseSplineGrower::LiquidTween(int to) {
    engine::Ref<engine::Material> target = currentMaterial;
    return engine::Tween::To<int>([target] { return target ? target->GetInt(LiquidLevel) : 0; },
                                  [target](int v) {
                                      if (engine::Material* m = target.Get()) m->SetInt(LiquidLevel, v);
                                  },
                                  to, LiquidSeconds)
        .SetLink(*this);
}

void HoseSplineGrower::StartAttach(engine::Ref<engine::Transform> target) {
    // Attaching again restarts the growth; the earlier sequence must not finish on top of it.
    StopTweens();
    UpdateOffset();
    currentShipInput = target;
    SetMaterialInt(PumpActivation, 1);
    // Without a target the tweens still run, but Update leaves the curve alone.
    attachHoseStarted = static_cast<bool>(target);
    SetMaterialInt(LiquidLevel, 0);
    liquid = LiquidTween(1);
    // The callbacks hold a reference and look the hose up again on each call, so they do nothing
    // once it is gone.
    engine::Ref<HoseSplineGrower> self(this);
    bend = engine::Tween::Value(offset, 1.0f, DurationInSecond,
                                [self](float share) {
                                    if (auto* hose = self.Get()) hose->Contort(share);
                                })
               .OnComplete([self] {
                   // From here Update redraws the full length each frame; until then the tween
                   // alone sets how much of the hose shows.
                   if (auto* hose = self.Get()) hose->startFollowMesh = true;
               })
               .SetLink(*this);
}

void HoseSplineGrower::StartDeAttach() {
    if (!attachHoseStarted) return;
    DeattacheAnimation();
}

void HoseSplineGrower::DeattacheAnimation() {
    StopTweens();
    // Cleared so that Update no longer stretches the mesh to full length against the shrinking
    // bend.
    startFollowMesh = false;
    UpdateOffset();
    currentShipInput.Reset();
    attachHoseStarted = false;
    SetMaterialInt(LiquidLevel, 1);
    engine::Ref<HoseSplineGrower> self(this);
    liquid = LiquidTween(0).OnComplete([self] {
        auto* hose = self.Get();
        if (!hose) return;
        // The pump stays on until the liquid has drained, and just then does the hose begin to
        // shorten.
        hose->SetMaterialInt(PumpActivation, 0);
        hose->bend = engine::Tween::Value(1.0f, hose->offset, hose->DurationInSecond, [self](float share) {
                         if (auto* h = self.Get()) h->Contort(share);
                     }).SetLink(*hose);
    });
}

// Shows the curve from its start up to the given share: 0.8 of a length of 10 shows 0 to 8. Curve
// also fills in spline, which SetInterval is given below, so it must be called first.
void HoseSplineGrower::Contort(float share) {
    engine::SplineMeshBender* bender = meshBender.Get();
    if (!generated || !bender) return;
    const engine::Spline* curve = Curve();
    bender->SetInterval(spline, 0.0f, share * (curve ? curve->length() : 0.0f));
    bender->ComputeIfNeeded();
}

void HoseSplineGrower::Update() {
    if (!attachHoseStarted) return;
    const engine::Transform* target = currentShipInput.Get();
    engine::Spline* curve = Curve();
    if (target && curve && curve->nodeCount() > 0) {
        // Node positions are relative to the hose, so the target's world position is converted
        // first. The end moves during growth too, so the mesh grows towards where the target is
        // now.
        const engine::Vector3 local = transform().InverseTransformPoint(target->position());
        curve->SetNodePosition(curve->nodeCount() - 1, local);
        curve->SetNodeDirection(curve->nodeCount() - 1, local);
    }
    if (startFollowMesh) Contort(1.0f);
}

void HoseSplineGrower::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("generated", generated);
    r.Field("spline", spline);
    r.Field("rate", rate);
    r.Field("meshBender", meshBender);
    r.Field("mesh", mesh);
    r.Field("material", material);
    r.Field("rotation", rotation);
    r.Field("scale", scale);
    r.Field("mode", mode);
    r.Field("startScale", startScale);
    r.Field("currentShipInput", currentShipInput);
    r.Field("DurationInSecond", DurationInSecond);
    r.Field("time", time);
    r.Field("attachHoseStarted", attachHoseStarted);
    r.Field("animationMaterial", animationMaterial);
    r.Field("overrideOffset", overrideOffset);
    r.Field("startFollowMesh", startFollowMesh);
    r.Field("offset", offset);
    r.Method("StartAttach", &HoseSplineGrower::StartAttach);
    r.Method("StartDeAttach", &HoseSplineGrower::StartDeAttach);
}

}  // namespace ocean
