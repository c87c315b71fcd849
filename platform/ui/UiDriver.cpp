/*
 * Drives the UI through simulated touches. Press, MoveTo and Release each change the finger's
 * state and then step one frame, with down_ recording whether the finger is on the screen. Tap and
 * Drag are built from these three, and Click, MoveSlider and Type from those in turn. Since
 * handlers run during the frames and may destroy objects, whatever is needed after a gesture is
 * held in a Ref and tested again.
 */
#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Input.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Utf8.h"

namespace eng {

namespace {
std::string Point(const Vector2& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
}  // namespace

// A zero, negative or NaN frame time fails the test and becomes 1/64 of a second.
UiDriver::UiDriver(double frameSeconds, int fingerId)
    : frame_(frameSeconds > 0 ? frameSeconds : 1.0 / 64.0), finger_(fingerId) {}

InputService& UiDriver::input() const { return Engine::Current().Service<InputService>(); }

void UiDriver::Frame() { Engine::Current().Step(frame_); }

void UiDriver::Wait(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

void UiDriver::Press(const Vector2& p) {
    // A finger that is still down is lifted first, which costs an extra frame.
    if (down_) Release();
    // The event system makes sure it runs before the finger lands (it is made with the first canvas).
    EventSystem::current();
    input().BeginTouch(finger_, p);
    down_ = true;
    Frame();
}

void UiDriver::MoveTo(const Vector2& p) {
    if (!down_) {
        Log::Warning("UiDriver: MoveTo " + Point(p) + " with no finger down");
        return;
    }
    input().MoveTouch(finger_, p);
    Frame();
}

void UiDriver::Release() {
    if (!down_) {
        Log::Warning("UiDriver: Release with no finger down");
        return;
    }
    input().EndTouch(finger_);
    down_ = false;
    Frame();
}

Object* UiDriver::Tap(const Vector2& p) {
    EventSystem* es = EventSystem::current();
    // The layout is brought up to date and the hit is taken before the press, because handlers run
    // by the tap may move, hide or destroy what was there.
    if (UiLayout* layout = UiLayout::current()) layout->Rebuild();
    Object* top = es ? es->RaycastTop(p) : nullptr;
    Ref<Object> hit(top);
    Press(p);
    Release();
    return hit.get();
}

void UiDriver::Drag(const Vector2& from, const Vector2& to, int steps) {
    Press(from);
    // From x = 0 to x = 10 in 5 steps the finger visits 2, 4, 6, 8 and 10. With steps at 0 or
    // below the loop does not run, so the finger is released where it was pressed.
    for (int i = 1; i <= steps; ++i) MoveTo(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
    Release();
}

bool UiDriver::ScreenCenter(const Object* o, Vector2& out) {
    if (!o || !o->IsAlive() || !o->activeInHierarchy() || !o->rectTransform()) return false;
    // Rects may be stale since the last frame, so the layout runs before the centre is read.
    if (UiLayout* layout = UiLayout::current()) layout->Rebuild();
    out = o->rectTransform()->WorldRect().center();
    return true;
}

Object* UiDriver::Click(Object* target) {
    Vector2 p;
    if (!ScreenCenter(target, p)) {
        Log::Warning(std::string("UiDriver: can't click ") + (target ? target->ToString() : "nothing") +
                     ": it is not a live, active UI element");
        return nullptr;
    }
    return Tap(p);
}

Object* UiDriver::Click(const std::string& path) {
    Object* o = FindByPath(path);
    // FindByPath has already logged a missing object.
    return o ? Click(o) : nullptr;
}

Object* UiDriver::FindByPath(const std::string& path) {
    Object* o = Object::Find(path);
    if (!o) Log::Warning("UiDriver: no active object at \"" + path + "\"");
    return o;
}

bool UiDriver::MoveSlider(Slider* slider, float value, int steps) {
    if (!slider || !slider->isActiveAndEnabled()) {
        Log::Warning("UiDriver: can't move a slider that is missing or not live");
        return false;
    }
    Ref<Slider> s(slider);
    // The limits are sorted for clamping, but range below keeps its sign, so a reversed slider
    // still works out: min 10, max 0 and a wanted 4 give (4 - 10) / -10 = 0.6.
    float lo = std::min(slider->minValue(), slider->maxValue()), hi = std::max(slider->minValue(), slider->maxValue());
    float want = Mathf::Clamp(value, lo, hi);
    if (slider->wholeNumbers()) want = Mathf::Round(want);
    float range = slider->maxValue() - slider->minValue();
    float n = range == 0.f ? 0.f : (want - slider->minValue()) / range;
    Vector2 target;
    if (!slider->ScreenPointOf(n, target)) {
        Log::Warning("UiDriver: slider " + slider->name() + " has no area to drag along");
        return false;
    }
    Vector2 grab;
    RectTransform* handle = slider->handleRect();
    // A missing or inactive handle makes this false, and the value's place is tapped instead.
    if (ScreenCenter(handle ? handle->gameObject() : nullptr, grab)) {
        // Held off-centre, the handle keeps that offset from the pointer as it moves.
        Vector2 offset = grab - Vector2(handle->position());
        // With the handle's position at x = 100 and its centre at 104, the offset is 4, so for a
        // target at 200 the finger must end at 204.
        Drag(grab, target + offset, steps);
    } else {
        Tap(target);
    }
    if (!s) return false;
    // The tolerance grows with the range, 0.01 for a range of 100, and the floor keeps it above
    // zero for an empty range.
    float tolerance = std::max(1e-4f * std::fabs(range), 1e-6f);
    bool ok = std::fabs(s->value() - want) <= tolerance;
    if (!ok)
        Log::Warning("UiDriver: slider " + s->name() + " is at " + std::to_string(s->value()) + ", not " +
                     std::to_string(want));
    return ok;
}

bool UiDriver::Type(InputField* field, const std::string& text) {
    if (!field) {
        Log::Warning("UiDriver: can't type into a missing input field");
        return false;
    }
    Ref<InputField> f(field);
    Click(field->gameObject());
    EventSystem* es = EventSystem::current();
    // The tap may have landed on an element covering the field, so focus is confirmed before any
    // text is sent.
    if (!f || !es || es->currentSelectedGameObject() != f->gameObject() || !f->isFocused()) {
        Log::Warning("UiDriver: tapping " + (f ? f->gameObject()->ToString() : std::string("the field")) +
                     " did not focus it; nothing typed");
        return false;
    }
    for (const utf8::CodePoint& cp : utf8::Split(text)) es->SendTextInput(cp.bytes);
    Frame();
    // The keyboard's done. A return key may already have ended the edit.
    if (f && es->currentSelectedGameObject() == f->gameObject()) es->SetSelectedGameObject(nullptr);
    Frame();
    // True means the field had focus and the text was sent; what the field made of it is not
    // checked.
    return true;
}

}  // namespace eng
