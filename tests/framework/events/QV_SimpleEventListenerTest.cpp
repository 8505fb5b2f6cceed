/*
 * Follows values from event channels through relay components to methods bound by name on a
 * receiver. The relay subscribes when it is enabled and unsubscribes when disabled or destroyed,
 * so each test keeps its object inactive until channels and bindings are in place. Receiver counts
 * what arrives, with or without an argument. The last test checks that the types can be found in
 * the registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/events/EventTypeRegistration.h"
#include "framework/events/QV_SimpleEventListener.h"

namespace Quorvel::Utility::Events {
namespace {

/// A scene target for bound actions.
class Receiver final : public engine::Component {
public:
    std::vector<int> received;
    int bare = 0;
    void OnInt(int v) { received.push_back(v); }
    void OnBare() { ++bare; }
    void Reflect(engine::Reflector& r) override {
        // Bindings find methods by these strings, so they must match the names passed to Bind.
        r.Method("OnInt", &Receiver::OnInt);
        r.Method("OnBare", &Receiver::OnBare);
    }
};

// The method is stored as text and nothing is checked here. A wrong name shows only when the
// binding runs.
engine::ActionBinding Bind(engine::Component& target, const char* method) {
    engine::ActionBinding b;
    b.target = engine::Ref<engine::Object>(&target);
    b.method = method;
    return b;
}

// Relies on the channel's default replay buffer, which keeps the last raised value for handlers
// that register later.
TEST(QV_SimpleEventListener, ARelayEnabledAgainGetsTheLastValueOnceThenEachRaiseOnce) {
    engine::World world;
    engine::EventChannel<int> channel;
    auto& receiver = world.CreateGameObject("Receiver").AddComponent<Receiver>();
    engine::GameObject& holder = world.CreateGameObject("Relay");
    holder.SetActive(false);
    auto& relay = holder.AddComponent<QV_SimpleIntListener>();
    engine::SharedEventReference<int> reference;
    reference.event = &channel;
    // The second reference has no channel set, and the relay has to pass over it.
    relay.eventReferences = {reference, engine::SharedEventReference<int>{}};
    relay.onRaise.bindings.push_back(Bind(receiver, "OnInt"));
    holder.SetActive(true);

    channel.Raise(1);
    channel.Raise(2);
    EXPECT_EQ(receiver.received, (std::vector<int>{1, 2}));
    relay.SetEnabled(false);
    channel.Raise(3);
    EXPECT_EQ(receiver.received, (std::vector<int>{1, 2}));
    relay.SetEnabled(true);
    // The 3 raised while the relay was off is delivered on enable. The older 1 and 2 are not sent
    // again.
    EXPECT_EQ(receiver.received, (std::vector<int>{1, 2, 3}));
    channel.Raise(4);
    channel.Raise(5);
    // 4 and 5 arrive once each, so enabling again has not left a second subscription behind.
    EXPECT_EQ(receiver.received, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(QV_SimpleEventListener, TheChannelFormListensToEverySetChannelAndSkipsUnsetOnes) {
    engine::World world;
    engine::EventChannel<int> a, b;
    // Without replay, the list can hold only what is raised while the relay is listening.
    a.replayBufferSize = 0;
    b.replayBufferSize = 0;
    auto& receiver = world.CreateGameObject("Receiver").AddComponent<Receiver>();
    engine::GameObject& holder = world.CreateGameObject("Relay");
    holder.SetActive(false);
    // This form takes channel pointers directly instead of shared references, so an unset entry is
    // a null pointer in the list.
    auto& relay = holder.AddComponent<QV_SimpleEventListener<int, engine::EventChannel<int>>>();
    relay.eventReferences = {&a, nullptr, &b};
    relay.onRaise.bindings.push_back(Bind(receiver, "OnInt"));
    holder.SetActive(true);
    a.Raise(1);
    b.Raise(2);
    EXPECT_EQ(receiver.received, (std::vector<int>{1, 2}));
    world.DestroyImmediate(holder);
    a.Raise(3);
    EXPECT_EQ(receiver.received, (std::vector<int>{1, 2}));
    // Destroying the object must take the handler off the channel, which outlives the relay and
    // would otherwise call into a dead component.
    EXPECT_EQ(a.HandlerCount(), 0u);
}

// OnBare takes no parameter, so a binding to it must run whatever the channel carries, here a
// vector and nothing at all. The count of 2 is one call from each relay.
TEST(QV_SimpleEventListener, ValuesWithoutAMethodArgumentStillRunTheirBindings) {
    engine::World world;
    engine::EventChannel<engine::Vector3> vectors;
    engine::EventChannel<engine::Void> voids;
    auto& receiver = world.CreateGameObject("Receiver").AddComponent<Receiver>();
    engine::GameObject& holder = world.CreateGameObject("Relays");
    holder.SetActive(false);
    auto& vectorRelay = holder.AddComponent<QV_SimpleVector3Listener>();
    auto& voidRelay = holder.AddComponent<QV_SimpleVoidListener>();
    // One default reference is created in place and then given its channel. This must happen
    // before the holder is activated, as the relays subscribe then.
    vectorRelay.eventReferences.resize(1);
    vectorRelay.eventReferences[0].event = &vectors;
    voidRelay.eventReferences.resize(1);
    voidRelay.eventReferences[0].event = &voids;
    vectorRelay.onRaise.bindings.push_back(Bind(receiver, "OnBare"));
    voidRelay.onRaise.bindings.push_back(Bind(receiver, "OnBare"));
    holder.SetActive(true);
    vectors.Raise(engine::Vector3{1, 2, 3});
    voids.Raise();
    EXPECT_EQ(receiver.bare, 2);
}

TEST(EventTypeRegistration, RegistersChildEventsAndRelaysByFullName) {
    RegisterEventTypes();
    auto& registry = engine::TypeRegistry::Global();
    for (const char* name : {"Quorvel.Utility.Events.QV_IntChildEvent", "Quorvel.Utility.Events.QV_VoidChildEvent",
                             "Quorvel.Utility.Events.QV_SimpleStringListener",
                             "Quorvel.Utility.Events.QV_SimpleSceneObjectListener", "engine.IntEventChannel"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(registry.Find(name), nullptr);
    }
    // Lookup by the short name works beside the full one. The kind matters too: child events are
    // assets, while relays are components that sit on game objects.
    EXPECT_EQ(registry.Find("QV_IntChildEvent")->kind, engine::TypeKind::Asset);
    EXPECT_EQ(registry.Find("QV_SimpleIntListener")->kind, engine::TypeKind::Component);
}

}  // namespace
}  // namespace Quorvel::Utility::Events
