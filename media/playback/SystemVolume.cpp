/*
 * Turns a bar's 0..1 fraction into a player volume, a music stream index or the screen brightness,
 * and shows the current value on the bar. GetVolume decides the target: a player handed to it is
 * kept in mPlayer and takes the later SetVolume calls, otherwise they go to the Android audio
 * service. That service, its stream constant and its maximum index are static, so the bars share
 * one fetch. Setting a value does not redraw the bar; only Start and GetVolume do.
 */
#include "media/playback/SystemVolume.h"

#include <algorithm>
#include <cmath>

#include "platform/device/AndroidBridge.h"
#include "platform/device/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Statics.h"
#include "vrview/VRBoxButtonsProgressBar.h"

namespace qm {

std::shared_ptr<eng::AndroidJavaObject> SystemVolume::mAudioManager;
std::shared_ptr<eng::AndroidJavaClass> SystemVolume::AudioManager;
int SystemVolume::STREAM_MUSIC = 0;
int SystemVolume::maxVolume = 0;
int SystemVolume::currentVolume = 0;

namespace {

// The service must be cleared along with the numbers: FetchAudioService returns at once while
// mAudioManager is set and would leave maxVolume at 0.
const bool kReset = eng::Statics::Register([] {
    SystemVolume::mAudioManager.reset();
    SystemVolume::AudioManager.reset();
    SystemVolume::STREAM_MUSIC = 0;
    SystemVolume::maxVolume = 0;
    SystemVolume::currentVolume = 0;
});

constexpr float kNoStoredBrightness = 0.6f;

}  // namespace

void SystemVolume::Bind(eng::ClassBinder<SystemVolume>& b) {
    b.Method("GetVolume", &SystemVolume::GetVolume)
        .Method("SetVolume", &SystemVolume::SetVolume)
        .Method("SetBrightness", &SystemVolume::SetBrightness);
}

// mAudioManager doubles as the "already fetched" mark, so it is set last, when the stream
// constant, the maximum and the class are in place. A failed fetch changes none of the statics,
// and the next call tries again.
bool SystemVolume::FetchAudioService() {
    if (mAudioManager) return true;
    eng::JavaObjectPtr activity = eng::AndroidBridge::currentActivity();
    eng::JavaObjectPtr context = activity ? activity->Call<eng::JavaObjectPtr>("getApplicationContext") : nullptr;
    const std::string service =
        eng::AndroidJavaClass(eng::AndroidBridgeService::kContextClass).GetStatic<std::string>("AUDIO_SERVICE");
    eng::JavaObjectPtr manager = context ? context->Call<eng::JavaObjectPtr>("getSystemService", service) : nullptr;
    if (!manager || !manager->valid()) {
        eng::Log::Warning("ddd SystemVolume: no audio service");
        return false;
    }
    auto cls = std::make_shared<eng::AndroidJavaClass>(eng::AndroidBridgeService::kAudioManagerClass);
    STREAM_MUSIC = cls->GetStatic<int>("STREAM_MUSIC");
    maxVolume = manager->Call<int>("getStreamMaxVolume", STREAM_MUSIC);
    AudioManager = cls;
    mAudioManager = manager;
    return true;
}

void SystemVolume::Show(float fraction) {
    if (auto* bar = gameObject()->GetComponent<VRBoxButtonsProgressBar>()) bar->SetProgress(fraction);
}

// The volume bar is left alone here; its value comes with GetVolume, which knows whether there is
// a player.
void SystemVolume::Start() {
    if (!isVolume) Show(eng::Prefs::GetFloat("Screenbrightness", kNoStoredBrightness));
}

void SystemVolume::GetVolume(eng::VideoPlayer* player) {
    if (player) {
        mPlayer = player;
        Show(player->GetVolume());
        return;
    }
    if (!FetchAudioService()) return;
    currentVolume = mAudioManager->Call<int>("getStreamVolume", STREAM_MUSIC);
    // A maximum of 0 would leave nothing to divide by.
    Show(maxVolume > 0 ? std::clamp(static_cast<float>(currentVolume) / static_cast<float>(maxVolume), 0.f, 1.f) : 0.f);
}

void SystemVolume::SetVolume(float value) {
    // This test must come before the clamp, which lets a NaN through. An infinite value is dropped
    // too, not taken as 0 or 1.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.f, 1.f);
    if (eng::VideoPlayer* p = mPlayer.live()) {
        p->SetVolume(value);
        return;
    }
    // A video that opened under an open menu shows the bar without a GetVolume: fetch the service here.
    if (!FetchAudioService()) return;
    // With a maximum of 15, a value of 0.5 gives 7.5 and so index 7, which GetVolume would then
    // show as 7/15, about 0.47.
    const int index = static_cast<int>(static_cast<float>(maxVolume) * value);  // truncated towards zero
    mAudioManager->Call("setStreamVolume", STREAM_MUSIC, index, AudioManager->GetStatic<int>("FLAG_PLAY_SOUND"));
}

// Stores on every call, so the next Start of a brightness bar shows the value last set here.
void SystemVolume::SetBrightness(float value) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.f, 1.f);
    eng::Screen::SetBrightness(value);
    eng::Prefs::SetFloat("Screenbrightness", value);
}

}  // namespace qm
