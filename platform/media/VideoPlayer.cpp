/*
 * Runs a video as a state machine: the player owns the clock and the state, and asks its backend
 * for the picture at the current position. A service ticks the active players in the Devices
 * phase; a tick polls a pending open or advances the clock, updates the texture, and delivers the
 * queued events last. Calls such as Play and Close only change state and queue events, so
 * listeners hear of them from a tick and not inside the call. A generation number stamped on each
 * event ties it to the file it came from.
 */
#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Statics.h"
#include "platform/media/FfmpegVideoBackend.h"
#include "platform/media/ScriptedVideoBackend.h"

namespace eng {

const char* VideoErrorCodeName(VideoErrorCode code) {
    switch (code) {
        case VideoErrorCode::None: return "None";
        case VideoErrorCode::LoadFailed: return "LoadFailed";
        case VideoErrorCode::DecodeFailed: return "DecodeFailed";
        case VideoErrorCode::NoVideoStream: return "NoVideoStream";
        case VideoErrorCode::UnsupportedFormat: return "UnsupportedFormat";
    }
    return "None";
}

const char* VideoEventTypeName(VideoEventType type) {
    switch (type) {
        case VideoEventType::MetaDataReady: return "MetaDataReady";
        case VideoEventType::ReadyToPlay: return "ReadyToPlay";
        case VideoEventType::FirstFrameReady: return "FirstFrameReady";
        case VideoEventType::Started: return "Started";
        case VideoEventType::FinishedPlaying: return "FinishedPlaying";
        case VideoEventType::Closing: return "Closing";
        case VideoEventType::Error: return "Error";
    }
    return "Error";
}

namespace {

VideoBackendFactory& Factory() {
    static VideoBackendFactory f;
    return f;
}
const bool kFactoryReset = Statics::Register([] { Factory() = nullptr; });

// The order is documented in VideoBackend.h.
std::unique_ptr<VideoBackend> MakeBackend() {
    // The first pair of parentheses gets the stored function, the second calls it. A null result
    // makes OpenMedia refuse the file.
    if (Factory()) return Factory()();
    if (ScriptedVideoBackend::InUse() || AppConfig::GetString("videoBackend") == "scripted")
        return std::make_unique<ScriptedVideoBackend>();
    return std::make_unique<FfmpegVideoBackend>();
}

// The local path an open names: an absolute path, or a "file://" URL of one (taken as it stands, as
// FFmpeg's file protocol does). Empty for anything else: relative paths, other schemes, remote hosts.
std::string LocalPath(const std::string& path) {
    // A NUL inside the string would end the path early for C functions, so the path opened would
    // not be the one checked here.
    if (path.find('\0') != std::string::npos) return {};
    std::string p = path;
    constexpr std::string_view kScheme = "file://";
    if (p.size() >= kScheme.size() && std::equal(kScheme.begin(), kScheme.end(), p.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        }))
        p.erase(0, kScheme.size());
    if (p.empty() || p.front() != '/') return {};
    return p;
}

// Ticks the live players in the frame's device step.
class VideoPlayerService : public EngineService {
public:
    explicit VideoPlayerService(Engine&) {}
    void Add(VideoPlayer* p) { players_.emplace_back(p); }
    void OnPhase(FramePhase phase) override {
        if (phase != FramePhase::Devices) return;
        std::erase_if(players_, [](const Ref<VideoPlayer>& p) { return !p; });
        double dt = static_cast<double>(Engine::Current().gameDelta()) / 1e6;
        auto players = players_;  // a tick may open or destroy players
        for (auto& r : players) {
            VideoPlayer* p = r.live();
            // Looked up again for each player, since an earlier tick in this loop may have
            // destroyed it. An inactive player gets no tick, so its clock stands still and its
            // events wait.
            if (p && p->isActiveAndEnabled()) Engine::Guard("VideoPlayer tick", p, [&] { p->Tick(dt); });
        }
    }
    void OnSceneUnload() override { players_.clear(); }

private:
    std::vector<Ref<VideoPlayer>> players_;
};

}  // namespace

void VideoPlayer::SetBackendFactory(VideoBackendFactory factory) { Factory() = std::move(factory); }

VideoPlayer::~VideoPlayer() {
    if (backend_) backend_->Close();
}

void VideoPlayer::Awake() { Register(); }

// Unlike Close, this queues no Closing event: the listeners go as well, so nobody would hear it.
void VideoPlayer::OnDestroy() {
    ShutBackend();
    DropTexture();
    pending_.clear();
    listeners_.clear();
    state_ = State::Closed;
}

void VideoPlayer::Register() {
    // Awake and OpenMedia both come here; the flag keeps the player from being added twice, which
    // would run its clock at double speed.
    if (registered_ || !IsAlive()) return;
    if (Engine* e = Engine::CurrentOrNull()) {
        e->Service<VideoPlayerService>().Add(this);
        registered_ = true;
    }
}

bool VideoPlayer::HasMedia() const {
    return state_ == State::Paused || state_ == State::Playing || state_ == State::Finished;
}

bool VideoPlayer::OpenMedia(const std::string& path, bool autoPlay) {
    if (!IsAlive()) return false;
    // The old file is closed before the new path is even checked, so a refused open leaves the
    // player closed. A refusal is told by the return value alone, with no Error event.
    Close();
    std::string local = LocalPath(path);
    if (local.empty()) {
        Log::Warning("VideoPlayer: refused to open \"" + path + "\": not an absolute path or file:// URL");
        return false;
    }
    Register();
    backend_ = MakeBackend();
    if (!backend_ || !backend_->Open(local)) {
        Log::Warning("VideoPlayer: the backend refused \"" + path + "\"");
        ShutBackend();
        return false;
    }
    // Replacing an open file takes two steps: from generation 1, Close moves to 2 and queues
    // Closing under it, then this moves to 3. Deliver lets Closing through in spite of its older
    // number.
    ++generation_;
    path_ = path;
    info_ = {};
    position_ = 0;
    decodedAt_ = -1;
    autoPlay_ = autoPlay;
    lastError_ = VideoErrorCode::None;
    state_ = State::Opening;
    return true;
}

void VideoPlayer::Close() {
    if (state_ == State::Closed) return;
    ShutBackend();
    DropTexture();
    ++generation_;  // what the old file still had to say is dropped
    pending_.clear();
    state_ = State::Closed;
    path_.clear();
    info_ = {};
    position_ = 0;
    autoPlay_ = false;
    Queue(VideoEventType::Closing);
}

void VideoPlayer::Play() {
    switch (state_) {
        case State::Opening: autoPlay_ = true; break;
        // Without the rewind the next tick would find the position at the end and finish again at
        // once.
        case State::Finished: position_ = 0; [[fallthrough]];
        case State::Paused:
            state_ = State::Playing;
            Queue(VideoEventType::Started);
            break;
        default: break;
    }
}

void VideoPlayer::Pause() {
    if (state_ == State::Opening) autoPlay_ = false;
    else if (state_ == State::Playing) state_ = State::Paused;
}

// The file stays open and the state becomes Paused; the next tick shows the picture at 0. During
// an open it only cancels the automatic start.
void VideoPlayer::Stop() {
    if (state_ == State::Opening) {
        autoPlay_ = false;
        return;
    }
    if (!HasMedia()) return;
    state_ = State::Paused;
    position_ = 0;
}

double VideoPlayer::Clamp(double seconds) const {
    double d = std::max(0.0, info_.duration);
    return std::clamp(seconds, 0.0, d);
}

void VideoPlayer::Seek(double seconds) {
    if (!HasMedia() || !std::isfinite(seconds)) return;
    position_ = Clamp(seconds);
    // Leaving Finished matters to Play, which would otherwise rewind to 0 and lose the position
    // just chosen. A seek to the very end stays Finished.
    if (state_ == State::Finished && position_ < info_.duration) state_ = State::Paused;
}

void VideoPlayer::SeekFast(double seconds) {
    if (!HasMedia() || !std::isfinite(seconds)) return;
    // Clamped before the backend sees it, and Seek clamps the backend's answer again.
    Seek(backend_ ? backend_->KeyFrameAtOrBefore(Clamp(seconds)) : seconds);
}

void VideoPlayer::SetPlaybackRate(float rate) {
    // A negative rate becomes 0, which holds the clock while the state stays Playing.
    if (std::isfinite(rate)) rate_ = std::max(0.f, rate);
}

void VideoPlayer::SetVolume(float volume) {
    // NaN has to be kept out here because std::clamp would pass it through; an infinite volume
    // simply clamps to 0 or 1.
    if (!std::isnan(volume)) volume_ = std::clamp(volume, 0.f, 1.f);
}

Texture2D* VideoPlayer::GetTexture() const { return texture_.live(); }

int VideoPlayer::AddListener(EngineObject* owner, Listener fn) {
    int id = nextListener_++;
    // The owner's life block lets the player see that the owner has died without touching the
    // owner. The separate flag tells "no owner, stays until removed" from an owner that is gone.
    listeners_.push_back({id, owner ? owner->LifeBlock() : nullptr, owner != nullptr, std::move(fn)});
    return id;
}

void VideoPlayer::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void VideoPlayer::RemoveAllListeners() { listeners_.clear(); }

int VideoPlayer::listenerCount() const {
    int n = 0;
    // Entries of dead owners stay in the list until an event is delivered, so its size alone would
    // count too many.
    for (auto& e : listeners_) n += (!e.owned || (e.owner && e.owner->alive && e.owner->ptr)) ? 1 : 0;
    return n;
}

void VideoPlayer::Queue(VideoEventType type, VideoErrorCode code) { pending_.push_back({generation_, type, code}); }

// The path and the texture are kept, so the last picture stays up after an error; Close drops
// both. When a tick fails, the Error event goes out at the end of that same tick.
void VideoPlayer::Fail(VideoErrorCode code) {
    Log::Warning(std::string("VideoPlayer: ") + VideoErrorCodeName(code) + " \"" + path_ + "\"");
    ShutBackend();
    state_ = State::Failed;
    lastError_ = code;
    Queue(VideoEventType::Error, code);
}

void VideoPlayer::ShutBackend() {
    if (backend_) backend_->Close();
    backend_.reset();
}

void VideoPlayer::DropTexture() {
    if (Texture2D* t = texture_.live())
        if (Engine* e = Engine::CurrentOrNull()) e->Destroy(t);
    texture_.Reset();
}

// Returns false only after a failed decode, when Fail has already changed the state. Media without
// a picture gives true, so it still gets FirstFrameReady and can start by itself.
bool VideoPlayer::UpdatePicture(bool force) {
    if (info_.width <= 0 || info_.height <= 0 || !backend_) return true;  // sound only: nothing to show
    Texture2D* tex = texture_.live();
    bool fresh = false;
    if (!tex) {
        tex = Texture2D::Create(info_.width, info_.height, "VideoFrame");
        if (tex->width() != info_.width || tex->height() != info_.height) {
            Engine::Current().Destroy(tex);
            return true;  // a refused size: the player plays on without a picture
        }
        // The decoder writes every frame whole into the pixels: samplers read them there, with no
        // copy per frame.
        tex->MakeSingleBuffered();
        texture_ = tex;
        fresh = true;
    }
    // The position has not moved since the last decode, so a paused player does not ask the
    // backend each tick.
    if (!force && !fresh && position_ == decodedAt_) return true;
    VideoErrorCode code = VideoErrorCode::None;
    // A new texture forces a redraw: if the old one was destroyed, the backend may have written
    // this frame there and would answer Unchanged, leaving the new one without a picture.
    switch (backend_->DecodeFrame(position_, tex->pixels(), force || fresh, code)) {
        case VideoBackend::FrameResult::Failed:
            Fail(code == VideoErrorCode::None ? VideoErrorCode::DecodeFailed : code);
            return false;
        case VideoBackend::FrameResult::Updated: break;
        case VideoBackend::FrameResult::Unchanged: break;
    }
    decodedAt_ = position_;
    return true;
}

void VideoPlayer::Tick(double gameSeconds) {
    if (state_ == State::Opening && backend_) {
        VideoInfo info;
        VideoErrorCode code = VideoErrorCode::None;
        switch (backend_->PollOpen(info, code)) {
            case VideoBackend::OpenStatus::Pending: break;
            case VideoBackend::OpenStatus::Failed:
                Fail(code == VideoErrorCode::None ? VideoErrorCode::LoadFailed : code);
                break;
            case VideoBackend::OpenStatus::Ready:
                info_ = info;
                // A NaN or infinite duration would spoil the comparisons and clamps that use it,
                // so it becomes 0 here, once, before anything reads it.
                if (!std::isfinite(info_.duration) || info_.duration < 0) info_.duration = 0;
                if (info_.width < 0 || info_.height < 0) info_.width = info_.height = 0;
                // Set before the first decode and Play: Play starts only from Paused or Finished,
                // and a failed decode must be able to replace this state with Failed.
                state_ = State::Paused;
                Queue(VideoEventType::MetaDataReady);
                Queue(VideoEventType::ReadyToPlay);
                if (UpdatePicture(true)) {
                    Queue(VideoEventType::FirstFrameReady);
                    // Started is queued behind the three events above and delivered in the same
                    // tick; the clock first moves on the next one.
                    if (autoPlay_) Play();
                }
                break;
        }
    } else if (state_ == State::Playing) {
        if (std::isfinite(gameSeconds) && gameSeconds > 0) position_ += gameSeconds * rate_;
        if (position_ >= info_.duration) {
            if (loop && info_.duration > 0) {
                // Keeps the overshoot so that loops do not drift: in a 10 s clip, 10.03 goes on at
                // 0.03. The duration test above avoids fmod by zero, which gives NaN. Looping
                // raises no event.
                position_ = std::fmod(position_, info_.duration);
            } else {
                position_ = info_.duration;
                state_ = State::Finished;
                Queue(VideoEventType::FinishedPlaying);
            }
        }
        UpdatePicture(false);
    } else if (HasMedia()) {
        UpdatePicture(false);  // a seek while paused shows the new picture
    }
    // Last, so that listeners find this tick's picture already in the texture.
    Deliver();
}

void VideoPlayer::Deliver() {
    if (pending_.empty()) return;
    std::vector<Pending> batch;
    batch.swap(pending_);  // events raised by listeners wait for the next tick
    for (const Pending& ev : batch) {
        if (!IsAlive()) return;
        // A listener may close or replace the file midway through the batch. Clearing pending_
        // does not reach events already moved into the batch, so the generation test drops the
        // rest of the old file's events here.
        if (ev.generation != generation_ && ev.type != VideoEventType::Closing) continue;
        std::vector<int> ids;
        // Listeners may add or remove entries while they run, which would invalidate iterators, so
        // the loop walks a copy of the ids and looks each one up again. One removed meanwhile is
        // skipped; one added meanwhile first hears the next event.
        for (auto& e : listeners_) ids.push_back(e.id);
        for (int id : ids) {
            auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
            if (it == listeners_.end()) continue;
            if (it->owned && !(it->owner && it->owner->alive && it->owner->ptr)) continue;
            Listener fn = it->fn;  // the listener may remove itself
            Engine::Guard("VideoPlayer listener", this, [&] { fn(this, ev.type, ev.code); });
            // The listener may have destroyed this player, in which case the remaining listeners
            // and events are dropped.
            if (!IsAlive()) return;
        }
        std::erase_if(listeners_, [](const Entry& e) { return e.owned && !(e.owner && e.owner->alive && e.owner->ptr); });
    }
}

}  // namespace eng
