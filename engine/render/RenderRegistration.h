#pragma once

namespace engine {

/// Registers every rendering component and asset type ("engine.Camera", ...). Safe to call
/// more than once.
void RegisterRenderTypes();

}  // namespace engine
