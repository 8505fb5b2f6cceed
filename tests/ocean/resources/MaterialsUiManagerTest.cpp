/*
 * Tests the money counter on the HUD: what it prints, when its row collapses, how grants add up,
 * and how the balance is saved and loaded. The rig builds a world with in-memory preferences, a
 * shared amount, and a counter whose grant listener calls it by method name. A grant goes from the
 * channel through the listener to the counter, which changes the amount, and the amount's own
 * channel reports the new value. The tests call OnLevelLoaded by hand, because the stored balance
 * is neither read nor written before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesBackend.h"
#include "engine/storage/PreferencesSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/QV_SimpleEventListener.h"
#include "ocean/resources/MaterialsUiManager.h"
#include "ocean/resources/ResourceTypeRegistration.h"
#include "ocean/views/UIViewsManager.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

constexpr const char* Key = "HudCoins";
constexpr float RowHeight = 50.0f;

/// A money counter on the HUD: the counter's object holds its grant listener and its row.
class CounterRig {
public:
    // Takes the preferences a previous run left behind and the amount's start value. It stops
    // short of loading the level, so a test can still set flags or raise a grant before the load.
    explicit CounterRig(engine::PrefMap saved = {}, float startValue = 0.0f) {
        RegisterResourceTypes();
        auto backendOwned = std::make_unique<engine::MemoryPreferencesBackend>(std::move(saved));
        // The raw pointer is taken before ownership moves into the preferences, so a test can
        // still read what was stored.
        backend = backendOwned.get();
        world.AddSystem<engine::PreferencesSystem>(std::make_unique<engine::Preferences>(std::move(backendOwned)));

        // The change channel keeps its latest value for a listener that joins late. The grant
        // channel keeps none, because replaying a grant would add the same money again.
        changed->replayBufferSize = 1;
        grant->replayBufferSize = 0;
        amount->initialValue = startValue;
        amount->changed = changed.get();
        // Enabled by hand once the initial value and the channel are both set.
        amount->OnEnable();

        engine::GameObject& hud = world.CreateGameObject("Coins");
        row = &world.CreateGameObject("Row", &hud);
        engine::RectTransform::Of(*row).sizeDelta = {200.0f, RowHeight};
        label = &world.CreateGameObject("Label", row).AddComponent<engine::Text>();

        // Wired while inactive, as a loaded scene is, so the row's height is measured at creation.
        hud.SetActive(false);
        auto& listener = hud.AddComponent<Quorvel::Utility::Events::QV_SimpleFloatListener>();
        counter = &hud.AddComponent<MaterialsUiManager>();
        listener.eventReferences.resize(1);
        listener.eventReferences[0].usage = engine::SharedEventReference<float>::UsageEvent;
        listener.eventReferences[0].event = grant.get();
        // The method is bound by a string, so renaming OnCollectCoins would compile and still
        // break every grant in these tests.
        listener.onRaise.bindings.push_back({engine::Ref<engine::Object>(counter), "OnCollectCoins", {}, false});
        counter->text = label;
        counter->currentCoins = amount.get();
        counter->parent = row;
        counter->prefix = Key;
        counter->rectTransform = &engine::RectTransform::Of(*row);
        hud.SetActive(true);
    }

    // Goes through the static accessor and not through this rig's world. Tests with two rigs
    // therefore finish with the first store before they build the second.
    engine::Preferences& store() { return *engine::Preferences::Current(); }
    float RowHeightNow() { return engine::RectTransform::Of(*row).size().y; }

    engine::World world;
    engine::MemoryPreferencesBackend* backend = nullptr;
    std::unique_ptr<engine::EventChannel<float>> changed = std::make_unique<engine::EventChannel<float>>();
    std::unique_ptr<engine::EventChannel<float>> grant = std::make_unique<engine::EventChannel<float>>();
    std::unique_ptr<engine::SharedVariable<float>> amount = std::make_unique<engine::SharedVariable<float>>();
    engine::GameObject* row = nullptr;
    engine::Text* label = nullptr;
    MaterialsUiManager* counter = nullptr;
};

TEST(MaterialsUiManager, EmptyRowTable) {
    struct Case {
        const char* name;
        bool disableIfEmpty;
        bool showIfZero;
        std::vector<float> amounts;
        bool rowShown;
        float height;
        const char* text;
    };
    // Amounts are applied in order and the last one decides the result. In the second case 0 hides
    // the row and 1 brings it back. Text is cut and not rounded: 0.5 prints as 0, and 2147483648
    // is 2.147 billion and prints as 2.14B, where rounding would give 2.15B.
    const std::vector<Case> cases = {
        {"half a unit hides the row", true, false, {0.5f}, false, 0.0f, "0"},
        {"exactly one shows a hidden row again", true, false, {0.0f, 1.0f}, true, RowHeight, "1"},
        {"below one a hidden row stays hidden", true, false, {0.0f, 0.5f}, false, 0.0f, "0"},
        {"show-if-zero keeps the row at zero", true, true, {5.0f, 0.0f}, true, RowHeight, "0"},
        {"without disable-if-empty zero keeps the row", false, false, {5.0f, 0.0f}, true, RowHeight, "0"},
        {"amounts past 2^31 print their units", true, false, {2147483648.0f}, true, RowHeight, "2.14B"},
        {"three billion", true, false, {3e9f}, true, RowHeight, "3B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        CounterRig r;
        r.counter->disableIfEmpty = c.disableIfEmpty;
        r.counter->showIfZero = c.showIfZero;
        r.counter->OnLevelLoaded();
        for (float v : c.amounts) r.amount->SetValue(v);
        r.world.Step(0.02);
        EXPECT_EQ(r.row->activeSelf(), c.rowShown);
        EXPECT_FLOAT_EQ(r.RowHeightNow(), c.height);
        EXPECT_EQ(r.label->text, c.text);
        // Only the row is hidden. The counter's object also carries the grant listener, so it has
        // to stay active for later grants to arrive.
        EXPECT_TRUE(r.counter->gameObject().activeSelf());
        // The store keeps the exact amount, such as 0.5, even where the label shows 0.
        EXPECT_FLOAT_EQ(r.store().GetFloat(Key), c.amounts.back());
        EXPECT_TRUE(log.errors().empty());
    }
}

// The first grant comes at 0 s and the second at 0.5 s, while the 0.8 s punch is still running.
// The check at 0.85 s finds it finished; a restarted punch would run until 1.3 s.
TEST(MaterialsUiManager, TwoGrantsInsideOnePunchAddBothAndPunchOnce) {
    CounterRig r;
    r.counter->OnLevelLoaded();
    engine::Transform& t = r.counter->transform();
    r.grant->Raise(10.0f);
    r.world.RunFor(0.1, 0.02);
    EXPECT_GT(t.localScale().x, 1.0f) << "punching";
    r.world.RunFor(0.4, 0.02);
    r.grant->Raise(20.0f);
    EXPECT_FLOAT_EQ(r.amount->Value(), 30.0f);
    EXPECT_EQ(r.label->text, "30");
    r.world.RunFor(0.35, 0.02);
    EXPECT_FALSE(engine::Tween::IsTweening(t)) << "one punch of 0.8 s, not restarted by the second grant";
    EXPECT_FALSE(r.counter->isinAnimation);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);

    r.grant->Raise(1.0f);
    EXPECT_TRUE(r.counter->isinAnimation) << "a grant after the punch punches again";
    EXPECT_FLOAT_EQ(r.amount->Value(), 31.0f);
}

// Hiding and showing makes the listener leave and rejoin the grant channel. A replayed grant would
// turn 10 into 20, and a lost listener would leave the later grant of 5 uncounted.
TEST(MaterialsUiManager, HidingAndShowingAfterAGrantCountsTheGrantOnce) {
    CounterRig r;
    r.counter->OnLevelLoaded();
    r.grant->Raise(10.0f);
    r.counter->ShowHide(false);
    r.counter->ShowHide(true);
    r.world.Step(0.02);
    EXPECT_FLOAT_EQ(r.amount->Value(), 10.0f);
    r.grant->Raise(5.0f);
    EXPECT_FLOAT_EQ(r.amount->Value(), 15.0f) << "the listener is back after the show";
    EXPECT_FLOAT_EQ(r.store().GetFloat(Key), 15.0f);
}

TEST(MaterialsUiManager, FirstRunStoresTheStartValueAndTheNextRunLoadsTheBalance) {
    engine::PrefMap saved;
    {
        // The inner scope ends the first run before the second rig is built, so only the copied
        // map passes between them.
        CounterRig first({}, 100.0f);
        EXPECT_FALSE(first.store().HasKey(Key));
        first.counter->OnLevelLoaded();
        EXPECT_FLOAT_EQ(first.store().GetFloat(Key), 100.0f);
        EXPECT_EQ(first.label->text, "100");
        first.grant->Raise(50.0f);
        // The balance is now 100 + 50 - 30 = 120. The next run also starts from 100, so reading
        // 120 there proves that the saved value wins over the start value.
        first.amount->SetValue(first.amount->Value() - 30.0f);
        ASSERT_TRUE(first.store().Save());
        saved = first.backend->stored();
    }
    CounterRig second(saved, 100.0f);
    second.counter->OnLevelLoaded();
    EXPECT_FLOAT_EQ(second.amount->Value(), 120.0f);
    EXPECT_EQ(second.label->text, "120");
}

TEST(MaterialsUiManager, AGrantBeforeTheLoadDoesNotOverwriteTheSavedBalance) {
    CounterRig seed;
    seed.store().SetFloat(Key, 500.0f);
    ASSERT_TRUE(seed.store().Save());
    CounterRig r(seed.backend->stored());
    // This grant arrives before the load, so it must not write the key. The load then sets the
    // amount to the stored 500, not 510, and buying for 100 leaves 400.
    r.grant->Raise(10.0f);
    EXPECT_FLOAT_EQ(r.store().GetFloat(Key), 500.0f);
    r.counter->OnLevelLoaded();
    EXPECT_FLOAT_EQ(r.amount->Value(), 500.0f);
    r.counter->OnBuyCoins(100.0f);
    EXPECT_FLOAT_EQ(r.store().GetFloat(Key), 400.0f);
}

TEST(MaterialsUiManager, OpenStoreOpensTheStoreWithTheCounterAsAsker) {
    CounterRig r;
    engine::GameObject& holder = r.world.CreateGameObject("Store");
    auto& store = holder.AddComponent<UIViewBase>();
    store.viewType = ViewType::IAPStoreView;
    auto& views = r.world.CreateGameObject("Views").AddComponent<UIViewsManager>();
    // The counter is given no reference to this manager, only the manager knows the view. The
    // store is picked from this list by its view type.
    views.allViews = {&store};
    r.counter->OpenStore();
    EXPECT_TRUE(store.isViewIsOpened);
    EXPECT_EQ(store.associatedObject.Get(), &r.counter->gameObject());
    EXPECT_FALSE(views.currentViewSettings.disablePrevView);
}

}  // namespace
}  // namespace ocean
