// The phone's screen: size, density, brightness, sleep timeout, orientation and the frame-rate target.
// Nothing here touches a real display; the runner and tests set the size through ScreenService, and
// scripts read and change the rest through the static facade Screen.
#pragma once
#include "platform/engine/Engine.h"

namespace eng {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Special values of Screen::sleepTimeout (other values are seconds).
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class ScreenService : public EngineService {
public:
    // A landscape phone screen.
    static constexpr int kDefaultWidth = 1920, kDefaultHeight = 1080;
    static constexpr float kDefaultDpi = 440.f;
    static constexpr float kDefaultBrightness = 0.5f;

    explicit ScreenService(Engine& engine);

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels; both must be positive (refused with a log line otherwise).
    void SetSize(int width, int height);
    float dpi() const { return dpi_; }
    void SetDpi(float dpi);  // must be positive

    // 0..1; values outside are clamped, a non-number is refused.
    float brightness() const { return brightness_; }
    void SetBrightness(float value);

    // SleepTimeout::NeverSleep, SleepTimeout::SystemSetting (the default) or a positive number of
    // seconds; anything else is refused with a log line.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int value);

    // LandscapeLeft by default. Choosing a portrait (landscape) orientation turns a wider (taller)
    // screen at once, so width and height always match the orientation; AutoRotation keeps the shape.
    // Unknown is refused.
    ScreenOrientation orientation() const { return orientation_; }
    void SetOrientation(ScreenOrientation o);

    // Frames per second the app asks for; -1 (the default) is the platform's own rate.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps <= 0 ? -1 : fps; }

private:
    int width_ = kDefaultWidth, height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
    float brightness_ = kDefaultBrightness;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    int targetFrameRate_ = -1;
};

// Script-side screen of the current engine. With no engine reads give the defaults above (logged
// once) and changes are dropped.
struct Screen {
    static int width();
    static int height();
    static float dpi();
    static float brightness();
    static void SetBrightness(float value);
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
};

}  // namespace eng
