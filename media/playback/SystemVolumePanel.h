// The volume and brightness popup ("Prefabs/SystemVolumePanel"), opened by a vertical swipe on a
// playback panel: one slider for the volume of one video player, one for the screen brightness. The
// brightness shows at once but is stored ("Screenbrightness") only when the popup closes. It is not on
// the open-panel stack and does not cover the media: the video plays on under it.
//
// Bindings: OnChangeAudio, OnChangeBrightness (the sliders' changes), OnClose (the close controls).
#pragma once
#include "platform/engine/Component.h"
#include "platform/media/VideoPlayer.h"
#include "shell/CanvasScene.h"

namespace eng {
class Slider;
}

namespace qm {

class SystemVolumePanel : public eng::Component {
    QM_COMPONENT(SystemVolumePanel, eng::Component)
public:
    static void Bind(eng::ClassBinder<SystemVolumePanel>& b);

    eng::Ref<eng::VideoPlayer> mediaPlayer;  // the player the audio slider sets
    eng::Ref<eng::Slider> sli_Audio;         // template setting, 0..1
    eng::Ref<eng::Slider> sli_Brightness;    // template setting, 0..1
    bool isChangeBri = false;                // the brightness was changed while open

    // Binds the player and sets both sliders (without counting as a change).
    void Init(eng::VideoPlayer* player);
    void OnChangeAudio();
    void OnChangeBrightness();
    // Stores the brightness when it was changed, then destroys the popup.
    void OnClose();

private:
    PanelClose close_;  // not on the stack
};

}  // namespace qm
