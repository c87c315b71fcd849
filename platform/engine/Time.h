// Script-side clocks, read from the current engine. Seconds as float (the engine keeps microseconds).
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// Seconds to the engine's integer microseconds, rounded to the nearest.
inline std::int64_t SecondsToMicros(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e6)); }

struct Time {
    static float time();                 // game time (scaled)
    static float deltaTime();            // this frame's game time
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();  // runs while the app is in the background
    static double realtimeSinceStartupAsDouble();
    static float timeSinceLevelLoad();    // game time since the current scene loaded
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

// Culture: number and date forms.
struct Culture {
    std::string name = "en-US";
    char decimalSeparator = '.';
    std::string shortDatePattern = "M/d/yyyy";
    std::string longTimePattern = "h:mm:ss tt";
};

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    // Custom format with the tokens yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, fff, tt; other
    // characters are copied; text in single quotes is literal.
    std::string Format(const std::string& pattern) const;
    // The culture's short date and long time, separated by a space.
    std::string ToString() const;
    // Reads that form back in the current culture (numbers with or without leading zeros, as the
    // culture's own parser does); nullopt when the text does not have the culture's form, e.g. after the
    // culture changed.
    static std::optional<DateTime> Parse(const std::string& text);
    std::int64_t ToUnixSeconds() const;  // as if UTC
    static DateTime FromUnixSeconds(std::int64_t s);
};

// The local date and time. By default the system clock; tests set it, after which it advances with the
// engine's real time.
class Clock {
public:
    static DateTime Now();
    static void SetNow(const DateTime& now);
    static void UseSystemClock();
    static const Culture& culture();
    static void SetCulture(const Culture& c);
    static void Reset();
};

}  // namespace eng
