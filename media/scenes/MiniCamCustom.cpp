#include "media/scenes/MiniCamCustom.h"

namespace qm {

void MiniCamCustom::OnLoadScenes() { ++loadScenesCount; }

}  // namespace qm
