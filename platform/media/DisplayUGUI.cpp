/*
 * Polls the player's picture on enable and at each late update, clearing the texture when there is
 * none.
 */
#include "platform/media/DisplayUGUI.h"

namespace eng {

void DisplayUGUI::Refresh() {
    VideoPlayer* p = mediaPlayer.live();
    Texture2D* t = p ? p->GetTexture() : nullptr;
    if (texture.get() != t || (t && !texture)) texture = t;
}

void DisplayUGUI::OnEnable() {
    RawImage::OnEnable();
    Refresh();
}

void DisplayUGUI::LateUpdate() { Refresh(); }

}  // namespace eng
