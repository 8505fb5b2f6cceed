#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ActionList.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

/// A horizontal list of pages that snaps to one page at a time. Its own object is the viewport
/// (it needs a raycast-target graphic to take drags); the active children of `content` are the
/// pages, laid side by side one page width apart, the current one centred in the viewport.
/// A drag moves the content; on release it snaps to the nearest page, or one page on when the
/// drag went further than fastSwipeDistance and would otherwise come back to the same page.
class HorizontalScrollSnap final : public Component,
                                   public IBeginDragHandler,
                                   public IDragHandler,
                                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    int startingPage = 0;
    /// Canvas units between page centres; 0 uses the viewport's width.
    float pageWidth = 0.0f;
    /// Share of the remaining distance covered per second while snapping (exponential approach).
    float transitionSpeed = 8.0f;
    /// Canvas units of drag that turn a page even when the nearest page is the one it started on.
    float fastSwipeDistance = 100.0f;
    /// Invoked with the new page index (int) when the current page changes.
    ActionList onPageChange;

    int currentPage() const { return page; }
    int pageCount() const;
    /// Starts snapping to the page (clamped to the pages there are); immediate jumps at once.
    void GoToScreen(int index, bool immediate = false);
    void NextScreen() { GoToScreen(page + 1); }
    void PreviousScreen() { GoToScreen(page - 1); }
    /// Makes the object the last page.
    void AddChild(GameObject& pageObject);
    /// Places the pages and the content again (after pages were added or the viewport resized).
    void UpdateLayout();
    /// The content rests on the current page.
    bool isSettled() const { return settled; }
    /// The content's x (anchored position) that centres a page.
    float ContentXForPage(int index);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void Reflect(Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    float PageWidth();
    float Scale();
    void SetPage(int index);

    int page = 0;
    float dragStartX = 0.0f;
    int dragStartPage = 0;
    bool dragging = false;
    bool settled = true;
};

}  // namespace engine
