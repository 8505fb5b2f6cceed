#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
bool Targets(const detail::TweenCore& t, const Object& target) {
    Object* o = t.target.Get();
    if (!o) return false;
    if (o == &target) return true;
    auto* go = dynamic_cast<const GameObject*>(&target);
    auto* c = go ? dynamic_cast<Component*>(o) : nullptr;
    return c && &c->gameObject() == go;
}
}  // namespace

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween, const World& world) {
    tween->createdFrame = world.time().frameCount;
    tweens.push_back(std::move(tween));
}

template <class Match, class Action>
int TweenSystem::ForEach(Match match, Action action) const {
    // Actions may kill or make tweens; only those present at the start are visited.
    int n = 0;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> t = tweens[i];
        if (t->killed || t->nested || !match(*t)) continue;
        action(*t);
        ++n;
    }
    return n;
}

int TweenSystem::Kill(std::string_view id, bool complete) {
    return ForEach([&](const detail::TweenCore& t) { return t.id == id; },
                   [&](detail::TweenCore& t) { t.Kill(complete); });
}

int TweenSystem::Kill(const Object& target, bool complete) {
    return ForEach([&](const detail::TweenCore& t) { return Targets(t, target); },
                   [&](detail::TweenCore& t) { t.Kill(complete); });
}

int TweenSystem::KillAll(bool complete) {
    return ForEach([](const detail::TweenCore&) { return true; }, [&](detail::TweenCore& t) { t.Kill(complete); });
}

int TweenSystem::Play(std::string_view id) {
    return ForEach([&](const detail::TweenCore& t) { return t.id == id; },
                   [](detail::TweenCore& t) { t.paused = false; });
}

int TweenSystem::Pause(std::string_view id) {
    return ForEach([&](const detail::TweenCore& t) { return t.id == id; },
                   [](detail::TweenCore& t) { t.paused = true; });
}

bool TweenSystem::IsTweening(std::string_view id) const {
    return ForEach([&](const detail::TweenCore& t) { return t.id == id && !t.paused; }, [](detail::TweenCore&) {}) > 0;
}

bool TweenSystem::IsTweening(const Object& target) const {
    return ForEach([&](const detail::TweenCore& t) { return Targets(t, target) && !t.paused; },
                   [](detail::TweenCore&) {}) > 0;
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->killed && !t->nested; }));
}

uint32_t TweenSystem::NextSeed() {
    // xorshift32: cheap, and the same sequence on every platform.
    seedState ^= seedState << 13;
    seedState ^= seedState >> 17;
    seedState ^= seedState << 5;
    return seedState;
}

void TweenSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Tweens) return;
    const Time& t = world.time();
    if (!primed) {
        lastScaled = t.time - t.deltaTime;
        lastUnscaled = t.unscaledTime - t.unscaledDeltaTime;
        primed = true;
    }
    // Differences of the world's double clocks carry no float rounding into long tweens.
    const double scaled = t.time - lastScaled;
    const double unscaled = t.unscaledTime - lastUnscaled;
    lastScaled = t.time;
    lastUnscaled = t.unscaledTime;
    ++passDepth;
    // Tweens ended by a callback behind the cursor are found in the next frame's pass.
    size_t ended = 0;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // The tween stays owned by the list until the pass ends, whatever its callbacks do.
        detail::TweenCore& tween = *tweens[i];
        if (tween.killed || tween.nested) {
            ++ended;
            continue;
        }
        if (tween.createdFrame == t.frameCount) continue;
        tween.Advance(tween.unscaled ? unscaled : scaled);
        if (tween.killed || tween.nested) ++ended;
    }
    --passDepth;
    if (ended == 0) return;
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const auto& p) { return p->killed || p->nested; }),
                 tweens.end());
}

void TweenSystem::OnTeardown(World&) {
    // Teardown drops every tween without callbacks: their targets are going too.
    for (auto& t : tweens) t->killed = true;
    if (passDepth == 0) tweens.clear();
}

}  // namespace engine
