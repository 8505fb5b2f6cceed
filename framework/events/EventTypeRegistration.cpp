/*
 * Binds the concrete child event and listener classes to fixed name strings in the global type
 * registry, after the platform's own event kinds have gone in. The classes are the closed ones for
 * each value kind; the templates behind them get no name here.
 */
#include "framework/events/EventTypeRegistration.h"

#include "engine/events/EventKinds.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/events/QV_ChildEvent.h"
#include "framework/events/QV_SimpleEventListener.h"

namespace Quorvel::Utility::Events {

void RegisterEventTypes() {
    engine::RegisterEventTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // The name is a literal of its own, not derived from the class, so renaming a class leaves its
    // registered name unchanged. A new value kind needs its own line here.
    r.Register<QV_BoolChildEvent>("Quorvel.Utility.Events.QV_BoolChildEvent");
    r.Register<QV_FloatChildEvent>("Quorvel.Utility.Events.QV_FloatChildEvent");
    r.Register<QV_SceneObjectChildEvent>("Quorvel.Utility.Events.QV_SceneObjectChildEvent");
    r.Register<QV_IntChildEvent>("Quorvel.Utility.Events.QV_IntChildEvent");
    r.Register<QV_StringChildEvent>("Quorvel.Utility.Events.QV_StringChildEvent");
    r.Register<QV_Vector2ChildEvent>("Quorvel.Utility.Events.QV_Vector2ChildEvent");
    r.Register<QV_Vector3ChildEvent>("Quorvel.Utility.Events.QV_Vector3ChildEvent");
    r.Register<QV_VoidChildEvent>("Quorvel.Utility.Events.QV_VoidChildEvent");
    // These listeners use the template form that takes event references; the form over plain
    // channels has no entry.
    r.Register<QV_SimpleBoolListener>("Quorvel.Utility.Events.QV_SimpleBoolListener");
    r.Register<QV_SimpleFloatListener>("Quorvel.Utility.Events.QV_SimpleFloatListener");
    r.Register<QV_SimpleSceneObjectListener>("Quorvel.Utility.Events.QV_SimpleSceneObjectListener");
    r.Register<QV_SimpleIntListener>("Quorvel.Utility.Events.QV_SimpleIntListener");
    r.Register<QV_SimpleStringListener>("Quorvel.Utility.Events.QV_SimpleStringListener");
    r.Register<QV_SimpleVector2Listener>("Quorvel.Utility.Events.QV_SimpleVector2Listener");
    r.Register<QV_SimpleVector3Listener>("Quorvel.Utility.Events.QV_SimpleVector3Listener");
    r.Register<QV_SimpleVoidListener>("Quorvel.Utility.Events.QV_SimpleVoidListener");
}

}  // namespace Quorvel::Utility::Events
