/*
 * Plays made-up clips from one process-wide table keyed by path. Open copies the clip into the
 * backend, so later changes to the table do not reach a file already open. PollOpen then counts
 * calls until the scripted outcome is due, and DecodeFrame turns a media time into a frame number
 * and paints it as a colour.
 */
#include "platform/media/ScriptedVideoBackend.h"

#include <cmath>
#include <map>

#include "platform/engine/Statics.h"
#include "platform/render/Image.h"

namespace eng {
namespace {

struct Table {
    std::map<std::string, ScriptedClip> clips;
    std::map<std::string, int> opens;
    bool used = false;
};
Table& Clips() {
    static Table t;
    return t;
}
const bool kReset = Statics::Register([] { Clips() = {}; });

}  // namespace

void ScriptedVideoBackend::AddClip(const std::string& path, const ScriptedClip& clip) {
    Clips().clips[path] = clip;
    Clips().used = true;
}
// Leaves `used` set: players go on choosing this backend even when the last clip is gone, until
// the whole table is reset.
void ScriptedVideoBackend::RemoveClip(const std::string& path) { Clips().clips.erase(path); }
void ScriptedVideoBackend::ClearClips() { Clips() = {}; }

bool ScriptedVideoBackend::InUse() { return Clips().used; }

VideoBackendFactory ScriptedVideoBackend::Factory() {
    return [] { return std::make_unique<ScriptedVideoBackend>(); };
}

int ScriptedVideoBackend::openCount(const std::string& path) {
    auto it = Clips().opens.find(path);
    return it == Clips().opens.end() ? 0 : it->second;
}

bool ScriptedVideoBackend::Open(const std::string& path) {
    // Counted before the lookup, so unknown and refused paths count too.
    ++Clips().opens[path];
    auto it = Clips().clips.find(path);
    known_ = it != Clips().clips.end();
    // An unknown path gets the default clip, whose openTicks of 1 makes the first PollOpen report
    // the failure.
    clip_ = known_ ? it->second : ScriptedClip{};
    ticks_ = 0;
    shown_ = -1;
    return !(known_ && clip_.refuseOpen);
}

VideoBackend::OpenStatus ScriptedVideoBackend::PollOpen(VideoInfo& info, VideoErrorCode& error) {
    // The count goes up before the test: with openTicks 3 two calls are pending and the third
    // gives the result, while 0 acts like 1.
    if (++ticks_ < clip_.openTicks) return OpenStatus::Pending;
    if (!known_ || clip_.failsToOpen) {
        error = known_ ? clip_.openError : VideoErrorCode::LoadFailed;
        return OpenStatus::Failed;
    }
    info.duration = clip_.duration;
    info.width = clip_.width;
    info.height = clip_.height;
    info.frameRate = clip_.frameRate;
    return OpenStatus::Ready;
}

VideoBackend::FrameResult ScriptedVideoBackend::DecodeFrame(double seconds, Image& out, bool redraw,
                                                             VideoErrorCode& error) {
    if (clip_.errorAt >= 0 && seconds >= clip_.errorAt) {
        error = VideoErrorCode::DecodeFailed;
        return FrameResult::Failed;
    }
    // At 30 frames per second, 10.5 s is frame 315, painted red 59, green 1. A frame rate of zero
    // or less counts as 30.
    long long n = static_cast<long long>(std::floor(seconds * (clip_.frameRate > 0 ? clip_.frameRate : 30.0)));
    if (n == shown_ && !redraw) return FrameResult::Unchanged;
    out.Fill(Color32{static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256 % 256), 0, 255});
    shown_ = n;
    return FrameResult::Updated;
}

double ScriptedVideoBackend::KeyFrameAtOrBefore(double seconds) {
    if (clip_.keyFrameInterval <= 0) return seconds;
    // With an interval of 2, a seek to 5.3 s lands on 4 s.
    return std::floor(seconds / clip_.keyFrameInterval) * clip_.keyFrameInterval;
}

void ScriptedVideoBackend::Close() { known_ = false; }

}  // namespace eng
