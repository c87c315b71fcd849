/*
 * Passes the pointer's x and y from the three drag events to the same-named methods of the
 * EventPanel in ep, ignoring them when no panel is live.
 */
#include "media/playback/_EventPanel.h"

#include "media/playback/EventPanel.h"

namespace qm {

void _EventPanel::OnBeginDrag(eng::PointerEventData& e) {
    if (EventPanel* p = ep.live()) p->OnBeginDrag(e.position.x, e.position.y);
}

void _EventPanel::OnDrag(eng::PointerEventData& e) {
    if (EventPanel* p = ep.live()) p->OnDrag(e.position.x, e.position.y);
}

void _EventPanel::OnEndDrag(eng::PointerEventData& e) {
    if (EventPanel* p = ep.live()) p->OnEndDrag(e.position.x, e.position.y);
}

}  // namespace qm
