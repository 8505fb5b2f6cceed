/*
 * Passes a component's queries on to the GameObject that owns it, turns changes of the enabled
 * flag into World syncs and runs trigger hooks behind an exception guard. The accessors
 * dereference the owner pointer, which stays null until AttachComponent sets it, so none of them
 * may be used in a component's constructor.
 */
#include "engine/core/Component.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform(); }
World& Component::world() const { return *owner->ownerWorld; }
const std::string& Component::name() const { return owner->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner->CompareTag(tag); }

void Component::SetEnabled(bool value) {
    if (enabledSelf == value) return;
    enabledSelf = value;
    // One awaiting its destroy still goes quiet at once; only the destruction itself is final.
    if (destroying) return;
    World& w = world();
    // With constructionDepth above zero a sync of the whole object is requested; otherwise this
    // component alone is synced before SetEnabled returns.
    if (w.constructionDepth > 0) {
        w.RequestSync(*owner);
    } else {
        w.SyncComponent(*this);
    }
}

namespace {
// Whatever the hook throws ends here as a log line, so it cannot unwind into the engine system
// that delivered the trigger.
template <class F>
void GuardTrigger(Component& c, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(Str("Exception in ", step, " of ", c.TypeName(), " on '", c.gameObject().name(), "': ", e.what()));
    } catch (...) {
        Log::Error(Str("Exception in ", step, " of ", c.TypeName(), " on '", c.gameObject().name(), "'"));
    }
}
}  // namespace

void ComponentDispatch::TriggerEnter(Component& c, Collider& other) {
    GuardTrigger(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}
void ComponentDispatch::TriggerStay(Component& c, Collider& other) {
    GuardTrigger(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); });
}
void ComponentDispatch::TriggerExit(Component& c, Collider& other) {
    GuardTrigger(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}

}  // namespace engine
