/*
 * Builds a live 3D preview of an item once and afterwards only passes its lock state on.
 * UI3DManager::Init calls Create when it first gets a usable template. Create makes a render
 * texture, points the camera and the UI image at it, and puts a clone of the template under the
 * holder. The UI3DHandler found in the clone then shows or hides the mesh, on the first call as on
 * later ones.
 */
#include "ocean/views/UI3DManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/format/SceneObjectUtils.h"

namespace ocean {

namespace {
// Finds a component through its registered name, so the concrete type need not be included here.
// The result is null when the name is not registered or its entry has no instance test; otherwise
// the first match in the order of the component list is returned.
engine::Component* FindByTypeName(engine::GameObject& root, const char* typeName) {
    const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(typeName);
    if (!info || !info->isInstance) return nullptr;
    engine::Component* found = nullptr;
    for (engine::Component* c : root.GetComponentsInChildren<engine::Component>(true)) {
        if (info->isInstance(*c)) {
            found = c;
            break;
        }
    }
    return found;
}
}  // namespace

void UI3DHandler::Init(bool isUnLocked) {
    if (auto* mesh = meshParent.Get()) mesh->gameObject().SetActive(isUnLocked);
}

void UI3DHandler::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("meshParent", meshParent);
    r.Method("Init", &UI3DHandler::Init);
}

void UI3DManager::Init(engine::Ref<engine::GameObject> templateObject, bool isUnLocked) {
    if (!created) {
        engine::GameObject* source = templateObject.Get();
        // Returning here leaves created false, so a later call with a valid template can still
        // build the preview.
        if (!source) {
            engine::Log::Warning(engine::Str("UI3DManager on '", gameObject().name(), "': no template to show"));
            return;
        }
        Create(*source);
    }
    if (auto* handler = UI3DHandler.Get()) handler->Init(isUnLocked);
}

void UI3DManager::Create(engine::GameObject& templateObject) {
    ownTexture = std::make_unique<engine::RenderTexture>();
    // The base only lends its settings. Each manager draws into a texture of its own, so previews
    // that share a base do not overwrite one another.
    if (auto* base = renderTextureBase.Get()) {
        ownTexture->width = base->width;
        ownTexture->height = base->height;
        ownTexture->depth = base->depth;
        ownTexture->SetName(base->name() + " (" + gameObject().name() + ")");
    }
    ownTexture->Create();
    currentRenderTexture = ownTexture.get();
    if (auto* camera = itemCamera.Get()) camera->targetTexture = currentRenderTexture;
    if (auto* image = uiItem3DImage.Get()) image->texture = currentRenderTexture;

    engine::Transform* holder = parent.Get();
    // Clears the holder before the clone goes in, so that earlier children are not left in the
    // preview beside it.
    if (holder) Quorvel::Utility::SceneObjectUtils::DestroyChildren(*holder);
    engine::GameObject* clone = Quorvel::Utility::SceneObjectUtils::Instantiate(templateObject);
    if (clone) {
        // When the clone has no handler, a reference set beforehand stays in place. The ocean::
        // prefix is needed because the member UI3DHandler hides the class of the same name in this
        // scope.
        if (auto* handler = clone->GetComponentInChildren<ocean::UI3DHandler>(true)) UI3DHandler = handler;
        engine::Transform& pose = clone->transform();
        if (holder) pose.SetParent(holder, false);
        // Set after the parenting, so that the position, scale and rotation are relative to the
        // holder and replace whatever the template had.
        pose.SetLocalPosition(engine::Vector3::zero());
        pose.SetLocalScale(engine::Vector3::one());
        pose.SetLocalRotation(engine::Quaternion::identity());
        fishUIAnimationManager = FindByTypeName(*clone, FishAnimationTypeName);
    }
    created = true;
}

void UI3DManager::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("renderTextureBase", renderTextureBase);
    r.Field("uiItem3DImage", uiItem3DImage);
    r.Field("parent", parent);
    r.Field("itemCamera", itemCamera);
    r.Field("UI3DHandler", UI3DHandler);
}

}  // namespace ocean
