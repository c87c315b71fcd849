// A language the app can show.
//
// The list of locales lives in <resources>/Localizations/Locales.json, a JSON array in display order:
//   [ {"name": "English", "code": "en"}, {"name": "Chinese (Simplified)", "code": "zh-CN"} ]
// The code identifies the locale and names its string-table files (see StringTable.h).
#pragma once
#include <string>

namespace eng {

struct Locale {
    std::string name;  // display name, e.g. "Chinese (Simplified)"
    std::string code;  // identifier, e.g. "zh-CN"

    Locale() = default;
    Locale(std::string name_, std::string code_) : name(std::move(name_)), code(std::move(code_)) {}

    // No locale (no code).
    bool empty() const { return code.empty(); }
    // The text form "Name (code)": "Chinese (Simplified) (zh-CN)", "English (en)". Empty for no locale.
    std::string ToString() const;
    // The identifier (the code).
    const std::string& Identifier() const { return code; }
    // The text form without its last word and the blank before it: "English (en)" -> "English".
    // Text assets per language and per-language JSON members are named by it.
    std::string LanguageName() const;

    // Locales are the same when their identifiers are (see SameLocaleCode).
    bool operator==(const Locale& o) const;
};

// The text without its last space-separated word and the blank before it ("a b c" -> "a b"; a text
// without a blank is returned whole).
std::string WithoutLastWord(const std::string& text);

// Whether two locale codes name the same locale: case-insensitive, '_' and '-' alike ("zh_cn" = "zh-CN").
bool SameLocaleCode(const std::string& a, const std::string& b);

}  // namespace eng
