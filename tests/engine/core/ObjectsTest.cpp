/*
 * Covers object handles, lookups through the hierarchy, reparenting, and the rotation maths
 * beneath them. Tests build small object trees in a World and compare the addresses returned by
 * lookups, or poses within a tolerance. Only the handle test needs a Step, to carry out a deferred
 * destroy; the other results are available as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class Marker : public Component {};
class SubMarker : public Marker {};

TEST(Ref, EmptyWhenZeroInitialisedAndAfterDestroy) {
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Get(), nullptr);
    World w;
    auto& go = w.CreateGameObject("A");
    Ref<GameObject> r(go);
    Ref<GameObject> copy = r;
    EXPECT_EQ(r, copy);
    EXPECT_EQ(r.Get(), &go);
    w.Destroy(go);
    // Destroy is deferred, so the handle stays valid until the Step below.
    EXPECT_TRUE(r);
    w.Step(0.01);
    EXPECT_FALSE(r);
    // A new object that reuses the slot is not reachable through the stale handle.
    auto& other = w.CreateGameObject("B");
    EXPECT_FALSE(r);
    EXPECT_NE(Ref<GameObject>(other), r);
}

TEST(Ref, UpcastDowncastAndHashing) {
    World w;
    auto& go = w.CreateGameObject("A");
    auto& sub = go.AddComponent<SubMarker>();
    Ref<SubMarker> s(sub);
    Ref<Component> base = s;
    EXPECT_EQ(base.Get(), &sub);
    EXPECT_EQ(RefCast<Marker>(base).Get(), &sub);
    // A cast to a type the component does not have gives an empty Ref, not an error.
    EXPECT_EQ(RefCast<Transform>(base).Get(), nullptr);
    std::unordered_set<Ref<Component>> set{base, Ref<Component>(go.transform())};
    EXPECT_EQ(set.size(), 2u);
    // A Ref<Component> made directly from sub equals and hashes like the one converted from
    // Ref<SubMarker>, so either finds the entry.
    EXPECT_EQ(set.count(Ref<Component>(sub)), 1u);
}

TEST(Hierarchy, LookupsInHierarchyOrder) {
    World w;
    auto& root = w.CreateGameObject("Root");
    auto& a = w.CreateGameObject("A", &root);
    auto& b = w.CreateGameObject("B", &root);
    auto& a1 = w.CreateGameObject("A1", &a);
    auto& onA1 = a1.AddComponent<Marker>();
    auto& onB = b.AddComponent<Marker>();
    b.SetTag("Player");
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onA1);
    // A1 lies deeper than B but comes first, because the search finishes A's branch before it
    // moves on to B.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&onA1, &onB}));
    // The search begins at the object itself, so A1's own Transform is found before any parent's.
    EXPECT_EQ(a1.GetComponentInParent<Transform>(), &a1.transform());
    EXPECT_EQ(w.FindObjectOfType<Marker>(), &onA1);
    EXPECT_EQ(w.FindWithTag("Player"), &b);
    EXPECT_EQ(w.Find("Root/A/A1"), &a1);
    EXPECT_EQ(w.Find("A1"), &a1);
    EXPECT_EQ(root.FindChild("A/A1"), &a1);
    EXPECT_EQ(a1.Path(), "Root/A/A1");
    // A1 is not switched off itself but is inactive through its parent. Plain lookups then pass
    // over it, and those given true still find it.
    a.SetActive(false);
    EXPECT_EQ(w.FindObjectOfType<Marker>(), &onB);
    EXPECT_EQ(w.FindObjectOfType<Marker>(true), &onA1);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &onA1);
    EXPECT_EQ(w.Find("A1"), nullptr);
}

TEST(Hierarchy, ParentingKeepsOrResetsWorldPose) {
    World w;
    auto& parent = w.CreateGameObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = w.CreateGameObject("C");
    child.transform().SetPosition({10, 0, 2});

    // Keeping the world pose means new local values: under a parent scaled by 2 the child's local
    // scale has to become 0.5 for its world scale to stay 1.
    child.SetParent(&parent, true);
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 2, 1e-4);
    EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-5);

    // Detached again, so the local position set below is also the world position before the second
    // reparenting.
    child.SetParent(nullptr, true);
    child.transform().SetLocalPosition({0, 0, 2});
    child.SetParent(&parent, false);
    Vector3 local = child.transform().localPosition();
    p = child.transform().position();
    // Local values kept: world = parent applied to the old local position.
    EXPECT_NEAR(local.z, 2, 1e-4);
    EXPECT_NEAR(p.x, 10 + 2 * 2, 1e-3);  // +z rotated 90 degrees about y is +x, times scale 2
    EXPECT_NEAR(p.z, 0, 1e-3);
}

TEST(Hierarchy, ParentUnderOwnDescendantIsRefused) {
    World w;
    auto& a = w.CreateGameObject("A");
    auto& b = w.CreateGameObject("B", &a);
    a.SetParent(&b);
    // The refused call changes neither link: A stays a root and B stays its child.
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Math, EulerRoundTripAndRotation) {
    struct Case {
        Vector3 euler;
    };
    for (Vector3 e : {Vector3{0, 0, 0}, Vector3{30, 45, 60}, Vector3{10, 270, 5}, Vector3{0, 180, 0}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        // Compares the rotations and not the angles, since different Euler triples can describe
        // the same rotation.
        EXPECT_NEAR(Quaternion::Angle(q, back), 0, 0.05);
    }
    // Forward is +z, and 90 degrees about y turns it to +x; looking along +x below must give that
    // same 90 back.
    Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    EXPECT_NEAR(look.eulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace engine
