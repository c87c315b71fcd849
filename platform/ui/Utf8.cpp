#include "platform/ui/Utf8.h"

namespace eng::utf8 {

std::vector<CodePoint> Split(const std::string& text) {
    std::vector<CodePoint> out;
    std::size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c >> 6) != 0x2) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back({0xFFFD, text.substr(i, 1)});
            ++i;
            continue;
        }
        out.push_back({cp, text.substr(i, len)});
        i += len;
    }
    return out;
}

std::size_t Length(const std::string& text) { return Split(text).size(); }

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||   // hangul jamo
           (c >= 0x2E80 && c <= 0x303F) ||   // CJK radicals, symbols and punctuation
           (c >= 0x3040 && c <= 0x33FF) ||   // kana, bopomofo, CJK compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||   // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // CJK unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||   // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);   // CJK extensions B and later
}

}  // namespace eng::utf8
