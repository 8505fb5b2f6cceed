#pragma once

#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility::Events {

/// Which source a value reference reads and writes. Authored numbers outside the
/// enumeration are kept and behave as `Value`.
enum class ValueReferenceMode : int { Value = 0, Constant = 1, Variable = 2, Instancer = 3 };

/// Which source an event reference forwards to. Numbers outside the enumeration select nothing.
enum class EventReferenceMode : int { Event = 0, ChildEvent = 1, Instancer = 2 };

}  // namespace Quorvel::Utility::Events

ENGINE_REFLECT_ENUM(Quorvel::Utility::Events::ValueReferenceMode, "Quorvel.Utility.Events.ValueReferenceMode",
                    {0, "Value"}, {1, "Constant"}, {2, "Variable"}, {3, "Instancer"});
ENGINE_REFLECT_ENUM(Quorvel::Utility::Events::EventReferenceMode, "Quorvel.Utility.Events.EventReferenceMode",
                    {0, "Event"}, {1, "ChildEvent"}, {2, "Instancer"});
