// A list content that scrolls vertically by itself inside an outer scroll view. While its anchored y
// lies in [0, maxPosY] a drag moves it directly; the first drag step outside that range hands the rest
// of the drag to the outer view. A drag it kept to itself ends in a sideways fling of the outer view.
// Its anchored x is kept across openings under "markScrollPosX".
//
// Handler: "OtherLink" (opens the store page).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"

namespace eng {
class RectTransform;
class ScrollRect;
}  // namespace eng

namespace qm {

class ScrollViewPatch : public eng::Component,
                        public eng::IInitializePotentialDragHandler,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler,
                        public eng::IEndDragHandler {
    QM_COMPONENT(ScrollViewPatch, eng::Component)
public:
    static void Bind(eng::ClassBinder<ScrollViewPatch>& b) {
        b.Method("OtherLink", &ScrollViewPatch::OtherLink);
    }

    eng::Ref<eng::ScrollRect> scrollViewMy;  // template: the outer view
    float OffsetY = 0;            // pointer y minus the content's world y at the drag's start
    float maxPosY = 0;            // largest anchored y the content still moves by itself
    float InertiaBeginPoint = 0;  // the content's world y after the latest own step
    float InertiaSpeed = 0;       // the latest own step in world y
    eng::Ref<eng::RectTransform> selfRect;
    bool isPaBeginDrag = false;  // the drag went to the outer view

    static constexpr const char* kScrollPosKey = "markScrollPosX";
    static constexpr const char* kStoreUrl = "market://details?id=com.tolvik.Quelmora";
    // The outer view's fling per world unit of the last own step.
    static constexpr float kFlingFactor = 150.f;

    void OtherLink();

    void OnInitializePotentialDrag(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    void Start() override;
    void OnDisable() override;
    eng::Routine Start2();

private:
    eng::Ref<eng::RectTransform> parentRect_;
};

}  // namespace qm
