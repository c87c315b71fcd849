// The video player component: opens a file by absolute path, keeps the media clock and the play state,
// and shows the current picture as a texture (DisplayUGUI puts it on the UI, ApplyToMaterial on a
// material).
//
// - States: Closed -> Opening -> Paused / Playing -> Finished; Failed after an error. Every call is
//   harmless in every state; reads give 0 / false / null while nothing is open.
// - The media clock advances by the engine's game time times the playback rate, in the player's tick
//   (the frame's device step, before timers and updates). Only live players tick.
// - Events reach the listeners only from the tick, never inside a call: an open that is accepted
//   reports FirstFrameReady (or Error) at a later frame. Opening another file or closing drops the
//   events of the previous file that are not yet delivered.
// - Stop reports not playing at once and rewinds to 0.
// - Decoding is done by a VideoBackend made at each open; VideoBackend.h says which (FFmpeg unless
//   a test or the configuration asks for the scripted one).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/media/VideoBackend.h"
#include "platform/render/Texture2D.h"

namespace eng {

enum class VideoEventType { MetaDataReady, ReadyToPlay, FirstFrameReady, Started, FinishedPlaying, Closing, Error };

// "MetaDataReady", "FirstFrameReady", "Error"...
const char* VideoEventTypeName(VideoEventType type);

class VideoPlayer : public Component {
    QM_COMPONENT(VideoPlayer, Component)
public:
    enum class State { Closed, Opening, Paused, Playing, Finished, Failed };
    using Listener = std::function<void(VideoPlayer* player, VideoEventType type, VideoErrorCode code)>;

    ~VideoPlayer() override;

    // Starts playing again from the start when the end is reached.
    bool loop = false;

    // Closes what is open and starts opening `path`: an absolute path, or a "file://" URL of one.
    // False, with a log line, for anything else (empty, relative, another scheme, a remote host) or
    // when the backend refuses it; the player is then closed. A missing or unplayable file is accepted
    // and reported by an Error event from a later tick.
    bool OpenMedia(const std::string& path, bool autoPlay = false);
    // Closes the file; reports Closing at the next tick when something was open.
    void Close();

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsFinished() const { return state_ == State::Finished; }
    // A file is open and ready (paused, playing or finished).
    bool HasMedia() const;
    State state() const { return state_; }
    const std::string& mediaPath() const { return path_; }
    VideoErrorCode lastError() const { return lastError_; }

    // Seconds, clamped to [0, duration]; ignored while nothing is ready or for a non-number.
    void Seek(double seconds);
    // As Seek, to the key frame at or before the time.
    void SeekFast(double seconds);
    double GetCurrentTime() const { return HasMedia() ? position_ : 0.0; }
    double GetDuration() const { return HasMedia() ? info_.duration : 0.0; }
    int GetVideoWidth() const { return HasMedia() ? info_.width : 0; }
    int GetVideoHeight() const { return HasMedia() ? info_.height : 0; }

    // At least 0; kept across files.
    float GetPlaybackRate() const { return rate_; }
    void SetPlaybackRate(float rate);
    // 0..1; kept across files.
    float GetVolume() const { return volume_; }
    void SetVolume(float volume);

    // The current picture; null until the first frame of a file is ready and after a close.
    Texture2D* GetTexture() const;

    // Listeners get every event of this player. An owner that is destroyed silences its listener
    // (null owner: kept until removed). Returns an id for RemoveListener.
    int AddListener(EngineObject* owner, Listener fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int listenerCount() const;

    // Makes every later open use this factory; null returns to the default order (VideoBackend.h).
    static void SetBackendFactory(VideoBackendFactory factory);

    // One step of the media clock and the event delivery. The player service calls it each frame.
    void Tick(double gameSeconds);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Pending {
        std::uint64_t generation;
        VideoEventType type;
        VideoErrorCode code;
    };
    struct Entry {
        int id;
        std::shared_ptr<Life> owner;
        bool owned;
        Listener fn;
    };

    void Register();
    void Queue(VideoEventType type, VideoErrorCode code = VideoErrorCode::None);
    void Fail(VideoErrorCode code);
    void ShutBackend();
    void DropTexture();
    // Decodes the picture at the clock when it is another frame than the one shown (or `force`).
    bool UpdatePicture(bool force);
    void Deliver();
    double Clamp(double seconds) const;

    State state_ = State::Closed;
    std::string path_;
    std::unique_ptr<VideoBackend> backend_;
    VideoInfo info_;
    bool autoPlay_ = false;
    double position_ = 0;
    float rate_ = 1.f;
    float volume_ = 1.f;
    double decodedAt_ = -1;  // the media time of the picture in the texture
    TextureRef<Texture2D> texture_;
    VideoErrorCode lastError_ = VideoErrorCode::None;
    std::uint64_t generation_ = 0;  // counts opens and closes, so stale events are dropped
    std::vector<Pending> pending_;
    std::vector<Entry> listeners_;
    int nextListener_ = 1;
    bool registered_ = false;
};

}  // namespace eng
