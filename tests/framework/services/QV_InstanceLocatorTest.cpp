/*
 * Checks a static registry that holds one object for each type. The fixture opens each test with
 * Init and ends it with Clear, because registrations are static state and would otherwise carry
 * over into the next test. The objects are components in a world that the fixture owns, so a test
 * can destroy one and then read the registry again. Captured log lines show which calls warn and
 * which stay silent.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/services/QV_InstanceLocator.h"
#include "framework/services/QV_RegisterToInstanceLocator.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

class Shop final : public engine::Component {};
class Bank final : public engine::Component {};

// TearDown runs before the members are destroyed, so Clear empties the registry while the world
// and its components still exist.
class QV_InstanceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override { QV_InstanceLocator::Init(); }
    void TearDown() override { QV_InstanceLocator::Clear(); }
    engine::World world;
    engine::test::LogCapture log;
};

TEST_F(QV_InstanceLocatorTest, RegistersOneObjectPerTypeAndWarnsWhenOneIsReplaced) {
    Shop& first = world.CreateGameObject("A").AddComponent<Shop>();
    Shop& second = world.CreateGameObject("B").AddComponent<Shop>();
    QV_InstanceLocator::Register(&first);
    EXPECT_EQ(QV_InstanceLocator::GetRegistered<Shop>(), &first);
    EXPECT_TRUE(log.warnings().empty());
    QV_InstanceLocator::Register(&second);
    EXPECT_EQ(QV_InstanceLocator::GetRegistered<Shop>(), &second);
    EXPECT_EQ(log.Count("Instance Locator: Object reference has been overridden.", engine::LogLevel::Warning), 1);
    EXPECT_FALSE(QV_InstanceLocator::IsRegistered<Bank>());
    EXPECT_EQ(QV_InstanceLocator::GetRegistered<Bank>(), nullptr);
}

TEST_F(QV_InstanceLocatorTest, AnAbsentObjectIsIgnoredAndUnregisterAndClearEmpty) {
    // The type must be spelled out here, since nullptr gives the compiler nothing to deduce it
    // from.
    QV_InstanceLocator::Register<Shop>(nullptr);
    EXPECT_FALSE(QV_InstanceLocator::IsRegistered<Shop>());
    Shop& shop = world.CreateGameObject("A").AddComponent<Shop>();
    Bank& bank = world.CreateGameObject("B").AddComponent<Bank>();
    QV_InstanceLocator::Register(&shop);
    QV_InstanceLocator::Register(&bank);
    QV_InstanceLocator::Unregister<Shop>();
    // Shop is already gone at this point, so the second removal must do nothing: Bank stays
    // registered and no warning is logged.
    QV_InstanceLocator::Unregister(std::type_index(typeid(Shop)));
    EXPECT_FALSE(QV_InstanceLocator::IsRegistered(std::type_index(typeid(Shop))));
    EXPECT_TRUE(QV_InstanceLocator::IsRegistered<Bank>());
    QV_InstanceLocator::Clear();
    EXPECT_FALSE(QV_InstanceLocator::IsRegistered<Bank>());
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(QV_InstanceLocatorTest, ADestroyedObjectReadsAsNotRegistered) {
    Shop& shop = world.CreateGameObject("A").AddComponent<Shop>();
    QV_InstanceLocator::Register(&shop);
    // After this line the reference shop dangles, so the check asks by type only.
    world.DestroyImmediate(shop.gameObject());
    EXPECT_EQ(QV_InstanceLocator::GetRegistered<Shop>(), nullptr);
}

TEST_F(QV_InstanceLocatorTest, TheRegistrationComponentRegistersWhileEnabledUnderTheComponentsOwnType) {
    engine::GameObject& go = world.CreateGameObject("Shop");
    Shop& shop = go.AddComponent<Shop>();
    // The object is switched off before the registration component is added, so that its component
    // field is set before it is first enabled. Switching the object on then registers the shop.
    go.SetActive(false);
    auto& registration = go.AddComponent<QV_RegisterToInstanceLocator>();
    registration.component = &shop;
    EXPECT_FALSE(QV_InstanceLocator::IsRegistered<Shop>());
    go.SetActive(true);
    EXPECT_EQ(QV_InstanceLocator::GetRegistered<Shop>(), &shop);
    registration.SetEnabled(false);
    EXPECT_FALSE(QV_InstanceLocator::IsRegistered<Shop>());
    registration.SetEnabled(true);
    EXPECT_TRUE(QV_InstanceLocator::IsRegistered<Shop>());
}

}  // namespace
}  // namespace Quorvel::Utility
