// A self-contained vertical list content: it follows the finger without limits, glides on after the
// release, and springs back to the nearer end when released past one. Gliding and the spring-back are
// the repeating named timers "InertiaMove" and "ToLimitRange" (every 0.02 s).
//
// Handlers: "OnPointerUp2" (float speed: release with that speed), "InertiaMove", "ToLimitRange".
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"

namespace eng {
class RectTransform;
}

namespace qm {

class ViewContents : public eng::Component,
                     public eng::IPointerDownHandler,
                     public eng::IDragHandler,
                     public eng::IPointerUpHandler {
    QM_COMPONENT(ViewContents, eng::Component)
public:
    static void Bind(eng::ClassBinder<ViewContents>& b) {
        b.Method("OnPointerUp2", &ViewContents::OnPointerUp2)
            .Method("InertiaMove", &ViewContents::InertiaMove)
            .Method("ToLimitRange", &ViewContents::ToLimitRange);
    }

    eng::Ref<eng::RectTransform> selfRect;  // taken at start
    float maxPosY = 0;                      // template: the largest anchored y
    float tmpY = 0;                         // pointer y minus the content's world y at the press
    float InertiaBeginPoint = 0;
    float InertiaSpeed = 0;
    float LimitRangeToPosY = 0;  // where the spring-back goes

    static constexpr float kPeriod = 0.02f;

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    // A release with this speed, as if the last drag step had been that long.
    void OnPointerUp2(float speed);

    void InertiaMove();
    void ToLimitRange();

    void Start() override;

private:
    eng::RectTransform* Rect() const;  // selfRect, or the own rect before the start
    void Release();                    // spring back when outside [0, maxPosY], else glide
    void Arm(const char* timer);       // starts a timer unless it already runs
};

}  // namespace qm
