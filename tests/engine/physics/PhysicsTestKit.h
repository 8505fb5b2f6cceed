/*
 * Shared helpers for the physics tests: short functions that create objects with colliders and
 * bodies, and a component that writes down the trigger callbacks it receives. The creation helpers
 * return references to components that belong to the object, so further settings can be changed
 * before the first step. Recorded lines can be shortened with Collapse before they are compared.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

/// Logs "Enter(Other)" and the like, and "Self.Enter(Other)" to a shared trace when one is
/// set; an optional hook runs after.
class TriggerRecorder : public Component {
public:
    std::vector<std::string> log;
    // Shared between recorders, so one vector shows the order of callbacks across several objects.
    std::shared_ptr<std::vector<std::string>> trace;
    std::function<void(TriggerRecorder&, Collider&, const char*)> hook;

protected:
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* kind, Collider& other) {
        log.push_back(std::string(kind) + "(" + other.name() + ")");
        if (trace) trace->push_back(name() + "." + kind + "(" + other.name() + ")");
        // Runs after both logs are written, so a hook that inspects them, or changes the scene,
        // finds the current event already recorded.
        if (hook) hook(*this, other, kind);
    }
};

inline GameObject& MakeObject(World& w, const std::string& name, Vector3 position) {
    GameObject& go = w.CreateGameObject(name);
    go.transform().SetPosition(position);
    return go;
}

inline BoxCollider& AddBox(GameObject& go, Vector3 size, bool trigger = false) {
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

inline SphereCollider& AddSphere(GameObject& go, float radius, bool trigger = false) {
    auto& s = go.AddComponent<SphereCollider>();
    s.radius = radius;
    s.isTrigger = trigger;
    return s;
}

inline Rigidbody& AddBody(GameObject& go, bool kinematic = false) {
    auto& rb = go.AddComponent<Rigidbody>();
    rb.isKinematic = kinematic;
    // Gravity is off by default here, so a body moves only when a test makes it; tests of falling
    // turn it on again.
    rb.useGravity = false;
    return rb;
}

/// Runs of the same line collapse to one line with a count: "A.Stay(B) x4".
inline std::vector<std::string> Collapse(const std::vector<std::string>& trace) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < trace.size()) {
        // Starting at i guarantees a run of at least one, so the outer loop always advances. For
        // A, A, B, A the result is "A x2", B, A: only neighbours are merged.
        size_t j = i;
        while (j < trace.size() && trace[j] == trace[i]) ++j;
        out.push_back(j - i > 1 ? trace[i] + " x" + std::to_string(j - i) : trace[i]);
        i = j;
    }
    return out;
}

}  // namespace engine::test
