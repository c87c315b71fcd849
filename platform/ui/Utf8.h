// Small UTF-8 helpers for text widgets: splitting into code points and counting them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng::utf8 {

struct CodePoint {
    char32_t value = 0;   // U+FFFD for a malformed sequence
    std::string bytes;    // the bytes as they stood (one byte for a malformed sequence)
};

// The code points of the text in order. Malformed bytes come out one at a time as U+FFFD.
std::vector<CodePoint> Split(const std::string& text);
// Number of code points.
std::size_t Length(const std::string& text);
// East Asian wide characters (CJK ideographs, kana, hangul, full-width forms and punctuation).
bool IsWide(char32_t c);

}  // namespace eng::utf8
