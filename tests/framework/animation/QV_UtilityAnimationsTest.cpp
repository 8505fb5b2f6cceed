/*
 * Runs the pops, fades, punches, shakes and custom animations of QV_UtilityAnimations in a world
 * advanced by 0.05 s steps, and checks what the element shows at chosen moments. Elements are
 * built inactive, configured and only then activated, because the first enable records the pose
 * and may start a pop-in. The big timing table builds a separate world for each case and repeats
 * it at time scales 1 and 0; the other tests use the fixture's world. Completion callbacks add
 * different amounts to one counter, so its value tells which of them ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/animation/AnimationTypeRegistration.h"
#include "framework/animation/QV_UtilityAnimations.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using engine::Vector3;

// Out-back and in-back halfway through: the overshoot the default pops show at 0.15 s.
const float OutBackHalf = engine::EaseValue(engine::Ease::OutBack, 0.5f);
// A pop-out runs from 1 down to 0, so the eased fraction is the distance already covered and is
// taken off 1.
const float InBackHalf = 1.0f - engine::EaseValue(engine::Ease::InBack, 0.5f);

/// What the element shows at a moment of the table; unset entries are not checked.
struct Check {
    // Seconds since the case's start. A check at 0.0 is made right after the call, before any
    // frame has run, and so pins what the call does at once.
    double at;
    std::optional<float> scale;
    std::optional<bool> active;
    std::optional<bool> interactable;
    // Total of the callback counter so far, not the number of calls since the previous check.
    std::optional<int> calls;
    std::optional<float> alpha;
};

// Plain pointers into a world that owns the objects, so an Element must not be used after its
// world is gone.
struct Element {
    engine::GameObject* object = nullptr;
    QV_UtilityAnimations* anim = nullptr;
    // Stays null when the element is made without a group. Expect reads it for interactable and
    // alpha, so checks on such an element must leave both unset.
    engine::CanvasGroup* group = nullptr;
};

class UtilityAnimationsTest : public ::testing::Test {
protected:
    /// An inactive element, so that settings are in place before its first enable.
    Element MakeElement(bool withGroup = true) {
        Element e;
        e.object = &w.CreateGameObject("Panel");
        e.object->SetActive(false);
        e.anim = &e.object->AddComponent<QV_UtilityAnimations>();
        if (withGroup) e.group = &e.object->AddComponent<engine::CanvasGroup>();
        return e;
    }
    // Takes an absolute moment since the world began, not a span, and does nothing if that moment
    // has passed. Successive calls therefore read as a timeline.
    void RunUntil(double at) {
        const double now = w.time().unscaledTime;
        if (at > now) w.RunFor(at - now, 0.05);
    }
    // Works on the element alone and not on the fixture's world, which lets the timing table use
    // it for elements of its own worlds.
    void Expect(const Element& e, const Check& c, int calls) {
        SCOPED_TRACE(engine::Str("at ", c.at, " s"));
        if (c.scale) {
            EXPECT_NEAR(e.object->transform().localScale().x, *c.scale, 1e-4f);
        }
        if (c.active) {
            EXPECT_EQ(e.object->activeSelf(), *c.active);
        }
        if (c.interactable) {
            EXPECT_EQ(e.group->interactable, *c.interactable);
        }
        if (c.calls) {
            EXPECT_EQ(calls, *c.calls);
        }
        if (c.alpha) {
            EXPECT_NEAR(e.group->alpha, *c.alpha, 1e-4f);
        }
    }

    engine::test::LogCapture log;
    engine::World w;
};

// The default pop takes 0.3 s, so 0.15 s is its halfway point. Where a case has two callbacks, the
// first adds 1 and the second 10: a total of 1 means only the first ran, and 11 means each ran
// once.
TEST_F(UtilityAnimationsTest, PopTimingOnUnscaledTime) {
    struct Case {
        const char* name;
        // Applied while the object is still inactive, so the settings already hold for the first
        // enable.
        std::function<void(QV_UtilityAnimations&)> configure;
        /// Activated and its pop-in on enable played out before the table's clock starts.
        bool settled;
        // Starts the animation under test. The counter is passed by reference because callbacks
        // change it in later frames.
        std::function<void(QV_UtilityAnimations&, int& calls)> run;
        std::vector<Check> checks;
    };
    const auto none = [](QV_UtilityAnimations&) {};
    const Case cases[] = {
        {"pop-in of a new inactive element activates, scales in with out-back, then is interactable",
         none,
         false,
         [](QV_UtilityAnimations& a, int& calls) { a.PopIn([&calls] { ++calls; }); },
         {{0.0, 0.0f, true, false, 0, {}},
          {0.15, OutBackHalf, true, false, 0, {}},
          {0.3, 1.0f, true, true, 1, {}},
          {0.6, 1.0f, true, true, 1, {}}}},
        {"pop-out with defaults is non-interactable at once, shrinks with in-back and deactivates",
         none,
         true,
         [](QV_UtilityAnimations& a, int& calls) { a.PopOut([&calls] { ++calls; }); },
         {{0.0, 1.0f, true, false, 0, {}}, {0.15, InBackHalf, true, false, 0, {}}, {0.3, 0.0f, false, false, 1, {}}}},
        {"with a fade pop-out and reset, the scale pop-in plays fully transparent",
         [](QV_UtilityAnimations& a) { a.popOutAnimation = PopOptions::Fade; },
         false,
         [](QV_UtilityAnimations& a, int&) { a.PopIn(); },
         {{0.0, 0.0f, true, {}, {}, 0.0f}, {0.3, 1.0f, true, true, {}, 0.0f}}},
        {"without pop-in on enable, a popped-out element pops in interactable again",
         [](QV_UtilityAnimations& a) { a.popInOnEnable = false; },
         false,
         [](QV_UtilityAnimations& a, int& calls) {
             // With the pop-in on enable switched off, activating leaves the object at rest, so
             // the pop-out starts from a plain visible state.
             a.gameObject().SetActive(true);
             a.PopOut([&a, &calls] {
                 ++calls;
                 // The finished pop-out has deactivated the object, so the callback activates it
                 // before starting the next pop from inside the completion. That second pop ends
                 // at 0.6 s with a count of 2.
                 a.gameObject().SetActive(true);
                 a.PopIn([&calls] { ++calls; });
             });
         },
         {{0.3, 0.0f, true, false, 1, {}}, {0.6, 1.0f, true, true, 2, {}}}},
        {"pop-out-and-in with the scale pop reactivates the object before the second half",
         none,
         true,
         [](QV_UtilityAnimations& a, int& calls) {
             // A duration of 0 stands for the default 0.3 s. The element is gone at 0.3 s, stays
             // at scale 0 through the 0.2 s wait until 0.5 s, and is back at 0.8 s.
             a.PopOutAndIn(
                 0.0f, 0.2f, [&calls] { ++calls; }, [&calls] { calls += 10; });
         },
         {{0.15, InBackHalf, true, {}, 0, {}},
          {0.3, 0.0f, true, {}, 1, {}},
          {0.5, 0.0f, true, {}, 1, {}},
          {0.65, OutBackHalf, true, {}, 1, {}},
          {0.8, 1.0f, true, {}, 11, {}}}},
        {"pop-out-and-in with a fade pop-out never deactivates",
         [](QV_UtilityAnimations& a) { a.popOutAnimation = PopOptions::Fade; },
         true,
         [](QV_UtilityAnimations& a, int& calls) {
             a.GetComponent<engine::CanvasGroup>()->alpha = 1.0f;  // its pop-in on enable left it transparent
             // Here the pop-out moves only the alpha and the pop-in only the scale. The second
             // half therefore starts from scale 0 at 0.3 s and ends at full scale with the alpha
             // still 0.
             a.PopOutAndIn(
                 0.0f, 0.0f, [&calls] { ++calls; }, [&calls] { calls += 10; });
         },
         {{0.15, 1.0f, true, {}, 0, InBackHalf},
          {0.3, 0.0f, true, {}, 1, 0.0f},
          {0.45, OutBackHalf, true, {}, 1, 0.0f},
          {0.6, 1.0f, true, {}, 11, 0.0f}}},
        {"pop-in-and-out shows for the show time, then pops out",
         none,
         true,
         [](QV_UtilityAnimations& a, int& calls) {
             // An explicit duration of 0.1 s applies to both halves: in until 0.1 s, shown until
             // 0.35 s, out at 0.45 s.
             a.PopInAndOut(
                 0.1f, 0.25f, [&calls] { ++calls; }, [&calls] { calls += 10; });
         },
         {{0.1, 1.0f, true, {}, 1, {}}, {0.35, 1.0f, true, {}, 1, {}}, {0.45, 0.0f, false, {}, 11, {}}}},
        {"a negative show time counts as none",
         none,
         true,
         [](QV_UtilityAnimations& a, int& calls) { a.PopInAndOut(0.1f, -5.0f, {}, [&calls] { ++calls; }); },
         {{0.1, 1.0f, true, {}, 0, {}}, {0.2, 0.0f, false, {}, 1, {}}}},
        {"fade-in-and-out reaches the maximum, waits, and returns to the minimum",
         none,
         true,
         [](QV_UtilityAnimations& a, int& calls) {
             // The fade starts from the current alpha of 1, not from the minimum. After a delay of
             // 0.1 s it goes from 1 to 0.8 in 0.2 s, passing 0.9 halfway, holds for 0.1 s, then
             // falls to 0 in another 0.2 s and completes at 0.6 s.
             a.FadeInAndOut(0.0f, 0.8f, engine::Ease::Linear, 0.2f, 0.1f, 0.1f, [&calls] { ++calls; });
         },
         {{0.0, {}, {}, {}, 0, 1.0f},
          {0.1, {}, {}, {}, 0, 1.0f},
          {0.2, {}, {}, {}, 0, 0.9f},
          {0.3, {}, {}, {}, 0, 0.8f},
          {0.4, {}, {}, {}, 0, 0.8f},
          {0.5, {}, {}, {}, 0, 0.4f},
          {0.6, {}, {}, {}, 1, 0.0f}}},
    };
    // The expected values are the same for both scales, so an animation that followed game time
    // would stand still and fail at scale 0.
    for (float timeScale : {1.0f, 0.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(engine::Str(c.name, " at time scale ", timeScale));
            // Declared ahead of the case's own world so that it also covers the creation of that
            // world and its objects.
            engine::test::LogCapture quiet;
            engine::World world;
            world.SetTimeScale(timeScale);
            Element e;
            e.object = &world.CreateGameObject("Panel");
            e.object->SetActive(false);
            e.anim = &e.object->AddComponent<QV_UtilityAnimations>();
            e.group = &e.object->AddComponent<engine::CanvasGroup>();
            // Starts out false, so a check for true can only pass if the animation itself turned
            // interaction on.
            e.group->interactable = false;
            c.configure(*e.anim);
            double start = 0.0;
            if (c.settled) {
                e.object->SetActive(true);
                // The pop-in on enable needs 0.3 s; the rest is margin before the table's clock
                // starts.
                world.RunFor(0.5, 0.05);
                start = world.time().unscaledTime;
            }
            int calls = 0;
            c.run(*e.anim, calls);
            for (const Check& check : c.checks) {
                const double now = world.time().unscaledTime - start;
                // Checks must be listed in ascending time, as the world can only be moved forward.
                // An entry at the current moment runs no frame.
                if (check.at > now) world.RunFor(check.at - now, 0.05);
                Expect(e, check, calls);
            }
            EXPECT_TRUE(quiet.errors().empty());
            // Confirms the set-up itself: at scale 0 game time never left 0 although the
            // animations played.
            EXPECT_EQ(world.time().time, timeScale == 0.0f ? 0.0 : world.time().unscaledTime);
            // The fixture's world becomes current again while the case's world, destroyed at the
            // end of this scope, still exists.
            w.MakeCurrent();
        }
    }
}

// A missing target costs the visible effect but not the timing, so callers that chain on the
// callback still go on.
TEST_F(UtilityAnimationsTest, AFadeWithNothingToFadeWarnsAndCompletesInItsTime) {
    Element e = MakeElement(false);
    e.anim->popInOnEnable = false;
    e.object->SetActive(true);
    int calls = 0;
    e.anim->Fade(0.0f, engine::Ease::Linear, 0.2f, 0.1f, [&calls] { ++calls; });
    // The warning comes from the call itself, before any frame has run, and only once.
    EXPECT_EQ(log.Count("no canvas group or UI graphic to fade", engine::LogLevel::Warning), 1);
    // The 0.2 s fade and the 0.1 s delay end at 0.3 s together, so at 0.25 s the callback must
    // still be outstanding.
    RunUntil(0.25);
    EXPECT_EQ(calls, 0);
    RunUntil(0.3);
    EXPECT_EQ(calls, 1);

    // A full pop-out whose fade has nothing to fade still deactivates and calls back.
    e.anim->popOutAnimation = PopOptions::Fade;
    e.anim->PopOut([&calls] { ++calls; });
    RunUntil(0.6);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(e.object->activeSelf());
}

// The graphic's own colour alpha takes the place of the group's and follows the same in-back
// curve, halfway at 0.1 s of 0.2 s.
TEST_F(UtilityAnimationsTest, AGraphicFadesWhenThereIsNoCanvasGroup) {
    Element e = MakeElement(false);
    auto& image = e.object->AddComponent<engine::Image>();
    e.anim->popInOnEnable = false;
    e.object->SetActive(true);
    e.anim->FadeOut(0.2f);
    RunUntil(0.1);
    EXPECT_NEAR(image.color.a, InBackHalf, 1e-4f);
    RunUntil(0.2);
    EXPECT_NEAR(image.color.a, 0.0f, 1e-5f);
    EXPECT_TRUE(log.warnings().empty());
}

// The canvas group takes precedence even when it is added after the button. Only one of the two is
// written, so the button keeps the false it was given before.
TEST_F(UtilityAnimationsTest, InteractableGoesToTheCanvasGroupElseTheButton) {
    Element e = MakeElement(false);
    auto& button = e.object->AddComponent<engine::Button>();
    e.anim->SetInteractable(false);
    EXPECT_FALSE(button.interactable);
    auto& group = e.object->AddComponent<engine::CanvasGroup>();
    e.anim->SetInteractable(true);
    EXPECT_TRUE(group.interactable);
    EXPECT_FALSE(button.interactable);
}

// Zero and negative durations are stored as 0.01, while a larger value such as 0.5 is kept as
// written.
TEST_F(UtilityAnimationsTest, DurationIsTheDefaultAndNeverBelowOneHundredth) {
    Element e = MakeElement();
    EXPECT_FLOAT_EQ(e.anim->Duration(), 0.3f);
    for (auto [written, stored] : {std::pair{0.0f, 0.01f}, {-2.0f, 0.01f}, {0.5f, 0.5f}}) {
        e.anim->SetDuration(written);
        EXPECT_FLOAT_EQ(e.anim->Duration(), stored);
    }
}

// Callbacks add 1, 10 and 100, so the final 100 proves that only the punch completed. The pop-in
// was dropped by Stop and the pop-out by the animation started after it.
TEST_F(UtilityAnimationsTest, StopAndANewAnimationDropTheRunningCompletion) {
    Element e = MakeElement();
    e.anim->popInOnEnable = false;
    e.object->SetActive(true);
    int calls = 0;
    e.anim->PopIn(0.0f, 0.0f, [&calls] { ++calls; });
    RunUntil(0.1);
    e.anim->Stop();
    e.anim->PopOut(0.0f, 0.0f, [&calls] { calls += 10; });
    e.anim->Punch(0.0f, 0.0f, [&calls] { calls += 100; });
    RunUntil(1.0);
    EXPECT_EQ(calls, 100);
    EXPECT_NEAR(e.object->transform().localScale().x, 1.0f, 1e-5f);
    // Deactivating belongs to the pop-out's completion and is dropped together with its callback.
    EXPECT_TRUE(e.object->activeSelf());
}

TEST_F(UtilityAnimationsTest, PunchAndShakeComeToRestWhereTheyStarted) {
    Element e = MakeElement();
    e.anim->popInOnEnable = false;
    // Set before the first activation, because that is when the pose is recorded.
    e.object->transform().SetLocalPosition({3.0f, 4.0f, 0.0f});
    e.object->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    e.object->SetActive(true);
    int calls = 0;
    e.anim->Punch(0.2f, 0.0f, [&calls] { ++calls; });
    // The scale of 2 is not the rest value here: it is 1 as soon as Punch returns, and the punch
    // swings around 1 and ends there.
    EXPECT_FLOAT_EQ(e.object->transform().localScale().x, 1.0f);
    RunUntil(0.1);
    EXPECT_NE(e.object->transform().localScale().x, 1.0f);
    RunUntil(0.2);
    EXPECT_NEAR(e.object->transform().localScale().x, 1.0f, 1e-5f);
    // Starts at 0.2 s, when the punch is over, so it is halfway at 0.3 s and done at 0.4 s.
    e.anim->Shake(0.2f, 0.0f, [&calls] { ++calls; });
    RunUntil(0.3);
    EXPECT_NE(e.object->transform().localPosition().x, 3.0f);
    RunUntil(0.4);
    EXPECT_NEAR(e.object->transform().localPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(e.object->transform().localPosition().y, 4.0f, 1e-5f);
    EXPECT_EQ(calls, 2);
}

// The pose is taken at the first activation and not when the component is added. A position set in
// between counts; one set later is overwritten when a pop begins.
TEST_F(UtilityAnimationsTest, ResetRestoresThePoseRecordedAtCreation) {
    Element e = MakeElement();
    e.object->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    e.object->SetActive(true);  // created here: the pose is recorded, then it pops in
    RunUntil(0.5);
    e.object->transform().SetLocalPosition({9.0f, 9.0f, 9.0f});
    e.anim->PopIn();
    EXPECT_EQ(e.object->transform().localPosition(), (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(UtilityAnimationsTest, CustomAnimationsSetStartsAtOnceAndCallBackOnTheLastElement) {
    Element e = MakeElement();
    e.anim->popInOnEnable = false;
    e.object->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    e.object->SetActive(true);
    AnimationElement move;
    move.type = AnimationType::Move;
    move.mode = AnimationMode::Relative;
    move.axis = AnimationAxis::X;
    // Only the chosen axis is used, and relative values are added to the recorded pose. From x = 1
    // the move starts at 0 and ends at 11; the 50s on the other axes must have no effect.
    move.startValue = {-1.0f, 50.0f, 50.0f};
    move.endValue = {10.0f, 50.0f, 50.0f};
    move.ease = engine::Ease::Linear;
    AnimationElement fade;
    fade.type = AnimationType::Fade;
    fade.startFloatValue = 0.2f;
    fade.endFloatValue = 0.6f;
    fade.ease = engine::Ease::Linear;
    Animation animation{0.2f, {move, fade}};
    // The second animation has no elements and serves the index checks at the end.
    e.anim->customAnimations = {animation, Animation{0.2f, {}}};

    int calls = 0;
    // The duration of 0 leaves the animation's own 0.2 s in force, and the 0.1 s delay comes
    // before it.
    e.anim->PlayCustomAnimation(0, 0.0f, 0.1f, [&calls] { ++calls; });
    // The start values are applied by the call itself and hold through the delay, so the element
    // doesn't jump when the motion begins.
    EXPECT_EQ(e.object->transform().localPosition(), (Vector3{0.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(e.group->alpha, 0.2f);
    RunUntil(0.2);
    // At 0.2 s the delay is over and half of the motion done: x is midway between 0 and 11, and
    // the alpha midway between 0.2 and 0.6.
    EXPECT_NEAR(e.object->transform().localPosition().x, 5.5f, 1e-4f);
    EXPECT_NEAR(e.group->alpha, 0.4f, 1e-4f);
    EXPECT_EQ(calls, 0);
    RunUntil(0.3);
    EXPECT_NEAR(e.object->transform().localPosition().x, 11.0f, 1e-4f);
    EXPECT_EQ(e.object->transform().localPosition().y, 2.0f);
    EXPECT_NEAR(e.group->alpha, 0.6f, 1e-5f);
    // Two elements finish, yet the callback runs once for the whole animation.
    EXPECT_EQ(calls, 1);

    // -1 and 2 lie outside the list and 1 is the animation without elements. In each case the
    // callback is never called, so callers can't rely on it for an invalid index.
    for (int index : {-1, 1, 2}) {
        SCOPED_TRACE(index);
        e.anim->PlayCustomAnimation(index, 0.0f, 0.0f, [&calls] { ++calls; });
    }
    RunUntil(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(UtilityAnimationsTest, ACustomPopOutDeactivatesAndRotationsTurnBeyondAFullCircle) {
    Element e = MakeElement();
    AnimationElement spin;
    spin.type = AnimationType::Rotate;
    spin.axis = AnimationAxis::Z;
    // A linear turn of 720 degrees in 0.4 s passes 180 after 0.1 s. Interpolating between the two
    // orientations would show no turn at all, since they are the same.
    spin.endValue = {0.0f, 0.0f, 720.0f};
    spin.ease = engine::Ease::Linear;
    e.anim->customAnimations = {Animation{0.4f, {spin}}};
    e.anim->popOutAnimation = PopOptions::CustomAnimation;
    e.object->SetActive(true);
    RunUntil(0.5);
    int calls = 0;
    e.anim->PopOut([&calls] { ++calls; });
    RunUntil(0.6);
    EXPECT_NEAR(e.object->transform().localEulerAngles().z, 180.0f, 1e-2f);
    // The pop-out began at 0.5 s and takes the animation's 0.4 s, not the default 0.3 s.
    // Deactivation follows as for the built-in pops.
    RunUntil(0.9);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.object->activeSelf());
}

TEST_F(UtilityAnimationsTest, TheExtensionFindsTheComponentAndTypesAreRegistered) {
    Element e = MakeElement();
    EXPECT_EQ(QV_UtilityAnimationsExtensions::QVAnimations(*e.object), e.anim);
    // Any component on the object will do as a starting point; the lookup goes through to its game
    // object's animations.
    EXPECT_EQ(QV_UtilityAnimationsExtensions::QVAnimations(*e.group), e.anim);
    engine::GameObject& bare = w.CreateGameObject("Bare");
    EXPECT_EQ(QV_UtilityAnimationsExtensions::QVAnimations(bare), nullptr);
    RegisterAnimationTypes();
    // The second call must be harmless, because several tests or modules may register the types in
    // one process.
    RegisterAnimationTypes();
    EXPECT_NE(engine::TypeRegistry::Global().Find("QV_UtilityAnimations"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Global().Find("QV_Sequence"), nullptr);
    // Calls the method by its registered name, the way bindings from content do, so renaming it
    // breaks more than C++ callers.
    EXPECT_TRUE(engine::InvokeMethod(*e.anim, "SetInteractable", false));
    EXPECT_FALSE(e.group->interactable);
}

}  // namespace
}  // namespace Quorvel::Utility
