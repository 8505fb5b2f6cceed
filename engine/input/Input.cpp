/*
 * Turns the events of the built-in queue and the added sources into one frame's touch, key and
 * primary-pointer state. Update runs three steps in a fixed order: BeginFrame drops what lasts one
 * frame and notes where each touch starts, Apply takes the events one by one, and EndFrame derives
 * the deltas and the primary pointer. An event that Apply refuses goes to the deferred list, which
 * the next Update handles ahead of anything new.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Input::Input() = default;

Input& Input::Of(World& world) { return world.GetOrAddSystem<Input>(); }

void Input::OnPhase(FramePhase phase, World& world) {
    if (phase == FramePhase::Input) Update(world.time().unscaledTime);
}

// The source must not be null. The returned reference stays valid until RemoveSource destroys the
// source, which this list owns.
InputSource& Input::AddSource(std::unique_ptr<InputSource> source) {
    InputSource& ref = *source;
    sources.push_back(std::move(source));
    return ref;
}

// Matches by address and destroys the source, so the caller's reference dangles afterwards. A
// source must not call this from its own Poll, because Update is walking the list then.
void Input::RemoveSource(const InputSource& source) {
    sources.erase(std::remove_if(sources.begin(), sources.end(), [&](auto& s) { return s.get() == &source; }),
                  sources.end());
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touchList) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

Touch* Input::Find(int fingerId) {
    for (Touch& t : touchList) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool Input::GetKey(std::string_view name) const { return keysHeld.find(name) != keysHeld.end(); }
bool Input::GetKeyDown(std::string_view name) const { return keysDown.find(name) != keysDown.end(); }
bool Input::GetKeyUp(std::string_view name) const { return keysUp.find(name) != keysUp.end(); }

void Input::Update(double now) {
    BeginFrame(now);
    std::vector<InputEvent> events;
    // The swap puts waiting events ahead of new ones and empties the deferred list, which the loop
    // below fills again.
    events.swap(deferred);
    queue.Poll(now, events);
    for (auto& s : sources) s->Poll(now, events);
    for (const InputEvent& e : events) {
        // Once one event of a pointer waits, all its later events wait too, keeping their order.
        bool blocked = false;
        // Pointers are matched by id, keys by name, and a resize never waits. With down, up, down
        // of one pointer in a single poll, the first down applies now, the up next frame and the
        // second down in the frame after.
        for (const InputEvent& d : deferred) {
            bool samePointer = d.kind != InputEventKind::KeyDown && d.kind != InputEventKind::KeyUp &&
                               d.kind != InputEventKind::ScreenResize && d.pointerId == e.pointerId;
            bool sameKey = (d.kind == InputEventKind::KeyDown || d.kind == InputEventKind::KeyUp) && d.key == e.key;
            bool eIsKey = e.kind == InputEventKind::KeyDown || e.kind == InputEventKind::KeyUp;
            if ((eIsKey && sameKey) || (!eIsKey && e.kind != InputEventKind::ScreenResize && samePointer)) {
                blocked = true;
                break;
            }
        }
        if (blocked || !Apply(e)) deferred.push_back(e);
    }
    EndFrame();
}

void Input::BeginFrame(double now) {
    // A negative lastUpdate marks the first update, which has no earlier frame to measure from.
    frameDelta = lastUpdate < 0.0 ? 0.0f : static_cast<float>(now - lastUpdate);
    lastUpdate = now;
    // Finished touches stay listed for one frame. They must go before the loop below, which would
    // otherwise turn them back into stationary touches.
    touchList.erase(
        std::remove_if(touchList.begin(), touchList.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        touchList.end());
    frameStart.clear();
    for (Touch& t : touchList) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        frameStart[t.fingerId] = t.position;
        t.deltaTime = frameDelta;
    }
    changedThisFrame.clear();
    keysDown.clear();
    keysUp.clear();
    keysChanged.clear();
}

bool Input::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::PointerDown: {
            // Tested before the lookup: a touch that ended this frame is still listed, and a new
            // press would be mistaken for a lost release.
            if (changedThisFrame.count(e.pointerId)) return false;
            if (Touch* t = Find(e.pointerId)) {
                // A second press without a release: the source lost the release; treat it as a move.
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            // The id is remembered so that this pointer's moves leave the position alone and its
            // release is swallowed.
            if (!multiTouch && !touchList.empty()) {
                ignoredPointers.insert(e.pointerId);
                return true;
            }
            Touch t;
            t.fingerId = e.pointerId;
            t.position = t.pressPosition = e.position;
            t.phase = TouchPhase::Began;
            t.deltaTime = frameDelta;
            touchList.push_back(t);
            changedThisFrame.insert(e.pointerId);
            position = e.position;
            return true;
        }
        case InputEventKind::PointerMove: {
            if (Touch* t = Find(e.pointerId)) {
                t->position = e.position;
                // A touch pressed this frame keeps Began even when it also moves; only its
                // position follows.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            } else if (!ignoredPointers.count(e.pointerId)) {
                position = e.position;
            }
            return true;
        }
        case InputEventKind::PointerUp:
        case InputEventKind::PointerCancel: {
            if (ignoredPointers.erase(e.pointerId)) return true;
            Touch* t = Find(e.pointerId);
            if (!t) return true;
            if (changedThisFrame.count(e.pointerId)) return false;
            if (e.kind == InputEventKind::PointerUp) {
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            } else {
                // A cancel event carries no position, so the touch keeps its last one.
                t->phase = TouchPhase::Canceled;
            }
            changedThisFrame.insert(e.pointerId);
            return true;
        }
        case InputEventKind::KeyDown: {
            if (keysChanged.count(e.key)) return false;
            // A repeated key-down while the key is held inserts nothing, so it does not count as a
            // new press.
            if (keysHeld.insert(e.key).second) {
                keysDown.insert(e.key);
                keysChanged.insert(e.key);
            }
            return true;
        }
        case InputEventKind::KeyUp: {
            if (keysChanged.count(e.key)) return false;
            if (keysHeld.erase(e.key)) {
                keysUp.insert(e.key);
                keysChanged.insert(e.key);
            }
            return true;
        }
        case InputEventKind::ScreenResize:
            if (e.position.x > 0 && e.position.y > 0) screen = e.position;
            return true;
    }
    return true;
}

void Input::EndFrame() {
    // Deltas are measured against where each touch was when the frame began.
    for (Touch& t : touchList) {
        auto it = frameStart.find(t.fingerId);
        // Several moves add up: a touch that starts the frame at x 100 and goes to 110, then 130,
        // gets a delta of 30. A touch pressed this frame has no start entry and gets zero.
        t.deltaPosition = it == frameStart.end() ? Vector2{} : t.position - it->second;
    }
    int previousPrimary = primaryId;
    primaryDown = primaryHeld = primaryUp = false;
    delta = {};
    if (touchList.empty()) {
        primaryId = -1;
        // Returning here leaves the position where a pointer was last seen.
        return;
    }
    const Touch& p = touchList.front();
    primaryId = p.fingerId;
    primaryDown = p.phase == TouchPhase::Began;
    primaryUp = p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled;
    primaryHeld = !primaryUp;
    // When the oldest touch goes and another takes over, the delta is zero for that frame, so the
    // change of finger does not read as a jump.
    delta = previousPrimary == primaryId ? p.deltaPosition : Vector2{};
    position = p.position;
}

}  // namespace engine
