// The flat playback panel of the scenes "General" and "MR". Media loading, fitting, the double screen
// and the gestures come with the flat panel's own behaviour; for now it is the shared core.
#pragma once
#include "media/playback/EventPanelBase.h"

namespace qm {

class EventPanel : public EventPanelBase {
    QM_COMPONENT(EventPanel, EventPanelBase)
public:
    // Pointer positions in screen pixels, from the drag forwarder _EventPanel.
    void OnBeginDrag(float x, float y);
    void OnDrag(float x, float y);
    void OnEndDrag(float x, float y);
};

}  // namespace qm
