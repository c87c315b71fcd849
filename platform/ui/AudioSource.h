// Sound as state: clips and the sources that play them. No sound is output; the play position
// advances with game time so scripts and tests can read where playback is.
//
// An AudioClip is an engine asset (handles to it compare by identity; Destroy makes them empty): a
// name, a length in seconds, and optionally its samples (interleaved floats, `channels` per frame, at
// `frequency` frames a second), from which the length then follows.
//
// AudioSource plays its clip: Play starts at the current time (0 unless SetTime moved it), restarts a
// playing source from 0 and resumes a paused one; UnPause resumes only a paused source; Pause holds
// the position; Stop rewinds to 0. isPlaying is true while playing and not paused. Each update of a
// live source advances the time by the game frame time; at the clip's end a looping source wraps
// around, any other stops (isPlaying false, time 0). A source that stops being live stops;
// playOnAwake plays the clip each time the source becomes live. Play with no clip (or a destroyed one) logs one line and does nothing. volume
// is clamped to [0, 1]; mute silences without changing it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace eng {

class AudioClip final : public EngineObject {
public:
    // A clip of that length (a negative or non-number length reads as 0), owned by the engine.
    static AudioClip* Create(const std::string& name, float lengthSeconds);
    // A clip of those samples; channels and frequency must be positive (else the clip is empty).
    static AudioClip* Create(const std::string& name, std::vector<float> samples, int channels, int frequency);

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(static_cast<double>(lengthMicros_) / 1e6); }
    std::int64_t lengthMicros() const { return lengthMicros_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (samples per channel); 0 when the clip has no samples.
    int samplesCount() const;
    const std::vector<float>& samples() const { return samples_; }
    std::string ToString() const override { return name_ + " (AudioClip)"; }

private:
    AudioClip() = default;
    std::string name_;
    std::int64_t lengthMicros_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> samples_;
};

class AudioSource : public Component {
    QM_COMPONENT(AudioSource, Component)
public:
    Ref<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    static void Bind(ClassBinder<AudioSource>& b) {
        b.Method("Play", &AudioSource::Play);
        b.Method("Pause", &AudioSource::Pause);
        b.Method("UnPause", &AudioSource::UnPause);
        b.Method("Stop", &AudioSource::Stop);
    }

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return playing_ && !paused_; }

    // Seconds into the clip.
    float time() const { return static_cast<float>(static_cast<double>(position_) / 1e6); }
    // Clamped to the clip's length; a non-number is ignored.
    void SetTime(float seconds);
    float volume() const { return volume_; }
    void SetVolume(float v);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::int64_t position_ = 0;  // microseconds
    bool playing_ = false;
    bool paused_ = false;
    float volume_ = 1.f;
};

}  // namespace eng
