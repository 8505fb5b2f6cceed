/*
 * Turns the input's touches into handler calls, keeping one gesture record per finger in the
 * pointers map from press to release. A press picks the press and drag targets from the topmost
 * hit and stores them, moves update the record and may start a drag, and a release removes it. The
 * targets stay fixed for the gesture, wherever the finger goes, except that a drag can drop the
 * press target. On release the calls come in the order pointer up, click if it qualifies, end of
 * drag.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Returns the object that holds the handler, not the component, since Send later calls all
// matching components on it. A null start gives nullptr.
template <class Handler>
GameObject* FindHandler(GameObject* go) {
    for (; go; go = go->parent()) {
        for (size_t i = 0; i < go->componentCount(); ++i) {
            Component& c = go->componentAt(i);
            if (c.IsAlive() && c.isActiveAndEnabled() && dynamic_cast<Handler*>(&c)) return go;
        }
    }
    return nullptr;
}

/// Calls every enabled handler of that kind on the object; one that throws is logged and the
/// routing goes on.
template <class Handler, class Call>
void Send(const Ref<GameObject>& target, const char* step, Call call) {
    GameObject* go = target.Get();
    if (!go) return;
    // Handlers are gathered before any is called, because a call may add, remove or disable
    // components. Each is checked again just before its turn for the same reason.
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component& c = go->componentAt(i);
        if (c.IsAlive() && c.isActiveAndEnabled() && dynamic_cast<Handler*>(&c)) handlers.emplace_back(&c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            call(*dynamic_cast<Handler*>(c));
        } catch (const std::exception& e) {
            Log::Error(Str("EventSystem: ", step, " on '", c->gameObject().name(), "' threw: ", e.what()));
        } catch (...) {
            Log::Error(Str("EventSystem: ", step, " on '", c->gameObject().name(), "' threw"));
        }
    }
}

}  // namespace

EventSystem* EventSystem::Current(World& w) {
    for (EventSystem* es : w.FindObjectsOfType<EventSystem>()) {
        if (es->isActiveAndEnabled()) return es;
    }
    return nullptr;
}

// Tests in the rectangle's own space: the ray is turned into a local point and compared with the
// local rect. No provider, no ray or no local point counts as a miss.
bool EventSystem::HitsWorldSpace(Graphic& g, Vector2 screenPoint) {
    if (!rayProvider) return false;
    std::optional<ScreenRay> ray = rayProvider(screenPoint);
    if (!ray) return false;
    RectTransform& rt = g.rectTransform();
    std::optional<Vector2> local = rt.RayToLocalPoint(ray->origin, ray->direction);
    return local && rt.rect().Contains(*local);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<UiGraphicEntry> entries = CollectUiGraphics(world());
    std::vector<RaycastResult> hits;
    // Entries are in drawing order, so walking them backwards puts the topmost hit first, which
    // Press and Release rely on when they take the front result.
    for (size_t i = entries.size(); i-- > 0;) {
        const UiGraphicEntry& e = entries[i];
        Graphic* g = e.graphic.Get();
        if (!g || !g->raycastTarget) continue;
        if (e.clipped && !e.clipRect.Contains(screenPoint)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        bool hit = e.worldSpace ? HitsWorldSpace(*g, screenPoint) : g->HitsScreenPoint(screenPoint);
        if (!hit) continue;
        RaycastResult r;
        r.gameObject = &g->gameObject();
        r.layer = g->gameObject().layer();
        r.graphic = g;
        r.canvas = e.canvas;
        r.sortingOrder = e.sortingOrder;
        r.drawIndex = static_cast<int>(i);
        hits.push_back(r);
    }
    return hits;
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) { return !RaycastAll(screenPoint).empty(); }

bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(Input::Of(world()).pointerPosition()); }

bool EventSystem::IsPointerOverLayer(Vector2 screenPoint, int layer) {
    for (const RaycastResult& r : RaycastAll(screenPoint)) {
        if (r.layer == layer) return true;
    }
    return false;
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

void EventSystem::Update() {
    // Only the current system routes; a second active one would otherwise send every event twice.
    if (Current(world()) == this) Process();
}

void EventSystem::Process() {
    std::vector<Touch> touches = Input::Of(world()).touches();
    std::set<int> seen;
    for (const Touch& t : touches) {
        seen.insert(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                // A finger id that begins again while still tracked ends its old gesture first,
                // without a click, so the old target still gets its pointer up.
                if (pointers.count(t.fingerId)) Release(t.fingerId, t.position, false);
                Press(t);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (pointers.count(t.fingerId)) Move(t);
                break;
            case TouchPhase::Ended:
                if (pointers.count(t.fingerId)) {
                    // The final movement is handled before the release, so a last jump beyond the
                    // threshold becomes a drag and cancels the click instead of clicking.
                    Move(t);
                    Release(t.fingerId, t.position, true);
                }
                break;
            case TouchPhase::Canceled:
                if (pointers.count(t.fingerId)) Release(t.fingerId, t.position, false);
                break;
        }
    }
    // Gestures whose finger is no longer reported end without a click at their last position. The
    // ids are collected first because Release erases from the map being walked.
    std::vector<int> vanished;
    for (auto& [id, data] : pointers) {
        if (!seen.count(id)) vanished.push_back(id);
    }
    for (int id : vanished) Release(id, pointers[id].position, false);
}

void EventSystem::Press(const Touch& t) {
    PointerEventData d;
    d.pointerId = t.fingerId;
    d.position = d.pressPosition = t.position;
    auto hits = RaycastAll(t.position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
    d.hitObject = hit;
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    // Stored before the handlers run, so FindPointer already finds the gesture. They receive the
    // stored record rather than the local copy, so what they change in it lasts for later events.
    pointers[t.fingerId] = d;
    Send<IPointerDownHandler>(d.pointerPress, "OnPointerDown",
                              [&](IPointerDownHandler& h) { h.OnPointerDown(pointers[t.fingerId]); });
}

void EventSystem::Move(const Touch& t) {
    PointerEventData& d = pointers[t.fingerId];
    d.position = t.position;
    d.delta = t.deltaPosition;
    if (!d.pointerDrag.Get()) return;
    if (!d.dragging) {
        // A handler that takes both the press and the drag (a joystick) follows at once; a drag
        // that competes with another press waits for the threshold.
        bool sameHandler = d.pointerDrag == d.pointerPress;
        // With a threshold of 10, a press at (100, 100) now at (106, 108) has travelled exactly 10
        // and starts the drag. The distance is measured from the press position, so slow movement
        // adds up over frames.
        bool far = Vector2::Distance(d.position, d.pressPosition) >= pixelDragThreshold;
        if (sameHandler ? d.delta.sqrMagnitude() == 0.0f : !far) return;
        d.dragging = true;
        int id = t.fingerId;
        Send<IBeginDragHandler>(d.pointerDrag, "OnBeginDrag",
                                [&](IBeginDragHandler& h) { h.OnBeginDrag(pointers[id]); });
        PointerEventData& again = pointers[id];
        // The drag takes over from a press on another object. The press target is cleared before
        // its pointer up is sent, so Release finds none and doesn't send a second one.
        if (again.pointerPress.IsSet() && !(again.pointerPress == again.pointerDrag)) {
            Ref<GameObject> cancelled = again.pointerPress;
            again.pointerPress.Reset();
            again.eligibleForClick = false;
            Send<IPointerUpHandler>(cancelled, "OnPointerUp",
                                    [&](IPointerUpHandler& h) { h.OnPointerUp(pointers[id]); });
        }
    }
    int id = t.fingerId;
    // A resting finger sends no OnDrag, even during a drag.
    if (pointers[id].delta.sqrMagnitude() > 0.0f) {
        Send<IDragHandler>(pointers[id].pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(pointers[id]); });
    }
}

void EventSystem::Release(int pointerId, Vector2 position, bool mayClick) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    // The record is copied and erased before any handler runs, so handlers no longer find the
    // gesture through FindPointer, and a nested Release for the same id returns at once.
    PointerEventData d = it->second;
    pointers.erase(it);
    d.position = position;
    Send<IPointerUpHandler>(d.pointerPress, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (mayClick && d.eligibleForClick && d.pointerPress.Get()) {
        auto hits = RaycastAll(position);
        GameObject* over = hits.empty() ? nullptr : hits.front().gameObject.Get();
        // The hit test is repeated at the release point: sliding off the pressed object, or
        // something now covering it, prevents the click.
        GameObject* clickHandler = FindHandler<IPointerClickHandler>(over);
        if (clickHandler && clickHandler == d.pointerPress.Get()) {
            Send<IPointerClickHandler>(d.pointerPress, "OnPointerClick",
                                       [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
    }
    if (d.dragging) Send<IEndDragHandler>(d.pointerDrag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

void EventSystem::OnDisable() {
    // Ids are copied first because Release erases entries; each open gesture ends without a click,
    // so no handler is left pressed or dragging.
    std::vector<int> ids;
    for (auto& [id, data] : pointers) ids.push_back(id);
    for (int id : ids) Release(id, pointers[id].position, false);
}

void EventSystem::Reflect(Reflector& r) { r.Field("pixelDragThreshold", pixelDragThreshold); }

}  // namespace engine
