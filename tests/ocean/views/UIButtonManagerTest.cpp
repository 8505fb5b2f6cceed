/*
 * Checks which looks, label and click state a buy button shows after sequences of state calls, and
 * how a discount text is added to it. ButtonRig builds the button with its looks visible, so a
 * look that a call leaves alone can be told from one it hides.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ocean/views/UIButtonManager.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

/// A state button whose four looks all start shown, so every step's effect is visible.
struct ButtonRig {
    ButtonRig() {
        engine::GameObject& object = world.CreateGameObject("Buy");
        manager = &object.AddComponent<UIButtonManager>();
        // The loop writes through the addresses of the members, so the manager's fields can be
        // assigned only after it.
        for (auto* look : {&disable, &available, &max, &free}) *look = &world.CreateGameObject("look", &object);
        manager->disableState = disable;
        manager->availableState = available;
        manager->maxState = max;
        manager->freeState = free;
        manager->myButton = &object.AddComponent<engine::Button>();
        label = &world.CreateGameObject("Label", &object).AddComponent<engine::Text>();
        label->text = "Buy";
        manager->normalText = label;
    }
    // The digits follow the order disable, available, max, free, which the table's strings rely
    // on.
    std::string Looks() const {
        std::string s;
        for (auto* look : {disable, available, max, free}) s += look->activeSelf() ? '1' : '0';
        return s;
    }

    engine::World world;
    UIButtonManager* manager = nullptr;
    engine::GameObject *disable = nullptr, *available = nullptr, *max = nullptr, *free = nullptr;
    engine::Text* label = nullptr;
};

// Read a row against the starting 1111. Init(false) gives 1010: available and free are hidden,
// while max is not touched. SetMax(true) gives 0011, and switching it off again hides max without
// bringing the first two back.
TEST(UIButtonManager, StateTable) {
    using Steps = std::function<void(UIButtonManager&)>;
    struct Case {
        const char* name;
        Steps steps;
        /// disable, available, max, free: 1 shown.
        const char* looks;
        bool interactable;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"init unavailable", [](UIButtonManager& b) { b.Init(false, ""); }, "1010", false, "Buy"},
        {"init available while available changes no look", [](UIButtonManager& b) { b.Init(true, ""); }, "1111", true,
         "Buy"},
        {"init with a text replaces the label", [](UIButtonManager& b) { b.Init(false, "Soon"); }, "1010", false,
         "Soon"},
        {"unavailable then available",
         [](UIButtonManager& b) { b.ChangeAvailabilty(false), b.ChangeAvailabilty(true); }, "0110", true, "Buy"},
        {"max on", [](UIButtonManager& b) { b.SetMax(true); }, "0011", true, "Buy"},
        {"max off after on leaves the others", [](UIButtonManager& b) { b.SetMax(true), b.SetMax(false); }, "0001",
         true, "Buy"},
        {"free", [](UIButtonManager& b) { b.SetFree(); }, "0001", true, "Buy"},
        {"unavailable after free", [](UIButtonManager& b) { b.SetFree(), b.ChangeAvailabilty(false); }, "1000", true,
         "Buy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, because the result depends on the state the button was in before.
        ButtonRig r;
        c.steps(*r.manager);
        EXPECT_EQ(r.Looks(), c.looks);
        EXPECT_EQ(r.manager->myButton->interactable, c.interactable);
        EXPECT_EQ(r.label->text, c.text);
    }
}

// Two equal calls leave a single log line between them, so a change and a repeat are not logged
// alike.
TEST(UIButtonManager, AnUnchangedAvailabilityLogsOnce) {
    engine::test::LogCapture log;
    ButtonRig r;
    r.manager->ChangeAvailabilty(false);
    r.manager->ChangeAvailabilty(false);
    EXPECT_EQ(log.Count("ChangeAvailabilty"), 1);
}

TEST(UIButtonManagerWithDiscount, DiscountTextGoesAboveTheLabel) {
    ButtonRig r;
    auto& discount = r.manager->gameObject().AddComponent<UIButtonManagerWithDiscount>();
    discount.buttonManager = r.manager;
    discount.discountImage = &r.world.CreateGameObject("Badge");
    discount.InitWithDiscount(true, "-50%");
    EXPECT_EQ(r.label->text, "-50%\nBuy");
    EXPECT_TRUE(discount.discountImage->activeSelf());
    // Without a discount the badge is hidden and the new text is ignored. The label keeps its
    // earlier two lines, so -20% is neither stacked on top nor swapped in.
    discount.InitWithDiscount(false, "-20%");
    EXPECT_EQ(r.label->text, "-50%\nBuy");
    EXPECT_FALSE(discount.discountImage->activeSelf());
}

}  // namespace
}  // namespace ocean
