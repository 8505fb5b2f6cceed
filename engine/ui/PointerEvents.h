#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

/// One pointer's gesture as the event system routes it. Positions are screen pixels.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    /// The object under the pointer (the topmost hit), if any.
    Ref<GameObject> hitObject;
    /// The handler object that took the press.
    Ref<GameObject> pointerPress;
    /// The handler object that takes drags.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    /// False once a drag took over: the release will not click.
    bool eligibleForClick = true;
};

// A component takes part in routing by implementing these; the event system looks for the
// nearest implementer from the hit object up through its parents.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
