#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventChannelInstancer.h"
#include "engine/events/EventTypes.h"
#include "engine/events/SharedConstant.h"
#include "engine/events/SharedValueList.h"
#include "engine/events/SharedVariable.h"
#include "engine/events/VariableInstancer.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

/// Registers every asset and component type of one value kind under "engine.<kind>...":
/// EventChannel, EventChannelInstancer and, for valued kinds, PairEventChannel,
/// SharedVariable, SharedConstant, VariableInstancer and SharedValueList. A new kind is
/// one call: RegisterValueKind<SwipeData>("SwipeData").
template <class T>
void RegisterValueKind(const std::string& kind) {
    TypeRegistry& registry = TypeRegistry::Global();
    const std::string prefix = "engine." + kind;
    registry.Register<EventChannel<T>>(prefix + "EventChannel");
    registry.Register<EventChannelInstancer<T>>(prefix + "EventChannelInstancer");
    if constexpr (!IsVoidKind<T>) {
        registry.Register<EventChannel<ValuePair<T>>>(prefix + "PairEventChannel");
        registry.Register<SharedVariable<T>>(prefix + "SharedVariable");
        registry.Register<SharedConstant<T>>(prefix + "SharedConstant");
        registry.Register<VariableInstancer<T>>(prefix + "VariableInstancer");
        registry.Register<SharedValueList<T>>(prefix + "SharedValueList");
    }
}

/// The platform's value kinds: Void, Bool, Int, Float, String, GameObject, Vector2, Vector3.
void RegisterEventTypes();

}  // namespace engine
