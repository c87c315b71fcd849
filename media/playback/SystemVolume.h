// The volume bar: with a player it shows and sets that player's own volume, without one the phone's
// media volume. For now it only remembers which it was given.
#pragma once
#include "platform/engine/Component.h"
#include "platform/media/VideoPlayer.h"

namespace qm {

class SystemVolume : public eng::Component {
    QM_COMPONENT(SystemVolume, eng::Component)
public:
    eng::Ref<eng::VideoPlayer> mediaPlayer;  // empty: the phone's media volume

    void GetVolume(eng::VideoPlayer* player);
};

}  // namespace qm
