/*
 * Shares each drag between this content and the outer scroll view. OnBeginDrag records how the
 * content is gripped, OnDrag moves the content or passes the event on, and OnEndDrag finishes for
 * whichever side had the drag; isPaBeginDrag carries that choice between the calls. Start2 works
 * out the range limit maxPosY once the layout has had time to settle.
 */
#include "shell/ScrollViewPatch.h"

#include <algorithm>

#include "platform/device/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace qm {

void ScrollViewPatch::OtherLink() { eng::Application::OpenURL(kStoreUrl); }

void ScrollViewPatch::Start() { StartCoroutine(Start2()); }

eng::Routine ScrollViewPatch::Start2() {
    eng::Object* parent = gameObject()->parent();
    parentRect_ = parent ? parent->rectTransform() : nullptr;
    selfRect = gameObject()->rectTransform();
    // Wait for the layout to size the content.
    co_await eng::WaitForSeconds(0.1f);
    eng::RectTransform* self = selfRect.live();
    if (!self) co_return;
    const float parentHeight = parentRect_ ? parentRect_->rect().height : 0.f;
    // A content 1500 high in a parent 600 high gets 900; one shorter than its parent gets 0, never
    // a negative limit. Without a parent rect the full height counts.
    maxPosY = std::max(0.f, self->sizeDelta().y - parentHeight);
    if (eng::Prefs::HasKey(kScrollPosKey))
        self->SetAnchoredPosition({eng::Prefs::GetFloat(kScrollPosKey), self->sizeDelta().y});
}

void ScrollViewPatch::OnDisable() {
    // selfRect is still unset when the component is disabled before Start2 ran.
    eng::RectTransform* self = selfRect ? selfRect.get() : gameObject()->rectTransform();
    if (self) eng::Prefs::SetFloat(kScrollPosKey, self->anchoredPosition().x);
}

void ScrollViewPatch::OnInitializePotentialDrag(eng::PointerEventData& e) {
    if (eng::ScrollRect* outer = scrollViewMy.live()) outer->OnInitializePotentialDrag(e);
}

void ScrollViewPatch::OnBeginDrag(eng::PointerEventData& e) {
    const float y = transform()->position().y;
    OffsetY = e.position.y - y;
    InertiaSpeed = 0;
    InertiaBeginPoint = y;
}

void ScrollViewPatch::OnDrag(eng::PointerEventData& e) {
    eng::ScrollRect* outer = scrollViewMy.live();
    if (isPaBeginDrag) {
        if (outer) outer->OnDrag(e);
        return;
    }
    eng::RectTransform* self = gameObject()->rectTransform();
    const float y = self ? self->anchoredPosition().y : 0.f;
    // Tested before the move: the last own step may end outside the range.
    if (y >= 0 && y <= maxPosY) {
        const eng::Vector3 p = transform()->position();
        transform()->SetPosition({p.x, e.position.y - OffsetY, 0});
        const float newY = transform()->position().y;
        // A distance per drag step, not per second: moving from 300 to 330 gives 30.
        InertiaSpeed = newY - InertiaBeginPoint;
        InertiaBeginPoint = newY;
        return;
    }
    // The event that finds the content out of range only begins the outer drag; OnDrag reaches the
    // outer view from the next event on.
    isPaBeginDrag = true;
    if (outer) outer->OnBeginDrag(e);
}

void ScrollViewPatch::OnEndDrag(eng::PointerEventData& e) {
    eng::ScrollRect* outer = scrollViewMy.live();
    if (isPaBeginDrag) {
        isPaBeginDrag = false;
        if (outer) outer->OnEndDrag(e);
        return;
    }
    if (outer) outer->SetVelocity({InertiaSpeed * kFlingFactor, 0});
}

}  // namespace qm
