/*
 * Builds clips with a length in whole microseconds and moves each source's position through them
 * by the game delta. Two flags, playing_ and paused_, hold the playback state; Update advances
 * only when the first is set and the second is not. Stop clears both and rewinds, and it is also
 * the path for disabling, a lost clip and the end of a clip that does not loop.
 */
#include "platform/ui/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace eng {

// ---- AudioClip ----

AudioClip* AudioClip::Create(const std::string& name, float lengthSeconds) {
    std::unique_ptr<AudioClip> c(new AudioClip());
    c->name_ = name;
    double s = std::isfinite(lengthSeconds) && lengthSeconds > 0.f ? lengthSeconds : 0.0;
    c->lengthMicros_ = std::llround(s * 1e6);
    return Engine::Current().Adopt(std::move(c));
}

AudioClip* AudioClip::Create(const std::string& name, std::vector<float> samples, int channels, int frequency) {
    std::unique_ptr<AudioClip> c(new AudioClip());
    c->name_ = name;
    if (channels > 0 && frequency > 0) {
        c->channels_ = channels;
        c->frequency_ = frequency;
        c->samples_ = std::move(samples);
        // Drops a trailing partial frame: 5 samples in 2 channels become 4, or 2 frames, which at
        // 8000 frames a second last 250 microseconds.
        c->samples_.resize(c->samples_.size() - c->samples_.size() % static_cast<std::size_t>(channels));
        std::int64_t frames = static_cast<std::int64_t>(c->samples_.size()) / channels;
        // Multiplying before dividing keeps the fraction of a second; the rest below a microsecond
        // is cut off.
        c->lengthMicros_ = frames * 1000000 / frequency;
    } else {
        Log::Warning("AudioClip " + name + ": channels and frequency must be positive; the clip is empty");
    }
    return Engine::Current().Adopt(std::move(c));
}

int AudioClip::samplesCount() const {
    return channels_ > 0 ? static_cast<int>(samples_.size() / static_cast<std::size_t>(channels_)) : 0;
}

// ---- AudioSource ----

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on " + name() + ": Play without a clip");
        return;
    }
    if (playing_ && !paused_) position_ = 0;  // a replay starts over
    playing_ = true;
    paused_ = false;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    if (playing_ && paused_) paused_ = false;
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    position_ = 0;
}

void AudioSource::SetTime(float seconds) {
    if (std::isnan(seconds)) return;
    // Without a clip the length is 0, so the position ends up at 0 and a time set before the clip
    // is assigned is lost.
    std::int64_t length = clip ? clip->lengthMicros() : 0;
    double s = std::max(0.0, static_cast<double>(seconds));
    position_ = std::min<std::int64_t>(std::llround(s * 1e6), length);
}

void AudioSource::SetVolume(float v) {
    if (!std::isnan(v)) volume_ = Mathf::Clamp01(v);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) {
        // Rewinds first, since Play alone would keep a position set while the source was disabled.
        Stop();
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!isPlaying()) return;
    if (!clip) {  // the clip was destroyed under it
        Stop();
        return;
    }
    std::int64_t length = clip->lengthMicros();
    position_ += Engine::Current().gameDelta();
    if (position_ < length) return;
    // The remainder carries over: 900000 plus a delta of 250000 in a one-second clip continues at
    // 150000. The length test prevents a modulo by zero, so an empty clip stops even when looping.
    if (loop && length > 0) position_ %= length;
    else Stop();
}

}  // namespace eng
