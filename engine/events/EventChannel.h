#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/events/EventTypes.h"
#include "engine/events/HandlerList.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// The part of every event channel that does not depend on its value kind: the handlers
/// without argument, the authored replay-buffer size and the guard against runaway chains.
class EventChannelBase : public Asset {
public:
    /// How many of the latest values a late subscriber is handed; 0 or less keeps none.
    int replayBufferSize = 1;

    /// A raise that finds the same channel this many levels deep stops with an error.
    static constexpr int MaxChainDepth = 32;

    void Reflect(Reflector& r) override;

    /// Runs first in every raise, in order of registration; never replayed.
    HandlerId RegisterWithoutArgument(Ref<Object> owner, std::function<void()> handler);
    /// Removes a handler of either list; false when this channel has no such handler.
    bool Unregister(HandlerId id);
    bool IsRegistered(HandlerId id) const;
    size_t HandlerCount() const;

    /// Typed handlers go, the handlers without argument stay.
    void OnDisable() override;

protected:
    EventChannelBase() = default;

    /// False (with an error in the log) when this raise would nest too deep.
    bool EnterRaise();
    void LeaveRaise() { --chainDepth; }
    void InvokeWithoutArgument() { withoutArgument.Invoke(name()); }

    virtual bool UnregisterTyped(HandlerId) { return false; }
    virtual bool HasTyped(HandlerId) const { return false; }
    virtual size_t TypedCount() const { return 0; }
    virtual void ClearTyped() {}

private:
    HandlerList<> withoutArgument;
    int chainDepth = 0;
};

/// A typed event channel asset. Handlers run synchronously inside the raise: first those
/// without argument, then the typed ones, each list in order of registration; then the value
/// joins the replay buffer that late subscribers receive.
template <class T>
class EventChannel : public EventChannelBase {
public:
    using ValueType = T;
    using Handler = std::function<void(const T&)>;

    void Raise(T value) {
        if (!EnterRaise()) return;
        InvokeWithoutArgument();
        typed.Invoke(name(), value);
        Remember(std::move(value));
        LeaveRaise();
    }

    /// The kind without value raises fully; a valued kind runs only its handlers without argument.
    void Raise() {
        if constexpr (IsVoidKind<T>) {
            Raise(Void{});
        } else {
            if (!EnterRaise()) return;
            InvokeWithoutArgument();
            LeaveRaise();
        }
    }

    /// Appends the handler, then hands it alone every buffered value, oldest first.
    HandlerId Register(Ref<Object> owner, Handler handler) {
        HandlerId id = typed.Add(owner, std::move(handler), name());
        if (id == 0 || replayBufferSize < 1 || replay.empty()) return id;
        // The handler may raise this channel while it is replayed to; walk a copy.
        std::vector<T> snapshot(replay.begin(), replay.end());
        for (const T& v : snapshot) {
            if (!typed.InvokeOne(id, name(), v)) break;
        }
        return id;
    }

    /// A void channel's typed handler may ignore its empty value.
    HandlerId Register(Ref<Object> owner, std::function<void()> handler) requires IsVoidKind<T> {
        if (!handler) return 0;
        return Register(owner, Handler([h = std::move(handler)](const Void&) { h(); }));
    }

    /// The buffered values, oldest first.
    const std::deque<T>& ReplayBuffer() const { return replay; }
    void ClearReplayBuffer() { replay.clear(); }

    /// A fresh channel with this one's settings, neither its handlers nor its buffer.
    std::unique_ptr<EventChannel<T>> CopySettings() const {
        auto copy = std::make_unique<EventChannel<T>>();
        copy->SetName(name());
        copy->replayBufferSize = replayBufferSize;
        return copy;
    }

protected:
    bool UnregisterTyped(HandlerId id) final { return typed.Remove(id); }
    bool HasTyped(HandlerId id) const final { return typed.Contains(id); }
    size_t TypedCount() const final { return typed.LiveCount(); }
    void ClearTyped() final { typed.Clear(); }

private:
    void Remember(T value) {
        if (replayBufferSize < 1) return;
        while (replay.size() >= static_cast<size_t>(replayBufferSize)) replay.pop_front();
        replay.push_back(std::move(value));
    }

    HandlerList<const T&> typed;
    std::deque<T> replay;
};

/// Unregisters its handler when it goes; keep it as a field of the subscriber.
class Subscription {
public:
    Subscription() = default;
    Subscription(Ref<EventChannelBase> channel, HandlerId id) : target(channel), handler(id) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept : target(other.target), handler(other.handler) { other.Release(); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            target = other.target;
            handler = other.handler;
            other.Release();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset() {
        if (auto* channel = target.Get()) channel->Unregister(handler);
        Release();
    }
    bool IsActive() const {
        auto* channel = target.Get();
        return channel && channel->IsRegistered(handler);
    }
    HandlerId id() const { return handler; }

private:
    void Release() {
        target.Reset();
        handler = 0;
    }

    Ref<EventChannelBase> target;
    HandlerId handler = 0;
};

/// Registers a typed handler and returns the subscription that removes it.
template <class T, class F>
Subscription Subscribe(EventChannel<T>& channel, Ref<Object> owner, F&& handler) {
    HandlerId id = channel.Register(owner, std::forward<F>(handler));
    return id ? Subscription(Ref<EventChannelBase>(&channel), id) : Subscription();
}

}  // namespace engine
