// Forwards the drag events of the object it sits on to its panel's EventPanel3D.OnBeginDrag/OnDrag/
// OnEndDrag with the pointer's screen position in pixels.
#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace qm {

class EventPanel3D;

class _EventPanel3D : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler, public eng::IEndDragHandler {
    QM_COMPONENT(_EventPanel3D, eng::Component)
public:
    eng::Ref<EventPanel3D> ep3D;

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
};

}  // namespace qm
