/*
 * Hands each log line to the open captures and then, unless muted, to stderr with a level tag. A
 * capture joins the shared static list when constructed and leaves it when destroyed, so Write
 * reaches captures that are alive at that moment.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {
// A function-local static is built on first use, so logging during another file's static
// initialisation works.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
bool& Echo() {
    static bool e = true;
    return e;
}
}  // namespace

void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Warning(const std::string& line) { Write(LogLevel::Warning, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }
void Log::SetEcho(bool echo) { Echo() = echo; }

void Log::Write(LogLevel level, const std::string& line) {
    for (LogCapture* c : Captures()) c->lines_.push_back(line);
    if (Echo()) {
        const char* tag = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "";
        std::fprintf(stderr, "%s%s\n", tag, line.c_str());
    }
}

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }
int LogCapture::Count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

}  // namespace eng
