/*
 * Tests a button that asks for an amount of a resource and pays it on click. The rig provides a
 * registry with gas, which is spent, and platforms, which are only counted, plus a button widget
 * with an object for each look. Init sets the cost and the caller's own condition, and from then
 * on changes of the balance or of that condition update the widget. A successful click takes the
 * cost from the balance and calls the success listeners, which the rig counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ocean/resources/RequirementButton.h"
#include "ocean/resources/ResourceTypeRegistration.h"
#include "ocean/resources/ResourcesVariables.h"
#include "ocean/views/UIButtonManager.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

/// A gas requirement button over a registry with a gas material and a platform counter.
class RequirementRig {
public:
    RequirementRig() {
        RegisterResourceTypes();
        for (auto* v : {gas.get(), platforms.get()}) {
            // The vector may move its elements when it grows, but the variables point at the
            // channels on the heap, so those pointers stay valid. The local reference is used only
            // within its own pass.
            auto& channel = channels.emplace_back(std::make_unique<engine::EventChannel<float>>());
            channel->replayBufferSize = 1;
            v->changed = channel.get();
            v->OnEnable();
        }
        registry.resourceVariableDatas.resize(2);
        registry.resourceVariableDatas[0].resourceType = ResourceType::Gas;
        registry.resourceVariableDatas[0].resourceValue = gas.get();
        registry.resourceVariableDatas[0].icon = "gas icon";
        registry.resourceVariableDatas[1].resourceType = ResourceType::Platforms;
        registry.resourceVariableDatas[1].resourceValue = platforms.get();
        // Marks platforms as a counter. A cost in platforms has to be reached, but clicking does
        // not reduce the value.
        registry.resourceVariableDatas[1].isAction = true;

        engine::GameObject& object = world.CreateGameObject("Pay");
        buttonObject = &object;
        buttonManager = &object.AddComponent<UIButtonManager>();
        disable = &world.CreateGameObject("Disabled", &object);
        available = &world.CreateGameObject("Available", &object);
        free = &world.CreateGameObject("Free", &object);
        shown = &world.CreateGameObject("Requirement", &object);
        // Authored in the available look, which the widget starts in.
        disable->SetActive(false);
        free->SetActive(false);
        buttonManager->disableState = disable;
        buttonManager->availableState = available;
        buttonManager->freeState = free;
        buttonManager->myButton = &object.AddComponent<engine::Button>();
        button = &object.AddComponent<RequirementButton>();
        button->resourcesVariables = &registry;
        button->buttonManager = buttonManager;
        button->requirementsParent = shown;
        button->icon = &world.CreateGameObject("Icon", &object).AddComponent<engine::Image>();
        button->amountText = &world.CreateGameObject("Amount", &object).AddComponent<engine::Text>();
        // The listener captures this rig's address, so the rig must not move while the button can
        // be clicked. Each test keeps it as a local.
        button->OnClickSuccess.AddListener([this] { ++paid; });
    }

    static ResourcesToUnLockData Cost(ResourceType type, float count) { return {type, count}; }

    engine::World world;
    std::vector<std::unique_ptr<engine::EventChannel<float>>> channels;
    std::unique_ptr<engine::SharedVariable<float>> gas = std::make_unique<engine::SharedVariable<float>>();
    std::unique_ptr<engine::SharedVariable<float>> platforms = std::make_unique<engine::SharedVariable<float>>();
    ResourcesVariables registry;
    engine::GameObject* buttonObject = nullptr;
    engine::GameObject *disable = nullptr, *available = nullptr, *free = nullptr, *shown = nullptr;
    UIButtonManager* buttonManager = nullptr;
    RequirementButton* button = nullptr;
    int paid = 0;
};

TEST(RequirementButton, StateTable) {
    struct Case {
        const char* name;
        float balance;
        bool callerCondition;
        bool showAlways;
        bool interactable;
        bool requirementShown;
    };
    // The cost is 100, so a balance of 100 is enough and 99 is not. The button is interactable
    // only when the balance suffices and the caller agrees. The requirement is shown when the
    // button is interactable or when it is always shown.
    const std::vector<Case> cases = {
        {"enough and the caller agrees", 100.0f, true, false, true, true},
        {"not enough", 99.0f, true, false, false, false},
        {"enough but the caller says no", 100.0f, false, false, false, false},
        {"the caller says no, requirement always shown", 100.0f, false, true, false, true},
        {"not enough, requirement always shown", 10.0f, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequirementRig r;
        r.gas->SetValue(c.balance);
        // Set before Init, since the checks below look at the state Init leaves behind, with no
        // further update.
        r.button->showAlwaysRequirements = c.showAlways;
        r.button->Init(RequirementRig::Cost(ResourceType::Gas, 100.0f), c.callerCondition);
        EXPECT_EQ(r.buttonManager->myButton->interactable, c.interactable);
        EXPECT_EQ(r.available->activeSelf(), c.interactable);
        EXPECT_EQ(r.disable->activeSelf(), !c.interactable);
        EXPECT_EQ(r.shown->activeSelf(), c.requirementShown);
        EXPECT_EQ(r.button->icon->sprite, "gas icon");
        // The label shows the cost and not the balance: it reads 100 even in the case where only
        // 10 is held.
        EXPECT_EQ(r.button->amountText->text, "100");
    }
}

TEST(RequirementButton, FollowsTheBalanceAndTheCallerUntilDisabled) {
    RequirementRig r;
    // Gas has not been set yet and the cost of 50 is not covered, so the button starts
    // unavailable.
    r.button->Init(RequirementRig::Cost(ResourceType::Gas, 50.0f), true);
    EXPECT_FALSE(r.button->isAvailable());
    EXPECT_FALSE(r.buttonManager->myButton->interactable);
    // No method of the button is called here. The change to 60 reaches it through the variable's
    // channel.
    r.gas->SetValue(60.0f);
    EXPECT_TRUE(r.buttonManager->myButton->interactable);
    r.button->ChangeAnotherAvailability(false);
    EXPECT_FALSE(r.buttonManager->myButton->interactable);
    r.button->ChangeAnotherAvailability(true);

    // Disabling ends the subscription and enabling does not renew it. The widget therefore keeps
    // the state from a balance of 60 after the gas drops to 0, until Init reads the balance again.
    r.button->SetEnabled(false);
    r.button->SetEnabled(true);
    r.gas->SetValue(0.0f);
    EXPECT_TRUE(r.buttonManager->myButton->interactable) << "not listening again until the next Init";
    r.button->Init(RequirementRig::Cost(ResourceType::Gas, 50.0f), true);
    EXPECT_FALSE(r.buttonManager->myButton->interactable);
}

TEST(RequirementButton, AChangeAfterTheButtonWidgetIsGoneIsIgnored) {
    engine::test::LogCapture log;
    RequirementRig r;
    r.button->Init(RequirementRig::Cost(ResourceType::Gas, 50.0f), true);
    // Only the widget component is destroyed. The requirement button stays alive with its
    // subscription, so the next change of gas has to cope with a widget that is gone.
    r.world.DestroyImmediate(*r.buttonManager);
    r.gas->SetValue(70.0f);
    EXPECT_TRUE(log.errors().empty());
}

TEST(RequirementButton, OnClickPaysAnExactBalanceToZeroAndNeverSpendsACounter) {
    RequirementRig r;
    r.gas->SetValue(40.0f);
    // Cost and balance are both 40, so the first click leaves 40 - 40 = 0. The second click finds
    // 0 against 40, pays nothing and does not call the success listener.
    r.button->Init(RequirementRig::Cost(ResourceType::Gas, 40.0f), true);
    r.button->OnClick();
    EXPECT_FLOAT_EQ(r.gas->Value(), 0.0f);
    EXPECT_EQ(r.paid, 1);
    r.button->OnClick();
    EXPECT_EQ(r.paid, 1) << "nothing left to pay with";
    // Nobody called Init after the payment. The drop to 0 alone took the button out of its
    // available look.
    EXPECT_FALSE(r.available->activeSelf());

    r.platforms->SetValue(3.0f);
    // The same button is set up again for another resource. With 3 of 3 platforms the click
    // succeeds and raises the count to 2, while the value stays 3.
    r.button->Init(RequirementRig::Cost(ResourceType::Platforms, 3.0f), true);
    r.button->OnClick();
    EXPECT_EQ(r.paid, 2);
    EXPECT_FLOAT_EQ(r.platforms->Value(), 3.0f) << "a counter is reached, not paid";
}

TEST(RequirementButton, SetFreeAndSetMaxReachTheWidget) {
    RequirementRig r;
    // The rig leaves the widget without a max object, so this test adds its own.
    engine::GameObject* max = &r.world.CreateGameObject("Max", r.buttonObject);
    r.buttonManager->maxState = max;
    r.gas->SetValue(100.0f);
    // A balance of 100 against a cost of 10 puts the widget in its available look first, so SetMax
    // has something to hide.
    r.button->Init(RequirementRig::Cost(ResourceType::Gas, 10.0f), true);
    r.button->SetMax(true);
    EXPECT_TRUE(max->activeSelf());
    EXPECT_FALSE(r.available->activeSelf());
    // Called while the max look is still on, so the free look also has to replace it.
    r.button->SetFree();
    EXPECT_FALSE(r.shown->activeSelf());
    EXPECT_TRUE(r.free->activeSelf());
    EXPECT_FALSE(max->activeSelf());
}

TEST(RequirementButton, ATypeWithoutAnEntryIsNeverAvailable) {
    engine::test::LogCapture log;
    RequirementRig r;
    // The registry holds only gas and platforms. The cost is 0, which any balance would cover, so
    // the refusal can only come from the missing entry.
    r.button->Init(RequirementRig::Cost(ResourceType::Asphalt, 0.0f), true);
    EXPECT_FALSE(r.button->isAvailable());
    EXPECT_TRUE(log.Contains("Asphalt", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace ocean
