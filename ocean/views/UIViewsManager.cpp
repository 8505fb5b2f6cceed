/*
 * Keeps the open views on a stack whose last entry is the one in front. Opening takes the old top
 * off, then either hides it and puts it back under the new view or closes it for good. Closing
 * reverses this, using the settings of the last request to decide whether the view below is shown
 * again.
 */
#include "ocean/views/UIViewsManager.h"

namespace ocean {

void UIViewsManager::OpenView(const OpenViewSettings& settings) {
    currentViewSettings = settings;
    UIViewBase* requested = FindView(settings.viewType);
    if (!requested) return;
    if (!currentOpenedViews.empty()) {
        engine::Ref<UIViewBase> top = PopTop();
        UIViewBase* previous = top.Get();
        // With A open, asking for B gives [A, B] when A is to be hidden and [B] when it is closed.
        // Asking for A again takes it off here and pushes it once below, so it is not stacked
        // twice.
        if (previous && previous != requested) {
            if (settings.disablePrevView) {
                previous->DisableView();
                currentOpenedViews.push_back(top);
            } else {
                previous->DoClose();
            }
        }
    }
    currentOpenedViews.emplace_back(requested);
    // The data goes in before the view opens, so OpenView already works with the new object.
    requested->SetData(settings.associatedObject);
    requested->OpenView();
}

void UIViewsManager::CloseCurrentView() {
    if (currentOpenedViews.empty()) return;
    if (UIViewBase* top = PopTop().Get()) top->DoClose();
    if (!currentViewSettings.disablePrevView) return;
    if (!currentOpenedViews.empty()) {
        engine::Ref<UIViewBase> next = PopTop();
        if (UIViewBase* below = next.Get()) {
            below->SetData();
            // The view below was hidden by DisableView, so this takes the short path in OpenView
            // that just enables it.
            below->OpenView();
            currentOpenedViews.push_back(next);
        }
    }
    currentViewSettings.disablePrevView = false;
}

void UIViewsManager::OpenStore() {
    OpenViewSettings settings;
    settings.viewType = ViewType::IAPStoreView;
    settings.associatedObject = &gameObject();
    settings.disablePrevView = false;
    OpenView(settings);
}

UIViewBase* UIViewsManager::FindView(ViewType type) const {
    for (const auto& candidate : allViews) {
        if (UIViewBase* v = candidate.Get(); v && v->viewType == type) return v;
    }
    return nullptr;
}

engine::Ref<UIViewBase> UIViewsManager::PopTop() {
    // The stack must not be empty, since back() on an empty vector is undefined; both callers test
    // for that first.
    engine::Ref<UIViewBase> top = currentOpenedViews.back();
    currentOpenedViews.pop_back();
    return top;
}

void UIViewsManager::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("allViews", allViews);
    r.Method("CloseCurrentView", &UIViewsManager::CloseCurrentView);
    r.Method("OpenStore", &UIViewsManager::OpenStore);
}

}  // namespace ocean
