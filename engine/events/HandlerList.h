#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/events/EventTypes.h"

namespace engine {
namespace detail {

HandlerId NextHandlerId();
void LogHandlerFailure(std::string_view channel, const char* what);
void LogOwnerlessHandler(std::string_view channel);

}  // namespace detail

/// Handlers bound to owners, called in order of registration. Safe to change while it is
/// being invoked: a raise walks by index up to the size it found, removals leave tombstones
/// that the outermost raise compacts, and entries live on the heap so a handler that adds
/// others never sees its own storage move. A handler whose owner is gone is dropped unseen.
template <class... Args>
class HandlerList {
public:
    using Call = std::function<void(Args...)>;

    /// 0 when the owner is already empty or the call is empty: such a handler could never run.
    HandlerId Add(Ref<Object> owner, Call call, std::string_view channel) {
        if (!call) return 0;
        if (!owner.Get()) {
            detail::LogOwnerlessHandler(channel);
            return 0;
        }
        if (depth == 0) DropDead();
        HandlerId id = detail::NextHandlerId();
        entries.push_back(std::make_unique<Entry>(Entry{std::move(call), owner, id, false}));
        return id;
    }

    bool Remove(HandlerId id) {
        for (auto& e : entries) {
            if (e->id == id && !e->removed) {
                Bury(*e);
                if (depth == 0) Compact();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries) {
            if (!e->removed) Bury(*e);
        }
        if (depth == 0) Compact();
    }

    bool Contains(HandlerId id) const {
        for (auto& e : entries) {
            if (e->id == id) return !e->removed && e->owner.Get();
        }
        return false;
    }

    size_t LiveCount() const {
        size_t n = 0;
        for (auto& e : entries) n += (!e->removed && e->owner.Get()) ? 1 : 0;
        return n;
    }

    void Invoke(std::string_view channel, Args... args) {
        ++depth;
        const size_t n = entries.size();
        for (size_t i = 0; i < n; ++i) CallEntry(*entries[i], channel, args...);
        if (--depth == 0 && tombstones > 0) Compact();
    }

    /// The one handler alone (a replay). False once it is gone, so a replay can stop early.
    bool InvokeOne(HandlerId id, std::string_view channel, Args... args) {
        Entry* target = nullptr;
        for (auto& e : entries) {
            if (e->id == id) target = e.get();
        }
        if (!target) return false;
        ++depth;
        bool alive = CallEntry(*target, channel, args...);
        if (--depth == 0 && tombstones > 0) Compact();
        return alive && !target->removed;
    }

private:
    struct Entry {
        Call call;
        Ref<Object> owner;
        HandlerId id = 0;
        bool removed = false;
    };

    bool CallEntry(Entry& e, std::string_view channel, Args... args) {
        if (e.removed) return false;
        if (!e.owner.Get()) {
            Bury(e);
            return false;
        }
        try {
            e.call(args...);
        } catch (const std::exception& ex) {
            detail::LogHandlerFailure(channel, ex.what());
        } catch (...) {
            detail::LogHandlerFailure(channel, nullptr);
        }
        return true;
    }

    void Bury(Entry& e) {
        e.removed = true;
        ++tombstones;
    }

    void DropDead() {
        for (auto& e : entries) {
            if (!e->removed && !e->owner.Get()) Bury(*e);
        }
        if (tombstones > 0) Compact();
    }

    void Compact() {
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        tombstones = 0;
    }

    std::vector<std::unique_ptr<Entry>> entries;
    int depth = 0;
    size_t tombstones = 0;
};

}  // namespace engine
