// The segmentation photo panel of the scene "MR_PS". It does not share EventPanelBase: it answers the
// same message names with its own behaviour (later) and keeps its own three path slots; the layout
// statics (currScreen, doubleType, isDouble) are EventPanelBase's.
#pragma once
#include <array>
#include <string>

#include "platform/engine/Component.h"

namespace qm {

class EventPanelPS : public eng::Component {
    QM_COMPONENT(EventPanelPS, eng::Component)
public:
    // Path of the picture shown in each screen slot; "" = empty. Memory only, survives scene loads.
    static std::array<std::string, 3> TempPath;

    // Pointer positions in screen pixels, from the drag forwarder _EventPanelPS.
    void OnBeginDrag(float x, float y);
    void OnDrag(float x, float y);
    void OnEndDrag(float x, float y);
};

}  // namespace qm
