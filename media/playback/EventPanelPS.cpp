#include "media/playback/EventPanelPS.h"

#include "platform/engine/Statics.h"

namespace qm {

std::array<std::string, 3> EventPanelPS::TempPath{};

namespace {
const bool kReset = eng::Statics::Register([] { EventPanelPS::TempPath = {}; });
}

void EventPanelPS::OnBeginDrag(float, float) {}
void EventPanelPS::OnDrag(float, float) {}
void EventPanelPS::OnEndDrag(float, float) {}

}  // namespace qm
