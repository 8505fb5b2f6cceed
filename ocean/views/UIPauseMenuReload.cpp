/*
 * Raises the reload channel on request and does nothing when no channel is assigned.
 */
#include "ocean/views/UIPauseMenuReload.h"

namespace ocean {

void UIPauseMenuReload::Reload() {
    if (auto* channel = reload.Get()) channel->Raise();
}

void UIPauseMenuReload::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("reload", reload);
    r.Method("Reload", &UIPauseMenuReload::Reload);
}

}  // namespace ocean
