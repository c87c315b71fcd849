/*
 * Moves a list by finger, glide and spring-back. A press cancels both motion timers, drag steps
 * leave their latest length in InertiaSpeed, and Release chooses the timer by where the content
 * stands. The finger is followed in world y, while the range is checked in anchored y.
 */
#include "shell/ViewContents.h"

#include <cmath>

#include "platform/engine/Maths.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace qm {

void ViewContents::Start() { selfRect = gameObject()->rectTransform(); }

eng::RectTransform* ViewContents::Rect() const {
    if (eng::RectTransform* r = selfRect.live()) return r;
    return gameObject()->rectTransform();
}

void ViewContents::Arm(const char* timer) {
    if (!IsInvoking(timer)) InvokeRepeating(timer, kPeriod, kPeriod);
}

void ViewContents::OnPointerDown(eng::PointerEventData& e) {
    CancelInvoke("ToLimitRange");
    CancelInvoke("InertiaMove");
    const float y = transform()->position().y;
    // A press at 500 on a content at 300 stores 200; moving the finger to 520 then puts the
    // content at 320, with a speed of 20.
    tmpY = e.position.y - y;
    InertiaSpeed = 0;
    InertiaBeginPoint = y;
}

void ViewContents::OnDrag(eng::PointerEventData& e) {
    const eng::Vector3 p = transform()->position();
    transform()->SetPosition({p.x, e.position.y - tmpY, 0});
    const float y = transform()->position().y;
    InertiaSpeed = y - InertiaBeginPoint;
    InertiaBeginPoint = y;
}

void ViewContents::OnPointerUp(eng::PointerEventData& /*e*/) { Release(); }

void ViewContents::OnPointerUp2(float speed) {
    CancelInvoke("ToLimitRange");
    CancelInvoke("InertiaMove");
    InertiaSpeed = speed;
    Release();
}

void ViewContents::Release() {
    eng::RectTransform* r = Rect();
    if (!r) return;
    const float y = r->anchoredPosition().y;
    if (y < 0) {
        LimitRangeToPosY = 0;
        Arm("ToLimitRange");
    } else if (y > maxPosY) {
        LimitRangeToPosY = maxPosY;
        Arm("ToLimitRange");
    } else {
        Arm("InertiaMove");
    }
}

void ViewContents::InertiaMove() {
    eng::RectTransform* r = Rect();
    if (!r) {
        CancelInvoke("InertiaMove");
        return;
    }
    // With a delta of 0.02 s a speed of 20 drops to 18.8. The clamp makes a very long frame stop
    // the glide instead of reversing it.
    InertiaSpeed -= InertiaSpeed * eng::Mathf::Clamp01(eng::Time::deltaTime() * 3.f);
    transform()->Translate({0, InertiaSpeed, 0});
    const float y = r->anchoredPosition().y;
    // Gliding out of the range just stops there; only a release springs back.
    if (std::fabs(InertiaSpeed) < 0.1f || y < 0 || y > maxPosY) CancelInvoke("InertiaMove");
}

void ViewContents::ToLimitRange() {
    eng::RectTransform* r = Rect();
    if (!r) {
        CancelInvoke("ToLimitRange");
        return;
    }
    float y = r->anchoredPosition().y;
    // Covers a share of the remaining way: with a delta of 0.02 s, -50 goes to -40, then -32 on
    // the way to 0.
    y += (LimitRangeToPosY - y) * eng::Mathf::Clamp01(eng::Time::deltaTime() * 10.f);
    r->SetAnchoredPosition({0, y});
    // Shrinking steps would hardly ever land exactly on the end, so the last 0.1 is closed by
    // setting it.
    if (std::fabs(LimitRangeToPosY - y) < 0.1f) {
        CancelInvoke("ToLimitRange");
        r->SetAnchoredPosition({0, LimitRangeToPosY});
    }
}

}  // namespace qm
