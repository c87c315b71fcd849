// Media fixtures made by the tests themselves with FFmpeg's encoders (no media is kept in the tree).
//
// A clip's coded picture (top-down) carries:
//   - rows 0..15: black, with a white 16 x 16 marker at the top-left corner (shows where a display
//     rotation turned the picture);
//   - rows 16..31: the frame number in binary, bit i (lowest first) a 16 x 16 block at x = 16 i,
//     white for 1, black for 0 (as many bits as the width holds, at most 16);
//   - below: flat grey, or a moving texture (`detail`) for a bit rate like a camera's.
// ReadFrameNumber and MarkerCorner read them back from a decoded picture.
//
// A split clip (`halves`) is instead two flat colours, one in each half (left | right, or top over
// bottom), with no pattern rows: what a stereo frame's two eye pictures look like at their simplest.
#pragma once
#include <cstdint>
#include <string>

namespace eng {
class Image;
}

namespace qmtest {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

enum class Halves { None, LeftRight, TopBottom };

struct ClipSpec {
    int width = 160;
    int height = 96;
    int fps = 30;
    int frames = 30;
    int keyInterval = 10;        // a key frame every this many frames, and no others
    std::string codec = "mpeg4"; // an FFmpeg encoder: "mpeg4", "mpeg2video", "libx264"
    std::string container;       // an FFmpeg muxer ("mp4", "matroska", "avi", "mpegts"); empty: by the name
    int rotation = 0;            // clockwise turn for display (the stream's display matrix; mp4/mov)
    bool video = true;           // false: a sound-only file
    bool audio = false;          // a sound track (an AAC tone)
    bool detail = false;         // a moving texture below the pattern rows
    Halves halves = Halves::None;  // split clip: `first` left (or top), `second` right (or bottom)
    Rgb first{255, 0, 0};
    Rgb second{0, 0, 255};
};

// Writes the clip; "" when it is done, else what failed.
std::string MakeClip(const std::string& path, const ClipSpec& spec);

// The frame number in a decoded picture (bottom row first, as images are) of an unturned clip; -1
// when the pattern is not there.
int ReadFrameNumber(const eng::Image& picture);
// Where the marker shows: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; -1 nowhere.
int MarkerCorner(const eng::Image& picture);

// The first `fraction` of a file's bytes, as a download cut short leaves it.
bool CopyTruncated(const std::string& from, const std::string& to, double fraction);
// Writes bytes as they are (an empty file, text renamed ".mp4", a playlist).
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace qmtest
