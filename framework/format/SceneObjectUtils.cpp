#include "framework/format/SceneObjectUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Quorvel::Utility {

void SceneObjectUtils::DestroyChildren(engine::Transform& parent) {
    engine::GameObject& owner = parent.gameObject();
    for (size_t i = owner.childCount(); i-- > 0;) owner.world().Destroy(owner.child(i));
}

}  // namespace Quorvel::Utility
