#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/events/SharedVariable.h"
#include "ocean/views/ViewTypes.h"

namespace ocean {

/// Base of every screen: shows its root, pops its panel in and out and tells the rest of the
/// game whether some view is on screen. A view is closed, open, or hidden under another view.
class UIViewBase : public engine::Component {
public:
    static constexpr float OpenAnimationSeconds = 0.5f;
    static constexpr float CloseAnimationSeconds = 0.3f;

    ViewType viewType = ViewType::None;
    /// The view's root object, shown and hidden.
    engine::Ref<engine::GameObject> parent;
    /// The panel the animations scale; may be empty.
    engine::Ref<engine::Transform> view;
    /// The last object handed in by SetData.
    engine::Ref<engine::GameObject> associatedObject;
    engine::Ref<engine::EventChannel<engine::Void>> OnOpenView;
    engine::Ref<engine::EventChannel<engine::Void>> OnCloseView;
    /// Authored with the screens; the animations here are fixed.
    engine::Ref<engine::Component> tweenOpenAnimation;
    engine::Ref<engine::Component> tweenCloseAnimation;
    /// True while some view is on screen; other features wait while it is.
    engine::Ref<engine::SharedVariable<bool>> isUIShown;
    bool isViewIsOpened = false;
    /// Hidden under another view.
    bool isDisabled = false;
    /// The play-sound channel; raised with a sound id.
    engine::Ref<engine::EventChannel<int>> playAudio;
    int audioTypeOpen = 0;
    int audioTypeClose = 0;

    virtual void OpenView();
    virtual void CloseView();
    virtual void SetData(engine::Ref<engine::GameObject> data);
    /// Hands the stored associated object to SetData again.
    virtual void SetData();

    void DisableView();
    void EnableView();
    void DoOpenAnimation();
    /// Closes whether or not the view counts as open; the view stack closes through this.
    void DoClose();
    void CloseAnimation();
    /// The end of a close: called by name once the close animation has run.
    void OnCloseAnimation();

    void Reflect(engine::Reflector& r) override;
};

/// The settings screen: a plain view.
class SettingsView final : public UIViewBase {};

}  // namespace ocean
