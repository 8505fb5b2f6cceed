/*
 * Holds the handler lists' non-template helpers: the id counter and the log messages.
 */
#include "engine/events/HandlerList.h"

#include "engine/core/Log.h"

namespace engine::detail {

// Increments before returning, so the first id is 1 and 0 stays free to mean no handler.
HandlerId NextHandlerId() {
    static HandlerId next = 0;
    return ++next;
}

void LogHandlerFailure(std::string_view channel, const char* what) {
    // Null when the thrown object was not a std::exception and has no text.
    if (what) {
        Log::Error(Str("Exception in a handler of event channel '", channel, "': ", what));
    } else {
        Log::Error(Str("Exception in a handler of event channel '", channel, "'"));
    }
}

void LogOwnerlessHandler(std::string_view channel) {
    Log::Warning(Str("A handler for event channel '", channel,
                     "' was not registered: its owner is gone, so it could never be called"));
}

}  // namespace engine::detail
