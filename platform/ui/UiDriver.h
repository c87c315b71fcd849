// Works the screen-space UI as a person would: a finger on the device (InputService touches), which
// the event system reads each frame, and real frames in between. Nothing is called on a widget
// directly; what a tap hits is whatever is on top at that point, and every event a person's finger
// would cause (enter, down, drag, up, click, exit) happens in its frame.
//
// Each gesture steps the current engine itself, frameSeconds per frame:
//   Press: finger down, one frame (the press is handled in it).
//   MoveTo: finger moved, one frame.          Release: finger up, one frame (up, click, end-drag).
//   Tap = Press + Release at one point.        Drag = Press, `steps` moves, Release.
// Screen points are pixels from the bottom-left corner. The finger has its own id (9 unless given),
// apart from the fingers a script holds. A gesture that cannot be done logs one warning saying why.
#pragma once
#include <string>

#include "platform/engine/Maths.h"

namespace eng {

class InputField;
class InputService;
class Object;
class Slider;

class UiDriver {
public:
    explicit UiDriver(double frameSeconds = 1.0 / 64.0, int fingerId = 9);

    double frameSeconds() const { return frame_; }

    // A tap at the point; returns the UI element on top there when the finger went down (or null).
    Object* Tap(const Vector2& screenPoint);
    // A tap at the centre of the object's rect. The returned element is what was hit there (another
    // element on top of it takes the tap, as it would a person's). Null, with a log line, when the
    // object is missing, inactive or not a UI element.
    Object* Click(Object* target);
    Object* Click(const std::string& path);

    void Press(const Vector2& screenPoint);
    void MoveTo(const Vector2& screenPoint);
    void Release();
    bool pressed() const { return down_; }
    // Press at `from`, move in `steps` equal steps (one frame each) to `to`, release there.
    void Drag(const Vector2& from, const Vector2& to, int steps = 5);

    // Moves the slider to the value as a person would: grabs the handle (or, without one, taps the
    // value's place) and drags it there in `steps` frames. True when the slider ended at the value it
    // allows (clamped, rounded for whole numbers) to within float rounding.
    bool MoveSlider(Slider* slider, float value, int steps = 5);
    // Taps the field, types the text (one keystroke a code point), one frame, then the keyboard's
    // done (deselect: end edit), one frame. False, with a log line, when the tap did not focus it.
    bool Type(InputField* field, const std::string& text);

    // Runs frames with nothing touched.
    void Wait(int frames = 1);

    // The living, active object at that name or "A/B/C" path (see Object::Find); null with a log line.
    static Object* FindByPath(const std::string& path);
    // The centre of the object's rect on the screen; false when it is not a live UI element.
    static bool ScreenCenter(const Object* o, Vector2& out);

private:
    InputService& input() const;
    void Frame();

    double frame_;
    int finger_;
    bool down_ = false;
};

}  // namespace eng
