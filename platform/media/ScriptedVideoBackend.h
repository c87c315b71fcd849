// A video backend that plays clips described by the test (or a demo run) instead of decoding files.
//
// Clips are registered by absolute path; scripting one makes players use this backend (see
// VideoBackend.h). Opening a path without a clip is accepted and then fails with LoadFailed, as a
// missing file does with the FFmpeg backend. The picture of frame n is a solid colour
// that encodes n (red = n % 256, green = n / 256 % 256), so a test can tell which frame is shown.
#pragma once
#include <string>

#include "platform/media/VideoBackend.h"

namespace eng {

struct ScriptedClip {
    double duration = 10;
    int width = 64;
    int height = 36;
    double frameRate = 30;
    double keyFrameInterval = 2;  // seconds between key frames (fast seeks land on them)
    int openTicks = 1;            // player ticks until the open finishes (at least 1)
    bool failsToOpen = false;     // the open is accepted, then reports the error
    VideoErrorCode openError = VideoErrorCode::LoadFailed;
    double errorAt = -1;          // media time from which decoding fails; < 0: never
    bool refuseOpen = false;      // OpenMedia itself returns false
};

class ScriptedVideoBackend : public VideoBackend {
public:
    static void AddClip(const std::string& path, const ScriptedClip& clip);
    static void RemoveClip(const std::string& path);
    static void ClearClips();
    // How many times a backend opened the path (accepted or not).
    static int openCount(const std::string& path);
    // Whether a clip has been scripted since the last reset (ClearClips or the statics reset).
    static bool InUse();
    static VideoBackendFactory Factory();

    bool Open(const std::string& path) override;
    OpenStatus PollOpen(VideoInfo& info, VideoErrorCode& error) override;
    FrameResult DecodeFrame(double seconds, Image& out, bool redraw, VideoErrorCode& error) override;
    double KeyFrameAtOrBefore(double seconds) override;
    void Close() override;

private:
    bool known_ = false;
    ScriptedClip clip_;
    int ticks_ = 0;
    long long shown_ = -1;  // the frame last written
};

}  // namespace eng
