/*
 * Passes the pointer's x and y from the three drag events to the same-named methods of the
 * EventPanelPS in epps, ignoring them when that panel is gone.
 */
#include "media/playback/_EventPanelPS.h"

#include "media/playback/EventPanelPS.h"

namespace qm {

void _EventPanelPS::OnBeginDrag(eng::PointerEventData& e) {
    if (EventPanelPS* p = epps.live()) p->OnBeginDrag(e.position.x, e.position.y);
}

void _EventPanelPS::OnDrag(eng::PointerEventData& e) {
    if (EventPanelPS* p = epps.live()) p->OnDrag(e.position.x, e.position.y);
}

void _EventPanelPS::OnEndDrag(eng::PointerEventData& e) {
    if (EventPanelPS* p = epps.live()) p->OnEndDrag(e.position.x, e.position.y);
}

}  // namespace qm
