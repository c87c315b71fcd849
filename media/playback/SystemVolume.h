// A bar of the world menu, beside its bar button VRBoxButtonsProgressBar. The volume bar shows and
// sets the phone's media volume (the Android music stream), or, once GetVolume handed it a player,
// that player's own volume; the brightness bar shows and sets the screen brightness, stored as
// "Screenbrightness".
//
// The audio service is fetched once per process, by the first GetVolume or SetVolume that needs it,
// and shared by every volume bar.
//
// Bindings (the bar button calls them by the names its scene gives): GetVolume (player or none),
// SetVolume (float 0..1), SetBrightness (float 0..1).
#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/media/VideoPlayer.h"

namespace eng {
class AndroidJavaClass;
class AndroidJavaObject;
}  // namespace eng

namespace qm {

class SystemVolume : public eng::Component {
    QM_COMPONENT(SystemVolume, eng::Component)
public:
    static void Bind(eng::ClassBinder<SystemVolume>& b);

    bool isVolume = true;  // scene setting: the volume bar (else the brightness bar)

    // ---- The audio service, per process ----
    static std::shared_ptr<eng::AndroidJavaObject> mAudioManager;  // android.media.AudioManager instance
    static std::shared_ptr<eng::AndroidJavaClass> AudioManager;    // its class, for the constants
    static int STREAM_MUSIC;
    static int maxVolume;      // the music stream's maximum index
    static int currentVolume;  // the index last read

    eng::Ref<eng::VideoPlayer> mPlayer;  // the player whose own volume the bar sets; empty: the phone's

    // The brightness bar shows the stored brightness (0.6 when none is stored).
    void Start() override;
    // With a player: binds the bar to it and shows its volume. Without: shows the media volume (the
    // bar keeps a player it was given before).
    void GetVolume(eng::VideoPlayer* player);
    void SetVolume(float value);
    void SetBrightness(float value);

private:
    // Fetches the audio service the first time; false when the bridge gives none.
    static bool FetchAudioService();
    void Show(float fraction);
};

}  // namespace qm
