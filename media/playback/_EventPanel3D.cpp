/*
 * Passes the pointer's x and y from the three drag events to the same-named methods of the
 * EventPanel3D in ep3D, ignoring them when that panel is gone.
 */
#include "media/playback/_EventPanel3D.h"

#include "media/playback/EventPanel3D.h"

namespace qm {

void _EventPanel3D::OnBeginDrag(eng::PointerEventData& e) {
    if (EventPanel3D* p = ep3D.live()) p->OnBeginDrag(e.position.x, e.position.y);
}

void _EventPanel3D::OnDrag(eng::PointerEventData& e) {
    if (EventPanel3D* p = ep3D.live()) p->OnDrag(e.position.x, e.position.y);
}

void _EventPanel3D::OnEndDrag(eng::PointerEventData& e) {
    if (EventPanel3D* p = ep3D.live()) p->OnEndDrag(e.position.x, e.position.y);
}

}  // namespace qm
