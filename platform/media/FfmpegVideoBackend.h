// The video backend for real files: FFmpeg (libavformat, libavcodec, libswscale), decoding on the
// calling thread so a run is reproducible frame for frame.
//
// - Open checks only the path (absolute, no NUL); the file is probed, opened and its first frame
//   decoded at the first PollOpen, so a missing file is accepted and then fails with LoadFailed.
// - Files are read through FFmpeg's "file" protocol only, and only these containers are opened (the
//   demuxer FFmpeg's probe picks, checked before the demuxer reads anything): MP4/MOV/M4V/3GP,
//   Matroska/WebM, AVI, MPEG-TS, FLV, MPEG-PS, ASF/WMV. Anything else (image sequences, playlists,
//   concat scripts, text) fails with UnsupportedFormat; a file no demuxer recognises, with LoadFailed.
// - Only the best video stream is decoded; sound is skipped (nothing plays it headless).
// - Times are seconds from the first frame. The picture at a time is the last frame whose timestamp
//   is at or before it: playing decodes forward, a jump backwards or far ahead seeks to the key frame
//   at or before the target and decodes forward from there. MPEG-PS gives frame times only now and
//   then, so its seeks land near the frame rather than on it.
// - The display rotation (the stream's display matrix, or its "rotate" tag) is applied: at 90 and
//   270 degrees the reported width and height are swapped and the picture is turned.
// - Frames are converted to RGBA8 (bottom row first, as images are) with swscale.
#pragma once
#include <memory>
#include <string>

#include "platform/media/VideoBackend.h"

namespace eng {

class FfmpegVideoBackend : public VideoBackend {
public:
    FfmpegVideoBackend();
    ~FfmpegVideoBackend() override;

    static VideoBackendFactory Factory();
    // Whether a demuxer name, as FFmpeg reports it ("mov,mp4,m4a,3gp,3g2,mj2"), is allowed.
    static bool IsAllowedFormat(const std::string& demuxerName);

    bool Open(const std::string& path) override;
    OpenStatus PollOpen(VideoInfo& info, VideoErrorCode& error) override;
    FrameResult DecodeFrame(double seconds, Image& out, bool redraw, VideoErrorCode& error) override;
    double KeyFrameAtOrBefore(double seconds) override;
    void Close() override;

    // The clockwise turn the picture gets, in degrees (0, 90, 180, 270); 0 before the open is done.
    int rotation() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
