/*
 * Lays out the active children of the content as a row of equal pages and slides the content so
 * that the current page sits in the middle of the viewport. The page index says where the content
 * should rest, and the dragging and settled flags say who moves it: the pointer while dragging,
 * Update while unsettled, and UpdateLayout once settled. Ending a drag picks a page and clears
 * settled, which hands the motion over to Update.
 */
#include "engine/ui/HorizontalScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int HorizontalScrollSnap::pageCount() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    int n = 0;
    GameObject& go = c->gameObject();
    for (size_t i = 0; i < go.childCount(); ++i) {
        if (go.child(i).activeSelf()) ++n;
    }
    return n;
}

float HorizontalScrollSnap::PageWidth() {
    if (pageWidth > 0) return pageWidth;
    return RectTransform::Of(gameObject()).size().x;
}

float HorizontalScrollSnap::Scale() {
    Canvas* c = RectTransform::Of(gameObject()).rootCanvas();
    if (!c) return 1.0f;
    // Refreshes the factor first, so a drag right after a screen resize isn't converted with the
    // old one.
    c->ApplyScreenScaling();
    return c->currentScaleFactor() > 0 ? c->currentScaleFactor() : 1.0f;
}

float HorizontalScrollSnap::ContentXForPage(int index) {
    float w = PageWidth();
    float viewport = RectTransform::Of(gameObject()).size().x;
    // With viewport and pages 400 wide, page 0 gives 0 and page 1 gives -400; pages 300 wide give
    // 50 for page 0, which centres it.
    return viewport * 0.5f - w * (static_cast<float>(index) + 0.5f);
}

void HorizontalScrollSnap::UpdateLayout() {
    RectTransform* c = content.Get();
    if (!c) return;
    float w = PageWidth();
    Vector2 viewport = RectTransform::Of(gameObject()).size();
    int n = pageCount();
    c->anchorMin = c->anchorMax = {0.0f, 0.5f};
    c->pivot = {0.0f, 0.5f};
    c->sizeDelta = {w * static_cast<float>(n), viewport.y};
    GameObject& go = c->gameObject();
    int index = 0;
    for (size_t i = 0; i < go.childCount(); ++i) {
        GameObject& p = go.child(i);
        if (!p.activeSelf()) continue;
        RectTransform& rt = RectTransform::Of(p);
        rt.anchorMin = rt.anchorMax = {0.0f, 0.5f};
        // The last term corrects for the pivot so that the page's centre lands in its slot: for
        // page 1, 400 wide with pivot 0, it is 600 - 200 = 400.
        rt.anchoredPosition = {w * (static_cast<float>(index) + 0.5f) - (0.5f - rt.pivot.x) * rt.size().x, 0.0f};
        ++index;
    }
    page = n == 0 ? 0 : std::clamp(page, 0, n - 1);
    // During a drag or slide the position is left alone, so a new layout doesn't make the content
    // jump.
    if (!dragging && settled) c->anchoredPosition.x = ContentXForPage(page);
}

// The page is set before listeners run, so they read the new one; an unchanged page raises no
// event.
void HorizontalScrollSnap::SetPage(int index) {
    if (index == page) return;
    page = index;
    onPageChange.Invoke(MethodArg{page});
}

void HorizontalScrollSnap::GoToScreen(int index, bool immediate) {
    int n = pageCount();
    if (n == 0) return;
    SetPage(std::clamp(index, 0, n - 1));
    settled = false;
    if (immediate) {
        if (RectTransform* c = content.Get()) c->anchoredPosition.x = ContentXForPage(page);
        settled = true;
    }
}

void HorizontalScrollSnap::AddChild(GameObject& pageObject) {
    RectTransform* c = content.Get();
    if (!c) return;
    pageObject.SetParent(&c->gameObject(), false);
    UpdateLayout();
}

void HorizontalScrollSnap::Start() {
    int n = pageCount();
    // Set directly rather than through SetPage, so the starting page raises no change event.
    page = n == 0 ? 0 : std::clamp(startingPage, 0, n - 1);
    settled = true;
    UpdateLayout();
}

void HorizontalScrollSnap::Update() {
    RectTransform* c = content.Get();
    if (!c || dragging || settled) return;
    float target = ContentXForPage(page);
    float x = c->anchoredPosition.x;
    float dt = world().time().unscaledDeltaTime;
    // Exponential easing covers the same share of the distance in a given time at any frame rate.
    // It never quite arrives, hence the snap within 0.25 below.
    float step = 1.0f - std::exp(-transitionSpeed * dt);
    x += (target - x) * step;
    if (std::fabs(target - x) < 0.25f) {
        x = target;
        settled = true;
    }
    c->anchoredPosition.x = x;
}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData&) {
    RectTransform* c = content.Get();
    if (!c) return;
    dragging = true;
    settled = false;
    dragStartX = c->anchoredPosition.x;
    dragStartPage = page;
}

void HorizontalScrollSnap::OnDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c || !dragging) return;
    // Pointer movement is in screen pixels and the content position in canvas units, so at scale 2
    // a 10 pixel move shifts it by 5.
    c->anchoredPosition.x += data.delta.x / Scale();
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData&) {
    RectTransform* c = content.Get();
    if (!c || !dragging) return;
    dragging = false;
    int n = pageCount();
    if (n == 0) return;
    float w = PageWidth();
    float x = c->anchoredPosition.x;
    // Inverts ContentXForPage: with pages and viewport 400 wide, x = -250 gives 0.625, which
    // rounds to page 1.
    int nearest = w > 0 ? static_cast<int>(std::lround((ContentXForPage(0) - x) / w)) : page;
    nearest = std::clamp(nearest, 0, n - 1);
    float moved = x - dragStartX;
    // A swipe too short to reach the next page by rounding still turns one page if it exceeds
    // fastSwipeDistance. Moving the content left, a negative distance, goes to the next page.
    if (nearest == dragStartPage && std::fabs(moved) > fastSwipeDistance) {
        nearest = std::clamp(dragStartPage + (moved < 0 ? 1 : -1), 0, n - 1);
    }
    SetPage(nearest);
    // Needed even when the page is unchanged, so that Update slides the content back into place.
    settled = false;
}

void HorizontalScrollSnap::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("startingPage", startingPage);
    r.Field("pageWidth", pageWidth);
    r.Field("transitionSpeed", transitionSpeed);
    r.Field("fastSwipeDistance", fastSwipeDistance);
    r.Field("onPageChange", onPageChange);
    r.Method("NextScreen", &HorizontalScrollSnap::NextScreen);
    r.Method("PreviousScreen", &HorizontalScrollSnap::PreviousScreen);
    r.Method("UpdateLayout", &HorizontalScrollSnap::UpdateLayout);
}

}  // namespace engine
