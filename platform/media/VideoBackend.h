// What a video player needs from a decoder: open a file, report its size and length, and give the
// picture at a media time. The player keeps the clock and the play state itself, so every backend
// (scripted for tests, FFmpeg for the phone's files) only demuxes and decodes.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Image;

// Why a player reported an error.
enum class VideoErrorCode { None, LoadFailed, DecodeFailed };

// "None", "LoadFailed", "DecodeFailed".
const char* VideoErrorCodeName(VideoErrorCode code);

struct VideoInfo {
    double duration = 0;  // seconds; 0 when the container does not say
    int width = 0;        // pixels; 0 for media without a picture
    int height = 0;
    double frameRate = 30;
};

class VideoBackend {
public:
    enum class OpenStatus { Pending, Ready, Failed };

    virtual ~VideoBackend() = default;
    // Starts opening an absolute path. False when it is refused at once; the rest is reported by
    // PollOpen from the player's ticks.
    virtual bool Open(const std::string& path) = 0;
    // Asked once per tick while the open is under way.
    virtual OpenStatus PollOpen(VideoInfo& info, VideoErrorCode& error) = 0;
    // Writes the picture at `seconds` into `out` (already sized to the video). False, with the code,
    // when the stream cannot be decoded there.
    virtual bool DecodeFrame(double seconds, Image& out, VideoErrorCode& error) = 0;
    // Where a fast seek to `seconds` lands: the key frame at or before it.
    virtual double KeyFrameAtOrBefore(double seconds) = 0;
    virtual void Close() = 0;
};

using VideoBackendFactory = std::function<std::unique_ptr<VideoBackend>()>;

}  // namespace eng
