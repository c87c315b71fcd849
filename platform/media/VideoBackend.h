// What a video player needs from a decoder: open a file, report its size and length, and give the
// picture at a media time. The player keeps the clock and the play state itself, so every backend
// (scripted for tests, FFmpeg for the phone's files) only demuxes and decodes.
//
// Which backend a player makes, at each open (first that applies):
//   1. the factory given to VideoPlayer::SetBackendFactory (tests, or a runner that wants its own);
//   2. the scripted backend once a clip has been scripted (ScriptedVideoBackend::AddClip), so a test
//      that scripts clips plays them;
//   3. the configuration key "videoBackend": "scripted" (a demo run without media files);
//   4. FFmpeg (FfmpegVideoBackend): what the program uses.
// The app's statics reset (each test world) returns to this order.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Image;

// Why a player reported an error.
//   LoadFailed: the file is missing, unreadable, empty, not media, or cut before its header ends.
//   NoVideoStream: a media file without a picture (sound only).
//   UnsupportedFormat: a container outside the allowed list (playlists, image sequences, scripts...)
//                      or a codec with no decoder.
//   DecodeFailed: the stream breaks while decoding.
enum class VideoErrorCode { None, LoadFailed, DecodeFailed, NoVideoStream, UnsupportedFormat };

// "None", "LoadFailed", "DecodeFailed", "NoVideoStream", "UnsupportedFormat".
const char* VideoErrorCodeName(VideoErrorCode code);

struct VideoInfo {
    double duration = 0;  // seconds; 0 when the container does not say
    int width = 0;        // pixels as shown (display rotation applied); 0 for media without a picture
    int height = 0;
    double frameRate = 30;
};

class VideoBackend {
public:
    enum class OpenStatus { Pending, Ready, Failed };
    enum class FrameResult { Failed, Unchanged, Updated };

    virtual ~VideoBackend() = default;
    // Starts opening an absolute path. False when it is refused at once; the rest (a missing file
    // included) is reported by PollOpen from the player's ticks, never inside this call.
    virtual bool Open(const std::string& path) = 0;
    // Asked once per tick while the open is under way.
    virtual OpenStatus PollOpen(VideoInfo& info, VideoErrorCode& error) = 0;
    // Puts the picture shown at `seconds` (the last frame whose time is at or before it) into `out`,
    // already sized to the video. Unchanged, with `out` untouched, when that frame is the one last
    // written and `redraw` is false. Failed, with the code, when the stream cannot be decoded there.
    virtual FrameResult DecodeFrame(double seconds, Image& out, bool redraw, VideoErrorCode& error) = 0;
    // Where a fast seek to `seconds` lands: the key frame at or before it.
    virtual double KeyFrameAtOrBefore(double seconds) = 0;
    virtual void Close() = 0;
};

using VideoBackendFactory = std::function<std::unique_ptr<VideoBackend>()>;

}  // namespace eng
