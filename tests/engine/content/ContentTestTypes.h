/*
 * Gives content tests an asset and a component that show what was done to them. Reflect names the
 * fields and methods open to reflection, while hooks and callable methods leave marks in counters,
 * plain members and the shared trace. The component's Awake also copies what it finds, so that a
 * test can check which fields were already filled at that moment.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Reflector.h"

namespace engine::test {

// The numbers are repeated in the reflection table below, and the two must agree.
enum class Fuel { Diesel = 0, Gas = 1, Oil = 2 };

}  // namespace engine::test

// Stands outside the namespace, hence the full type name, and ahead of the first Reflect that uses
// Fuel.
ENGINE_REFLECT_ENUM(engine::test::Fuel, "Fuel", {0, "Diesel"}, {1, "Gas"}, {2, "Oil"});

namespace engine::test {

/// Life-cycle steps of the test types, in the order they ran.
std::vector<std::string>& ContentTrace();

// A plain value without a base class, so its Reflect is not virtual; it serves both as a single
// field and as a list element.
struct Price {
    int amount = 0;
    Fuel fuel = Fuel::Diesel;
    void Reflect(Reflector& r) {
        r.Field("amount", amount);
        r.Field("fuel", fuel);
    }
};

class Settings : public Asset {
public:
    float speed = 1.0f;
    Ref<Settings> next;
    std::vector<Price> prices;
    // The two counters are left out of Reflect, as they count hook runs rather than hold settings.
    int enables = 0;
    int disables = 0;

    void Reflect(Reflector& r) override {
        r.Field("speed", speed);
        r.Field("next", next);
        r.Field("prices", prices);
        r.Method("Boost", &Settings::Boost);
    }
    // Doubling lets the result tell how often it ran: 1 becomes 2, then 4.
    void Boost() { speed *= 2.0f; }
    void OnEnable() override {
        ++enables;
        ContentTrace().push_back(name() + ".OnEnable");
    }
    void OnDisable() override {
        ++disables;
        ContentTrace().push_back(name() + ".OnDisable");
    }
};

/// A component with a field of every authored kind.
class Tank : public Component {
public:
    bool open = false;
    int capacity = 0;
    int64_t big = 0;
    float level = 0.0f;
    double precise = 0.0;
    std::string label;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Vector2Int i2;
    Vector3Int i3;
    Quaternion rotation;
    Color tint;
    Fuel fuel = Fuel::Diesel;
    Ref<GameObject> owner;
    Ref<Tank> partner;
    Ref<Settings> settings;
    ActionList onFull;
    std::vector<int> levels;
    std::vector<Price> prices;
    Price price;
    std::vector<Ref<Tank>> others;

    // The members from here on are not reflected; the methods and Awake set them.
    int fills = 0;
    float amount = 0.0f;
    // -1 differs from the default capacity 0, so an Awake that saw 0 can be told from one that did
    // not run.
    int awakeCapacity = -1;
    bool awakeSawSettings = false;
    bool awoken = false;

    void Reflect(Reflector& r) override {
        r.Field("open", open);
        r.Field("capacity", capacity);
        r.Field("big", big);
        r.Field("level", level);
        r.Field("precise", precise);
        r.Field("label", label);
        r.Field("v2", v2);
        r.Field("v3", v3);
        r.Field("v4", v4);
        r.Field("i2", i2);
        r.Field("i3", i3);
        r.Field("rotation", rotation);
        r.Field("tint", tint);
        r.Field("fuel", fuel);
        r.Field("owner", owner);
        r.Field("partner", partner);
        r.Field("settings", settings);
        r.Field("onFull", onFull);
        r.Field("levels", levels);
        r.Field("prices", prices);
        r.Field("price", price);
        r.Field("others", others);
        r.Method("Fill", &Tank::Fill);
        r.Method("SetAmount", &Tank::SetAmount);
    }
    void Fill() { ++fills; }
    void SetAmount(float value) { amount = value; }

protected:
    void Awake() override {
        awoken = true;
        awakeCapacity = capacity;
        awakeSawSettings = settings.Get() != nullptr;
        // Entries carry the object's name, so two tanks on one object leave equal ones.
        ContentTrace().push_back(gameObject().name() + ".Awake");
    }
    void OnEnable() override { ContentTrace().push_back(gameObject().name() + ".OnEnable"); }
    void Start() override { ContentTrace().push_back(gameObject().name() + ".Start"); }
};

/// Registers the test types once; safe to call from every test.
void RegisterContentTestTypes();

/// The fixture content folder of the source tree.
std::string FixtureContentDir();

}  // namespace engine::test
