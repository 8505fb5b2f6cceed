/*
 * Handles the part of a channel that is the same for every value kind. Queries and removals try
 * the handlers without argument first, then reach the typed list through virtual hooks.
 */
#include "engine/events/EventChannel.h"

#include "engine/core/Log.h"

namespace engine {

void EventChannelBase::Reflect(Reflector& r) {
    Asset::Reflect(r);
    r.Field("replayBufferSize", replayBufferSize);
}

HandlerId EventChannelBase::RegisterWithoutArgument(Ref<Object> owner, std::function<void()> handler) {
    return withoutArgument.Add(owner, std::move(handler), name());
}

bool EventChannelBase::Unregister(HandlerId id) {
    if (id == 0) return false;
    // Ids are unique across both lists, so at most one of them can match.
    return withoutArgument.Remove(id) || UnregisterTyped(id);
}

bool EventChannelBase::IsRegistered(HandlerId id) const {
    return id != 0 && (withoutArgument.Contains(id) || HasTyped(id));
}

size_t EventChannelBase::HandlerCount() const { return withoutArgument.LiveCount() + TypedCount(); }

void EventChannelBase::OnDisable() { ClearTyped(); }

bool EventChannelBase::EnterRaise() {
    // Depths 0 to 31 may enter, so the 33rd nested raise is refused. Each true result needs one
    // LeaveRaise; a refused raise must not call it, as the depth was not increased.
    if (chainDepth >= MaxChainDepth) {
        Log::Error(Str("Event channel '", name(), "' was raised again ", MaxChainDepth,
                       " levels deep inside its own raise; the chain loops, so this raise stops"));
        return false;
    }
    ++chainDepth;
    return true;
}

}  // namespace engine
