#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

namespace ocean {

/// The model side of a 3D preview: its mesh shows only once the item is unlocked.
class UI3DHandler : public engine::Component {
public:
    engine::Ref<engine::Transform> meshParent;

    void Init(bool isUnLocked);

    void Reflect(engine::Reflector& r) override;
};

/// A 3D item preview drawn by its own camera into a texture that a UI image shows.
class UI3DManager final : public engine::Component {
public:
    /// The type name of the fish animation component that a shown model may carry.
    static constexpr const char* FishAnimationTypeName = "FishUIAnimationManager";

    /// The settings each preview's own texture copies.
    engine::Ref<engine::RenderTexture> renderTextureBase;
    engine::Ref<engine::RenderTexture> currentRenderTexture;
    engine::Ref<engine::RawImage> uiItem3DImage;
    /// Holds the shown model.
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Camera> itemCamera;
    engine::Ref<ocean::UI3DHandler> UI3DHandler;
    /// The shown model's fish animation component, when it has one.
    engine::Ref<engine::Component> fishUIAnimationManager;
    bool created = false;

    /// The first call builds the preview from the template; later calls only pass the lock state on.
    void Init(engine::Ref<engine::GameObject> templateObject, bool isUnLocked);

    void Reflect(engine::Reflector& r) override;

private:
    void Create(engine::GameObject& templateObject);

    std::unique_ptr<engine::RenderTexture> ownTexture;
};

}  // namespace ocean
