#pragma once

#include "engine/core/Asset.h"
#include "engine/events/EventTypes.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// An authored value that code only reads.
template <class T>
class SharedConstant : public Asset {
public:
    using ValueType = T;

    T value{};

    void Reflect(Reflector& r) override {
        Asset::Reflect(r);
        ReflectValue(r, "value", value);
    }

    const T& Value() const { return value; }
};

}  // namespace engine
