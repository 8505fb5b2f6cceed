#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "framework/events/QV_EventReference.h"
#include "framework/events/QV_ValueReference.h"

namespace ocean::test {

/// Shared assets made in code, as the scene would wire them.
template <class T>
std::unique_ptr<engine::SharedVariable<T>> Variable(const char* name, T value = T{}) {
    auto v = std::make_unique<engine::SharedVariable<T>>();
    v->SetName(name);
    v->initialValue = value;
    v->OnEnable();
    return v;
}

template <class T>
std::unique_ptr<engine::EventChannel<T>> Channel(const char* name) {
    auto c = std::make_unique<engine::EventChannel<T>>();
    c->SetName(name);
    c->replayBufferSize = 0;
    return c;
}

/// A value reference reading and writing a shared variable.
template <class R, class T>
void Wire(R& reference, engine::SharedVariable<T>& variable) {
    reference.mode = Quorvel::Utility::Events::ValueReferenceMode::Variable;
    reference.variable = &variable;
}

/// Counts the raises of a channel for the life of the counter.
template <class T>
struct RaiseLog {
    explicit RaiseLog(engine::EventChannel<T>& channel, engine::Ref<engine::Object> owner)
        : id(channel.Register(owner, [this](const T& v) { values.push_back(v); })), source(&channel) {}
    ~RaiseLog() { source->Unregister(id); }
    size_t count() const { return values.size(); }
    std::vector<T> values;
    engine::HandlerId id;
    engine::EventChannel<T>* source;
};

}  // namespace ocean::test
