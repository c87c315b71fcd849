// When work that one step of a frame hands to a later step comes due.
//
// One rule for timers and routines alike: what is issued in frame N (a timer armed, a routine's wait
// begun) is due from frame N+1 on, whichever step of frame N issued it; between frames, frame N is the
// last frame run. So a delay of 0 and a one-frame wait both mean "the next frame", and the order of the
// steps within a frame never decides whether something runs in this frame or the next.
// The end-of-frame wait exists to run later in the same frame: it is due at frame N's end-of-frame step,
// unless that step issued it; then the rule above applies (frame N+1's end of frame).
#pragma once
#include <cstdint>

namespace eng {

struct Issued {
    std::int64_t frame = 0;     // the frame that issued it
    bool atEndOfFrame = false;  // issued during that frame's end-of-frame step

    bool DueFrom(std::int64_t now) const { return now > frame; }
    bool DueAtEndOfFrame(std::int64_t now) const { return !atEndOfFrame || DueFrom(now); }
};

}  // namespace eng
