#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ocean {

/// A drainable oil source: a slick, or anything else the drill can empty.
class IOilArea {
public:
    virtual ~IOilArea() = default;
    virtual void Init() = 0;
    virtual void DecreaseOilByAmount(float amount) = 0;
    virtual float GetZoneIndex() = 0;
    virtual float GetCurrentAmount() = 0;
    virtual void OnRunOutOfOil() = 0;
    /// Drilling stopped on this source.
    virtual void OnStop() = 0;
};

/// The spot that holds a slick and decides what a drained slick becomes. Told once per
/// run-out; it may destroy the slick during the call.
class IOilTracerHolder {
public:
    virtual ~IOilTracerHolder() = default;
    virtual void OnTracerDrained() = 0;
};

/// The live drainable source among an object's components, or nullptr.
inline IOilArea* FindOilArea(engine::GameObject& object) {
    for (size_t i = 0; i < object.componentCount(); ++i) {
        engine::Component& c = object.componentAt(i);
        if (!c.IsAlive()) continue;
        if (auto* area = dynamic_cast<IOilArea*>(&c)) return area;
    }
    return nullptr;
}

}  // namespace ocean
