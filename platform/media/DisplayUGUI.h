// Shows a video player's current picture on the UI: a raw image whose texture follows the player
// (none while the player has no picture). Material and colour are those of any graphic.
#pragma once
#include "platform/media/VideoPlayer.h"
#include "platform/ui/RawImage.h"

namespace eng {

class DisplayUGUI : public RawImage {
    QM_COMPONENT(DisplayUGUI, RawImage)
public:
    DisplayUGUI() { drawnWithoutTexture = false; }  // no picture yet: nothing shows, not a white screen

    Ref<VideoPlayer> mediaPlayer;

    // Takes the player's picture now (also done every frame after the updates).
    void Refresh();
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace eng
