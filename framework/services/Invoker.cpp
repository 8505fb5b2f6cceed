#include "framework/services/Invoker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
// Sums of frame deltas drift by far less than this, and no frame is this short.
constexpr double DueEpsilon = 1e-6;
}  // namespace

double Invoker::Now() const { return world().time().unscaledTime; }

void Invoker::Add(std::string_view methodName, float delay, float interval, bool repeating) {
    Call call;
    call.method = std::string(methodName);
    call.due = Now() + delay;
    call.interval = interval;
    call.repeating = repeating;
    call.startFrame = world().time().frameCount;
    calls.push_back(std::move(call));
}

void Invoker::InvokeRealtime(std::string_view methodName, float delay) { Add(methodName, delay, 0.0f, false); }

void Invoker::InvokeRepeatingRealtime(std::string_view methodName, float firstDelay, float repeatInterval) {
    CancelInvokeRealtime(methodName);
    Add(methodName, firstDelay, repeatInterval, true);
}

void Invoker::CancelInvokeRealtime(std::string_view methodName) {
    for (Call& c : calls) {
        if (c.repeating && c.method == methodName) c.ended = true;
    }
}

bool Invoker::IsRepeating(std::string_view methodName) const {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& c) { return c.repeating && !c.ended && c.method == methodName; });
}

void Invoker::Update() {
    const int64_t frame = world().time().frameCount;
    const double now = Now();
    // A message may start, cancel or replace calls, or deactivate the object and so end them
    // all: walk by index, re-checking the size, and copy what is needed.
    const size_t count = calls.size();
    for (size_t i = 0; i < count && i < calls.size(); ++i) {
        if (calls[i].ended || calls[i].startFrame == frame || now + DueEpsilon < calls[i].due) continue;
        std::string method = calls[i].method;
        if (calls[i].repeating) {
            calls[i].due = now + calls[i].interval;
        } else {
            calls[i].ended = true;
        }
        gameObject().SendMessage(method);
        if (!IsAlive()) return;
    }
    std::erase_if(calls, [](const Call& c) { return c.ended; });
}

void Invoker::OnDisable() {
    if (!gameObject().activeInHierarchy()) calls.clear();
}
