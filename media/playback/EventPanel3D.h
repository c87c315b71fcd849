// The stereo playback panel of the scene "GeneralLR" and the environment scenes. Its loading, double
// screen and field-of-view gestures come later; for now it is the shared core.
#pragma once
#include "media/playback/EventPanelBase.h"

namespace qm {

class EventPanel3D : public EventPanelBase {
    QM_COMPONENT(EventPanel3D, EventPanelBase)
public:
    // Pointer positions in screen pixels, from the drag forwarder _EventPanel3D.
    void OnBeginDrag(float x, float y);
    void OnDrag(float x, float y);
    void OnEndDrag(float x, float y);
};

}  // namespace qm
