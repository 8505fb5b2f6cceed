/*
 * Runs the life of one screen: opening shows the root, raises the open channel and grows the
 * panel, while closing shrinks the panel and leaves the hiding to a delayed call made by name.
 * isViewIsOpened drops as soon as a close starts, but the shared shown flag falls in
 * OnCloseAnimation, when the root is hidden. Disabling is a separate state that touches just the
 * root and isDisabled.
 */
#include "ocean/views/UIViewBase.h"

#include "engine/tween/Tween.h"

namespace ocean {

namespace {
// Invoke, CancelInvoke and the registration in Reflect share this one name; if they differed, the
// delayed end of a close could not be found or cancelled.
constexpr const char* CloseStepName = "OnCloseAnimation";
}

void UIViewBase::OpenView() {
    // A view that was hidden is just shown again, with no channel, sound or animation: DisableView
    // left isViewIsOpened and the shared flag as they were.
    if (isDisabled) {
        EnableView();
        return;
    }
    // A view reopened before its close animation ended must not be shut by the pending end.
    CancelInvoke(CloseStepName);
    if (auto* root = parent.Get()) root->SetActive(true);
    if (auto* channel = OnOpenView.Get()) channel->Raise();
    DoOpenAnimation();
    if (auto* shown = isUIShown.Get()) shown->SetValue(true);
    isViewIsOpened = true;
    if (auto* audio = playAudio.Get()) audio->Raise(audioTypeOpen);
}

void UIViewBase::CloseView() {
    // DoClose clears the flag, so a second call while the panel is still shrinking does nothing
    // and the end is not scheduled twice.
    if (isViewIsOpened) DoClose();
}

void UIViewBase::SetData(engine::Ref<engine::GameObject> data) { associatedObject = data; }

void UIViewBase::SetData() { SetData(associatedObject); }

void UIViewBase::DisableView() {
    isDisabled = true;
    if (auto* root = parent.Get()) root->SetActive(false);
}

void UIViewBase::EnableView() {
    isDisabled = false;
    if (auto* root = parent.Get()) root->SetActive(true);
}

void UIViewBase::DoOpenAnimation() {
    engine::Transform* panel = view.Get();
    if (!panel) return;
    // One animation per panel: a close still running would fight the new open.
    engine::Tween::Kill(*panel);
    // Starting from zero lets the panel pop in from nothing, whatever scale a killed close left
    // behind; OutBack runs a little past 1 before it settles.
    panel->SetLocalScale(engine::Vector3::zero());
    engine::Tween::Scale(*panel, 1.0f, OpenAnimationSeconds).SetEase(engine::Ease::OutBack);
}

void UIViewBase::DoClose() {
    if (auto* channel = OnCloseView.Get()) channel->Raise();
    if (!view.Get()) {
        // Without a panel there is nothing to wait for; the view is closed at once.
        isViewIsOpened = false;
        OnCloseAnimation();
        return;
    }
    CloseAnimation();
    // The delay equals the 0.3 s shrink, so the root stays active while the panel is still scaling
    // down.
    Invoke(CloseStepName, CloseAnimationSeconds);
    isViewIsOpened = false;
    if (auto* audio = playAudio.Get()) audio->Raise(audioTypeClose);
}

void UIViewBase::CloseAnimation() {
    engine::Transform* panel = view.Get();
    if (!panel) return;
    engine::Tween::Kill(*panel);
    engine::Tween::Scale(*panel, 0.0f, CloseAnimationSeconds).SetEase(engine::Ease::InCubic);
}

void UIViewBase::OnCloseAnimation() {
    if (auto* root = parent.Get()) root->SetActive(false);
    if (auto* shown = isUIShown.Get()) shown->SetValue(false);
}

void UIViewBase::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("viewType", viewType);
    r.Field("parent", parent);
    r.Field("view", view);
    r.Field("associatedObject", associatedObject);
    r.Field("OnOpenView", OnOpenView);
    r.Field("OnCloseView", OnCloseView);
    r.Field("tweenOpenAnimation", tweenOpenAnimation);
    r.Field("tweenCloseAnimation", tweenCloseAnimation);
    r.Field("isUIShown", isUIShown);
    r.Field("isViewIsOpened", isViewIsOpened);
    r.Field("isDisabled", isDisabled);
    r.Field("playAudio", playAudio);
    r.Field("audioTypeOpen", audioTypeOpen);
    r.Field("audioTypeClose", audioTypeClose);
    r.Method("OpenView", &UIViewBase::OpenView);
    r.Method("CloseView", &UIViewBase::CloseView);
    r.Method("SetData", static_cast<void (UIViewBase::*)(engine::Ref<engine::GameObject>)>(&UIViewBase::SetData));
    r.Method("DisableView", &UIViewBase::DisableView);
    r.Method("EnableView", &UIViewBase::EnableView);
    r.Method(CloseStepName, &UIViewBase::OnCloseAnimation);
}

}  // namespace ocean
