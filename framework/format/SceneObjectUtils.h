#pragma once

namespace engine {
class Transform;
}

namespace Quorvel::Utility {

/// Object helpers that the game's features call directly. Main thread only.
class SceneObjectUtils {
public:
    /// Destroys every child of `parent`, last to first. The engine defers destruction to the
    /// end of the frame, so a caller may add new children right after the call.
    static void DestroyChildren(engine::Transform& parent);
};

}  // namespace Quorvel::Utility
