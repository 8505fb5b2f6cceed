/*
 * Runs a stack of two recording views through opens, closes and waits, then compares the stack,
 * the view flags, the shared shown flag, the sounds and the panel scale with the expected values.
 * Each view has its own open and close channels, but both write to one audio channel and one shown
 * variable, so events are counted per view while sounds form a single ordered list. Time passes
 * only when a test runs the world, which lets a check fall in the middle of an animation.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "ocean/views/UIViewBase.h"
#include "ocean/views/UIViewsManager.h"
#include "ocean/views/ViewTypeRegistration.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

/// A view that remembers what it was handed.
class RecordingView final : public UIViewBase {
public:
    std::vector<engine::GameObject*> handed;
    void SetData(engine::Ref<engine::GameObject> data) override {
        // The base class still gets the data, so the view behaves as usual and the recording is
        // only an addition.
        UIViewBase::SetData(data);
        handed.push_back(data.Get());
    }
    using UIViewBase::SetData;
};

struct ViewRig {
    RecordingView* view = nullptr;
    engine::GameObject* root = nullptr;
    engine::Transform* panel = nullptr;
    std::unique_ptr<engine::EventChannel<engine::Void>> opened = std::make_unique<engine::EventChannel<engine::Void>>();
    std::unique_ptr<engine::EventChannel<engine::Void>> closed = std::make_unique<engine::EventChannel<engine::Void>>();
    int openCount = 0;
    int closeCount = 0;
};

/// A view stack of two views (aquarium "A" and store "S") in a world of its own.
class ViewStackRig {
public:
    ViewStackRig() {
        RegisterViewTypes();
        shown->OnEnable();
        audio->replayBufferSize = 0;
        listener = &world.CreateGameObject("Listener");
        audio->Register(listener, [this](const int& id) { sounds.push_back(id); });
        manager = &world.CreateGameObject("Views").AddComponent<UIViewsManager>();
        Make("A", ViewType::AquariumView, 10, 11);
        Make("S", ViewType::IAPStoreView, 20, 21);
        // The list can be filled only after both Make calls, since they are what sets the view
        // pointers in the rigs.
        manager->allViews = {rigs["A"].view, rigs["S"].view};
    }

    void Make(const std::string& name, ViewType type, int openSound, int closeSound) {
        // A reference into a std::map stays valid when more entries are added. The two counting
        // lambdas below depend on that, as they keep this reference after Make returns and after
        // the second view is added.
        ViewRig& rig = rigs[name];
        engine::GameObject& holder = world.CreateGameObject(name);
        rig.view = &holder.AddComponent<RecordingView>();
        rig.root = &world.CreateGameObject(name + " root", &holder);
        rig.panel = &world.CreateGameObject(name + " panel", rig.root).transform();
        // The view component sits on the holder and only the root below it is switched, so the
        // view's own object stays active while its content is off. Starting with the root off
        // makes a fresh view read as "closed".
        rig.root->SetActive(false);
        rig.view->viewType = type;
        rig.view->parent = rig.root;
        rig.view->view = rig.panel;
        rig.view->isUIShown = shown.get();
        rig.view->playAudio = audio.get();
        rig.view->audioTypeOpen = openSound;
        rig.view->audioTypeClose = closeSound;
        rig.opened->replayBufferSize = 0;
        rig.closed->replayBufferSize = 0;
        rig.view->OnOpenView = rig.opened.get();
        rig.view->OnCloseView = rig.closed.get();
        rig.opened->RegisterWithoutArgument(listener, [&rig] { ++rig.openCount; });
        rig.closed->RegisterWithoutArgument(listener, [&rig] { ++rig.closeCount; });
    }

    void Open(ViewType type, bool hidePrevious) {
        OpenViewSettings settings;
        settings.viewType = type;
        settings.disablePrevView = hidePrevious;
        manager->OpenView(settings);
    }

    /// "open", "hidden" or "closed", with the flags that make each.
    std::string State(const std::string& name) {
        // The hidden test comes first because a hidden view may still count as opened. A view that
        // is still shrinking is marked as not opened while its root is active, so it reads as
        // "inconsistent"; let the close animation run out before asking.
        const ViewRig& rig = rigs[name];
        const bool active = rig.root->activeSelf();
        if (rig.view->isDisabled && !active) return "hidden";
        if (rig.view->isViewIsOpened && active && !rig.view->isDisabled) return "open";
        if (!rig.view->isViewIsOpened && !active) return "closed";
        return "inconsistent";
    }

    std::vector<std::string> Stack() {
        // Names run from the bottom of the stack to the top, so {"A", "S"} means that S covers A.
        // An entry whose view is gone shows as "?" instead of being dereferenced.
        std::vector<std::string> names;
        for (auto& ref : manager->currentOpenedViews) names.push_back(ref.Get() ? ref->gameObject().name() : "?");
        return names;
    }

    std::map<std::string, ViewRig> rigs;
    engine::World world;
    std::unique_ptr<engine::SharedVariable<bool>> shown = std::make_unique<engine::SharedVariable<bool>>();
    std::unique_ptr<engine::EventChannel<int>> audio = std::make_unique<engine::EventChannel<int>>();
    std::vector<int> sounds;
    engine::GameObject* listener = nullptr;
    UIViewsManager* manager = nullptr;
};

// Builds a new rig for each TEST_F. The table test uses plain TEST under another suite name,
// because it needs a new rig per row and GoogleTest does not allow TEST and TEST_F to share a
// suite.
class ViewStackTest : public ::testing::Test, public ViewStackRig {};

// One scripted action. The type and hide fields are read only for Open and the seconds only for
// Wait, so the helpers below leave the rest at their defaults.
struct Step {
    enum Kind { Open, Close, Wait } kind;
    ViewType type = ViewType::None;
    bool hide = false;
    double seconds = 0.0;
};
Step OpenStep(ViewType t, bool hide = false) { return {Step::Open, t, hide, 0.0}; }
Step CloseStep() { return {Step::Close}; }
Step WaitStep(double s) { return {Step::Wait, ViewType::None, false, s}; }

// Each row plays its steps on a new rig. In the row that closes B after a hide, A is open again at
// the end yet the shared flag is false, because the end of B's shrink clears it after A is back.
// In the reopening row, 0.1 seconds pass after the close, less than the 0.3 the shrink takes, so
// the pending end must be dropped for A to stay open.
TEST(ViewStack, OpenCloseTable) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> stack;
        std::string a, s;
        bool uiShown;
    };
    const ViewType A = ViewType::AquariumView, S = ViewType::IAPStoreView;
    const std::vector<Case> cases = {
        // The closing view's end clears the shared flag though the new one still shows.
        {"open B over A closes A", {OpenStep(A), WaitStep(1), OpenStep(S)}, {"S"}, "closed", "open", false},
        {"open B over A with hide keeps A hidden below",
         {OpenStep(A), OpenStep(S, true)},
         {"A", "S"},
         "hidden",
         "open",
         true},
        {"closing B after a hide shows A again",
         {OpenStep(A), OpenStep(S, true), WaitStep(1), CloseStep()},
         {"A"},
         "open",
         "closed",
         false},
        {"closing B after a plain open leaves nothing",
         {OpenStep(A), OpenStep(S), CloseStep()},
         {},
         "closed",
         "closed",
         false},
        {"reopening the top view keeps it once",
         {OpenStep(A), WaitStep(1), OpenStep(A)},
         {"A"},
         "open",
         "closed",
         true},
        {"reopened within the close animation it stays open",
         {OpenStep(A), WaitStep(1), CloseStep(), WaitStep(0.1), OpenStep(A)},
         {"A"},
         "open",
         "closed",
         true},
        {"closing with nothing open does nothing", {CloseStep(), CloseStep()}, {}, "closed", "closed", false},
        {"an unknown type changes nothing but the settings",
         {OpenStep(A), OpenStep(ViewType::PlayAquariumView)},
         {"A"},
         "open",
         "closed",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is created before the rig and so outlives it, which means errors logged
        // while the rig is being torn down stay off stderr too.
        engine::test::LogCapture log;
        ViewStackRig r;
        for (const Step& step : c.steps) {
            if (step.kind == Step::Open) r.Open(step.type, step.hide);
            if (step.kind == Step::Close) r.manager->CloseCurrentView();
            if (step.kind == Step::Wait) r.world.RunFor(step.seconds, 0.02);
        }
        // One second is longer than both the half-second opening and the 0.3 second closing, so
        // each row is judged at rest whatever its last step was.
        r.world.RunFor(1.0, 0.02);
        EXPECT_EQ(r.Stack(), c.stack);
        EXPECT_EQ(r.State("A"), c.a);
        EXPECT_EQ(r.State("S"), c.s);
        EXPECT_EQ(r.shown->Value(), c.uiShown);
        EXPECT_TRUE(log.errors().empty());
        for (const char* name : {"A", "S"}) {
            if (r.State(name) == "open") {
                EXPECT_FLOAT_EQ(r.rigs[name].panel->localScale().x, 1.0f) << name;
            }
        }
    }
}

TEST_F(ViewStackTest, AViewShownAgainAfterAHideSkipsItsEventAnimationAndSoundAndGetsItsObjectBack) {
    engine::GameObject& asker = world.CreateGameObject("Asker");
    OpenViewSettings settings;
    settings.viewType = ViewType::AquariumView;
    settings.associatedObject = &asker;
    manager->OpenView(settings);
    world.RunFor(1.0, 0.02);
    Open(ViewType::IAPStoreView, true);
    world.RunFor(1.0, 0.02);
    // No time passes between this close and the checks. An opening animation starts from scale
    // zero, so a scale of 1 at this point shows that none was started for A.
    manager->CloseCurrentView();

    ViewRig& a = rigs["A"];
    EXPECT_EQ(a.openCount, 1);
    EXPECT_FLOAT_EQ(a.panel->localScale().x, 1.0f) << "no open animation";
    // 10 is A opening, 20 is S opening and 21 is S closing. There is no 11, so hiding A plays no
    // close sound, and no second 10, so bringing it back is silent too.
    EXPECT_EQ(sounds, (std::vector<int>{10, 20, 21}));
    EXPECT_EQ(a.view->handed, (std::vector<engine::GameObject*>{&asker, &asker}));
    EXPECT_FALSE(manager->currentViewSettings.disablePrevView) << "the hide request is used up";

    manager->CloseCurrentView();
    world.RunFor(1.0, 0.02);
    EXPECT_EQ(State("A"), "closed");
    EXPECT_TRUE(Stack().empty());
}

// The open flag and the close event change as soon as the close is asked for, while the root and
// the shared flag wait for the end of the shrink. The checks at 0.2 and 0.35 seconds lie on either
// side of the 0.3 second mark.
TEST_F(ViewStackTest, OpenPopsThePanelInOverHalfASecondAndCloseShrinksItOverThreeTenths) {
    Open(ViewType::AquariumView, false);
    ViewRig& a = rigs["A"];
    EXPECT_TRUE(a.root->activeSelf());
    EXPECT_EQ(a.panel->localScale(), engine::Vector3::zero());
    EXPECT_TRUE(shown->Value());
    world.RunFor(0.25, 0.05);
    // Halfway through, a steady growth would stand at exactly 0.5, so this passes only if the
    // panel grows faster at first.
    EXPECT_GT(a.panel->localScale().x, 0.5f);
    world.RunFor(0.3, 0.05);
    EXPECT_FLOAT_EQ(a.panel->localScale().x, 1.0f);

    manager->CloseCurrentView();
    EXPECT_FALSE(a.view->isViewIsOpened);
    EXPECT_EQ(a.closeCount, 1);
    world.RunFor(0.2, 0.05);
    EXPECT_TRUE(a.root->activeSelf()) << "still shrinking";
    EXPECT_TRUE(shown->Value());
    world.RunFor(0.15, 0.05);
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_FALSE(shown->Value());
    EXPECT_FLOAT_EQ(a.panel->localScale().x, 0.0f);
}

TEST_F(ViewStackTest, AViewReopenedBeforeItsCloseEndsIsNotShutByThePendingEnd) {
    Open(ViewType::AquariumView, false);
    world.RunFor(1.0, 0.02);
    manager->CloseCurrentView();
    world.RunFor(0.2, 0.02);
    Open(ViewType::AquariumView, false);
    // The close began 0.4 seconds ago by now, so its end at 0.3 would already have switched the
    // root off had the reopening not cancelled it.
    world.RunFor(0.2, 0.02);
    ViewRig& a = rigs["A"];
    EXPECT_TRUE(a.root->activeSelf()) << "the close's end was due here";
    EXPECT_TRUE(shown->Value());
    world.RunFor(0.5, 0.02);
    EXPECT_FLOAT_EQ(a.panel->localScale().x, 1.0f) << "the shrink tween was killed, not left to fight";
    EXPECT_EQ(State("A"), "open");
}

// With no panel there is nothing to shrink, so the close finishes inside the call. That is why the
// state is checked without running the world.
TEST_F(ViewStackTest, AViewWithoutAPanelClosesAtOnce) {
    rigs["A"].view->view = nullptr;
    Open(ViewType::AquariumView, false);
    EXPECT_TRUE(shown->Value());
    manager->CloseCurrentView();
    EXPECT_EQ(State("A"), "closed");
    EXPECT_FALSE(shown->Value());
    EXPECT_EQ(sounds, (std::vector<int>{10})) << "the close sound belongs to the animation";
}

TEST_F(ViewStackTest, CloseViewActsOnlyOnAnOpenView) {
    ViewRig& a = rigs["A"];
    a.view->CloseView();
    EXPECT_EQ(a.closeCount, 0);
    Open(ViewType::AquariumView, false);
    a.view->CloseView();
    // The first close has already cleared the open flag though its shrink is still pending, so
    // this second call must not raise the event again.
    a.view->CloseView();
    EXPECT_EQ(a.closeCount, 1);
}

// The store is opened without a hide request, so the aquarium view is closed and leaves the stack
// rather than waiting below.
TEST_F(ViewStackTest, OpenStoreHandsTheServiceObjectAndClosesTheViewBelow) {
    Open(ViewType::AquariumView, false);
    ASSERT_EQ(UIViewsManager::Instance(), manager);
    UIViewsManager::Instance()->OpenStore();
    world.RunFor(1.0, 0.02);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"S"}));
    EXPECT_EQ(State("A"), "closed");
    EXPECT_EQ(rigs["S"].view->associatedObject.Get(), &manager->gameObject());
}

}  // namespace
}  // namespace ocean
