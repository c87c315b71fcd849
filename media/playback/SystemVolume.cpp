#include "media/playback/SystemVolume.h"

namespace qm {

void SystemVolume::GetVolume(eng::VideoPlayer* player) { mediaPlayer = player; }

}  // namespace qm
