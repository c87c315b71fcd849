// The in-view (world-space) menu. For now only what the playback panels reach: its seek bar and
// volume bar objects, the play/pause indicator and the favourites heart; the menu itself comes later.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class MenuWorld : public eng::Component {
    QM_COMPONENT(MenuWorld, eng::Component)
public:
    static void Bind(eng::ClassBinder<MenuWorld>& b) {
        b.Method("PlayAndPause", &MenuWorld::PlayAndPause);
        b.Method("DetectCollect", &MenuWorld::DetectCollect);
    }

    eng::Ref<eng::Object> progressBarG;  // carries VRBoxButtonsProgressBar
    eng::Ref<eng::Object> SoundVolumeG;  // carries SystemVolume

    // Shows whether the panel's video plays (true) or is paused.
    void PlayAndPause(bool isPlaying);
    // Shows whether the file is a favourite.
    void DetectCollect(std::string path);
};

}  // namespace qm
