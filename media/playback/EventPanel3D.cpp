#include "media/playback/EventPanel3D.h"

namespace qm {

void EventPanel3D::OnBeginDrag(float, float) {}
void EventPanel3D::OnDrag(float, float) {}
void EventPanel3D::OnEndDrag(float, float) {}

}  // namespace qm
