// Whole-file reads and atomic rewrites of the app's small text files.
//
// - Read takes the whole file; a leading UTF-8 byte-order mark is dropped.
// - Write replaces the content atomically: a temporary file beside it ("<file>.tmp"), flushed, then
//   renamed over it, so a failed write leaves the old content as it was.
#pragma once
#include <string>

namespace eng {

struct TextFile {
    TextFile() = delete;

    enum class ReadStatus {
        Ok,       // read whole
        Missing,  // no file
        Failed,   // there, but not readable: its content is unknown and must not be replaced
    };
    static ReadStatus Read(const std::string& file, std::string& text, std::string* error = nullptr);
    // Replaces the file's content with the text (creating it when missing). False, with the reason and
    // the old file untouched, when any step fails.
    static bool Write(const std::string& file, const std::string& text, std::string* error = nullptr);
};

}  // namespace eng
