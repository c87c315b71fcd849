/*
 * Holds the simulated screen's settings, with each setter in this file checking its input before
 * storing it. A refused value leaves the previous one in place and logs a warning. The static
 * facade looks the service up on each call; without one, reads fall back to the service's starting
 * values and writes are dropped.
 */
#include "platform/device/Screen.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/device/DeviceCommon.h"
#include "platform/engine/Log.h"
#include "platform/engine/Maths.h"

namespace eng {
namespace {
ScreenService* Svc() { return device_detail::CurrentService<ScreenService>("Screen"); }

bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
}  // namespace

ScreenService::ScreenService(Engine&) {}

void ScreenService::SetSize(int width, int height) {
    // Both sides are checked before either is stored, so a refusal never leaves half of a new size
    // behind.
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: size " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused; both sides must be positive");
        return;
    }
    width_ = width;
    height_ = height;
}

void ScreenService::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; isfinite then rules out infinity.
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        Log::Warning("Screen: dpi must be positive; kept " + std::to_string(dpi_));
        return;
    }
    dpi_ = dpi;
}

void ScreenService::SetBrightness(float value) {
    // Tested before clamping, since NaN has no place in a range comparison.
    if (std::isnan(value)) {
        Log::Warning("Screen: brightness is not a number; kept " + std::to_string(brightness_));
        return;
    }
    brightness_ = Mathf::Clamp01(value);
}

void ScreenService::SetSleepTimeout(int value) {
    // The two special values are negative, so they are let through by name: -1 and -2 pass, 0 and
    // -3 are refused, 30 is kept as seconds.
    if (value != SleepTimeout::NeverSleep && value != SleepTimeout::SystemSetting && value <= 0) {
        Log::Warning("Screen: sleep timeout " + std::to_string(value) +
                     " refused; use NeverSleep, SystemSetting or a positive number of seconds");
        return;
    }
    sleepTimeout_ = value;
}

void ScreenService::SetOrientation(ScreenOrientation o) {
    // Refuses Unknown as well as integers cast to the enum that match no enumerator.
    if (!IsPortrait(o) && !IsLandscape(o) && o != ScreenOrientation::AutoRotation) {
        Log::Warning("Screen: orientation " + std::to_string(static_cast<int>(o)) + " refused");
        return;
    }
    orientation_ = o;
    // Swaps only when the shape disagrees: 1920x1080 becomes 1080x1920 for Portrait, and
    // PortraitUpsideDown then leaves it alone. A square screen is never swapped.
    if ((IsPortrait(o) && width_ > height_) || (IsLandscape(o) && height_ > width_)) std::swap(width_, height_);
}

int Screen::width() {
    ScreenService* s = Svc();
    return s ? s->width() : ScreenService::kDefaultWidth;
}
int Screen::height() {
    ScreenService* s = Svc();
    return s ? s->height() : ScreenService::kDefaultHeight;
}
float Screen::dpi() {
    ScreenService* s = Svc();
    return s ? s->dpi() : ScreenService::kDefaultDpi;
}
float Screen::brightness() {
    ScreenService* s = Svc();
    return s ? s->brightness() : ScreenService::kDefaultBrightness;
}
void Screen::SetBrightness(float value) {
    if (ScreenService* s = Svc()) s->SetBrightness(value);
}
int Screen::sleepTimeout() {
    ScreenService* s = Svc();
    return s ? s->sleepTimeout() : SleepTimeout::SystemSetting;
}
void Screen::SetSleepTimeout(int value) {
    if (ScreenService* s = Svc()) s->SetSleepTimeout(value);
}
ScreenOrientation Screen::orientation() {
    ScreenService* s = Svc();
    // Must stay equal to the initial orientation_ in the service, or reads without an engine would
    // differ from a fresh one.
    return s ? s->orientation() : ScreenOrientation::LandscapeLeft;
}
void Screen::SetOrientation(ScreenOrientation o) {
    if (ScreenService* s = Svc()) s->SetOrientation(o);
}

}  // namespace eng
