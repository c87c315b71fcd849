/*
 * Connects two sliders to a video player's volume and the screen brightness. Init must run before
 * the audio slider has any effect, since it supplies the player. Both sliders act at once, while
 * isChangeBri carries the brightness change over to OnClose, which writes it to the preferences.
 */
#include "media/playback/SystemVolumePanel.h"

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Slider.h"

namespace qm {

void SystemVolumePanel::Bind(eng::ClassBinder<SystemVolumePanel>& b) {
    b.Method("OnChangeAudio", &SystemVolumePanel::OnChangeAudio)
        .Method("OnChangeBrightness", &SystemVolumePanel::OnChangeBrightness)
        .Method("OnClose", &SystemVolumePanel::OnClose);
}

void SystemVolumePanel::Init(eng::VideoPlayer* player) {
    mediaPlayer = player;
    // Without notifying: setting the sliders is not a change by the user.
    if (eng::Slider* s = sli_Audio.live()) s->SetValueWithoutNotify(player ? player->GetVolume() : 0.f);
    if (eng::Slider* s = sli_Brightness.live()) s->SetValueWithoutNotify(eng::Screen::brightness());
}

void SystemVolumePanel::OnChangeAudio() {
    eng::Slider* s = sli_Audio.live();
    if (eng::VideoPlayer* p = mediaPlayer.live(); p && s) p->SetVolume(s->value());
}

void SystemVolumePanel::OnChangeBrightness() {
    eng::Slider* s = sli_Brightness.live();
    if (!s) return;
    eng::Screen::SetBrightness(s->value());
    isChangeBri = true;
}

// Nothing is stored or destroyed unless Close() agrees. The value is read from the slider while
// the popup still exists, and an untouched slider leaves the stored brightness as it was.
void SystemVolumePanel::OnClose() {
    if (!IsAlive() || !close_.Close()) return;
    if (isChangeBri)
        if (eng::Slider* s = sli_Brightness.live()) eng::Prefs::SetFloat("Screenbrightness", s->value());
    eng::Destroy(gameObject());
}

}  // namespace qm
