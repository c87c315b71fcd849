#include "media/playback/EventPanel.h"

namespace qm {

void EventPanel::OnBeginDrag(float, float) {}
void EventPanel::OnDrag(float, float) {}
void EventPanel::OnEndDrag(float, float) {}

}  // namespace qm
