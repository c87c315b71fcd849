/*
 * Answers time queries from the current engine, converts between calendar fields and Unix seconds,
 * and writes and reads dates in the current culture's patterns. One shared ClockState holds the
 * culture and an optional fixed date; once SetNow has set that date, Now adds the engine's real
 * time that has passed since. Format and StrptimeFormat walk the same pattern tokens, so a token
 * added to one must be handled in the other for Parse to read back what ToString writes.
 */
#include "platform/engine/Time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <time.h>

#include "platform/engine/Engine.h"

namespace eng {
namespace {
// Divides in double and narrows last, since a float can't hold a large microsecond count exactly.
float Sec(std::int64_t us) { return static_cast<float>(static_cast<double>(us) / 1e6); }
Engine* E() { return Engine::CurrentOrNull(); }

struct ClockState {
    bool fixed = false;
    std::int64_t baseUnix = 0;   // seconds
    int baseMillis = 0;
    std::int64_t baseReal = 0;   // engine real time at SetNow, µs
    Culture culture;
};
ClockState& State() {
    static ClockState s;
    return s;
}

// Days from civil date (proleptic Gregorian), after H. Hinnant's public-domain algorithm.
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Counts years from March, which puts the leap day at the year's end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives year 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

// Without an engine these getters return 0, except timeScale, which returns 1.
float Time::time() { return E() ? Sec(E()->gameTime()) : 0.f; }
float Time::deltaTime() { return E() ? Sec(E()->gameDelta()) : 0.f; }
float Time::unscaledTime() { return E() ? Sec(E()->unscaledTime()) : 0.f; }
float Time::unscaledDeltaTime() { return E() ? Sec(E()->unscaledDelta()) : 0.f; }
float Time::realtimeSinceStartup() { return E() ? Sec(E()->realTime()) : 0.f; }
double Time::realtimeSinceStartupAsDouble() { return E() ? static_cast<double>(E()->realTime()) / 1e6 : 0.0; }
float Time::timeSinceLevelLoad() { return E() ? Sec(E()->sceneTime()) : 0.f; }
int Time::frameCount() { return E() ? static_cast<int>(E()->frameCount()) : 0; }
float Time::timeScale() { return E() ? E()->timeScale() : 1.f; }
void Time::SetTimeScale(float scale) {
    if (E()) E()->SetTimeScale(scale);
}

// Milliseconds are not counted, so a round trip through FromUnixSeconds loses them.
std::int64_t DateTime::ToUnixSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
           minute * 60 + second;
}

DateTime DateTime::FromUnixSeconds(std::int64_t s) {
    // Rounds down so the remainder stays within 0 to 86399: -1 gives day -1 and remainder 86399,
    // which is 1969-12-31 23:59:59.
    std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    std::int64_t rem = s - days * 86400;
    // Civil from days (same algorithm, inverted).
    std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    DateTime d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March: 0 is March, 9 December, 10 January and 11 February.
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
    d.hour = static_cast<int>(rem / 3600);
    d.minute = static_cast<int>(rem % 3600 / 60);
    d.second = static_cast<int>(rem % 60);
    return d;
}

std::string DateTime::Format(const std::string& p) const {
    std::string out;
    auto num = [&](int v, int width) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", width, v);
        out += buf;
    };
    std::size_t i = 0;
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < p.size() && p[i + n] == c) ++n;
        return n;
    };
    while (i < p.size()) {
        char c = p[i];
        if (c == '\'') {
            std::size_t end = p.find('\'', i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            if (end == std::string::npos) end = p.size();
            out += p.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        std::size_t n = run(c);
        switch (c) {
            case 'y': n >= 4 ? num(year, 4) : num(year % 100, 2); break;
            case 'M': num(month, n >= 2 ? 2 : 1); break;
            case 'd': num(day, n >= 2 ? 2 : 1); break;
            case 'H': num(hour, n >= 2 ? 2 : 1); break;
            // Hours 0 and 12 are both written as 12, and 13 as 1.
            case 'h': num(hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1); break;
            case 'm': num(minute, n >= 2 ? 2 : 1); break;
            case 's': num(second, n >= 2 ? 2 : 1); break;
            case 'f': {
                int v = millisecond;
                int digits = static_cast<int>(n > 3 ? 3 : n);
                // Cuts rather than rounds: 987 ms gives 9 for f, 98 for ff and 987 for fff.
                for (int k = digits; k < 3; ++k) v /= 10;
                num(v, digits);
                break;
            }
            case 't': out += n >= 2 ? (hour < 12 ? "AM" : "PM") : (hour < 12 ? "A" : "P"); break;
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

namespace {
// The culture's pattern as a strptime format; nullopt for a token strptime cannot read back.
std::optional<std::string> StrptimeFormat(const std::string& p) {
    std::string out;
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'') {
            std::size_t end = p.find('\'', i + 1);
            if (end == std::string::npos) end = p.size();
            // A percent sign starts a strptime field, so a literal one is doubled.
            for (char l : p.substr(i + 1, end - i - 1)) out += l == '%' ? std::string("%%") : std::string(1, l);
            i = end + 1;
            continue;
        }
        std::size_t n = 0;
        while (i + n < p.size() && p[i + n] == c) ++n;
        switch (c) {
            case 'y': out += n >= 4 ? "%Y" : "%y"; break;
            case 'M': out += "%m"; break;
            case 'd': out += "%d"; break;
            case 'H': out += "%H"; break;
            case 'h': out += "%I"; break;
            case 'm': out += "%M"; break;
            case 's': out += "%S"; break;
            // %p needs the whole AM or PM, so a lone t can't be read back.
            case 't': if (n < 2) return std::nullopt; out += "%p"; break;
            case 'f': return std::nullopt;
            case '%': out.append(2 * n, '%'); break;
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}
}  // namespace

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    const Culture& c = Clock::culture();
    // With the default culture this is %m/%d/%Y %I:%M:%S %p.
    const auto format = StrptimeFormat(c.shortDatePattern + " " + c.longTimePattern);
    if (!format || text.empty()) return std::nullopt;
    std::tm tm{};
    const char* end = ::strptime(text.c_str(), format->c_str(), &tm);
    // strptime returns where it stopped reading; text left over there means the form doesn't
    // match.
    if (!end || *end != '\0') return std::nullopt;
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    // strptime checks each field's range, not the day against the month ("2/30").
    if (FromUnixSeconds(d.ToUnixSeconds()).day != d.day) return std::nullopt;
    return d;
}

std::string DateTime::ToString() const {
    const Culture& c = Clock::culture();
    return Format(c.shortDatePattern) + " " + Format(c.longTimePattern);
}

DateTime Clock::Now() {
    ClockState& s = State();
    if (s.fixed) {
        // With no engine the elapsed time is 0 and the clock stands still.
        std::int64_t real = E() ? E()->realTime() : s.baseReal;
        // Starting at 900 ms, 250000 µs later gives 1150: one second is carried and 150 ms remain.
        std::int64_t ms = s.baseMillis + (real - s.baseReal) / 1000;
        DateTime d = DateTime::FromUnixSeconds(s.baseUnix + ms / 1000);
        d.millisecond = static_cast<int>(ms % 1000);
        return d;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return d;
}

void Clock::SetNow(const DateTime& now) {
    ClockState& s = State();
    s.fixed = true;
    s.baseUnix = now.ToUnixSeconds();
    s.baseMillis = now.millisecond;
    s.baseReal = E() ? E()->realTime() : 0;
}

void Clock::UseSystemClock() { State().fixed = false; }
// Returns the live state, so a later SetCulture or Reset changes what a held reference shows.
const Culture& Clock::culture() { return State().culture; }
void Clock::SetCulture(const Culture& c) { State().culture = c; }
// Goes back to the system clock and to the default culture; UseSystemClock keeps the culture.
void Clock::Reset() {
    State() = ClockState{};
}

}  // namespace eng
