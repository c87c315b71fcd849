// Forwards the drag events of the object it sits on to its panel's EventPanelPS.OnBeginDrag/OnDrag/
// OnEndDrag with the pointer's screen position in pixels.
#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace qm {

class EventPanelPS;

class _EventPanelPS : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler, public eng::IEndDragHandler {
    QM_COMPONENT(_EventPanelPS, eng::Component)
public:
    eng::Ref<EventPanelPS> epps;

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
};

}  // namespace qm
