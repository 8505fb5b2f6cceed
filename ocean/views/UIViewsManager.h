#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/services/Singleton.h"
#include "ocean/views/UIViewBase.h"
#include "ocean/views/ViewTypes.h"

namespace ocean {

/// The scene service that opens views by type and keeps the open ones on a stack, closing the
/// view underneath or only hiding it so that it comes back when the new one closes.
class UIViewsManager final : public Singleton<UIViewsManager> {
public:
    /// The views that can be opened; the first of a type is the one opened.
    std::vector<engine::Ref<UIViewBase>> allViews;
    /// Bottom first; the open view is the last.
    std::vector<engine::Ref<UIViewBase>> currentOpenedViews;
    /// The settings of the last open request.
    OpenViewSettings currentViewSettings;

    void OpenView(const OpenViewSettings& settings);
    /// Closes the top view; when the last request hid the view below, that one shows again.
    void CloseCurrentView();
    /// Opens the store with this service's object as the asker, closing the view underneath.
    void OpenStore();

    void Reflect(engine::Reflector& r) override;

private:
    UIViewBase* FindView(ViewType type) const;
    engine::Ref<UIViewBase> PopTop();
};

}  // namespace ocean
