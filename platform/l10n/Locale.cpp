/*
 * Builds a locale's text form, derives the language name by cutting its last word, and compares
 * codes without regard to case or separator.
 */
#include "platform/l10n/Locale.h"

#include <cctype>

namespace eng {

std::string Locale::ToString() const {
    if (empty()) return {};
    if (name.empty()) return "(" + code + ")";
    return name + " (" + code + ")";
}

// With no display name the text form is "(en)", which has no blank and comes back whole.
std::string Locale::LanguageName() const { return WithoutLastWord(ToString()); }

bool Locale::operator==(const Locale& o) const { return SameLocaleCode(code, o.code); }

std::string WithoutLastWord(const std::string& text) {
    std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) return text;
    std::size_t blank = text.rfind(' ', end);
    if (blank == std::string::npos) return text;
    // Steps over a run of blanks, so "a  b" gives "a"; with nothing but blanks before the last
    // word the result is empty.
    std::size_t keep = text.find_last_not_of(' ', blank);
    return keep == std::string::npos ? std::string() : text.substr(0, keep + 1);
}

bool SameLocaleCode(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto norm = [](char c) {
            if (c == '_') return '-';
            // tolower takes values in the unsigned char range, so a negative char must be
            // converted first.
            return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        };
        if (norm(a[i]) != norm(b[i])) return false;
    }
    return true;
}

}  // namespace eng
