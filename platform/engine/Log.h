// The engine log. Every line goes to stderr (unless muted) and to any open capture, so tests can read
// exactly what a component logged. Developer diagnostics begin with "ddd ".
#pragma once
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void Write(LogLevel level, const std::string& line);

    // Mutes stderr output (captures still receive every line). Tests mute by default.
    static void SetEcho(bool echo);
};

// Collects every log line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;   // any line containing the fragment
    int Count(const std::string& fragment) const;       // lines containing the fragment
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<std::string> lines_;
};

}  // namespace eng
