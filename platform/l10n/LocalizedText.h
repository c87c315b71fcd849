// Long localised texts kept as text assets, one per language:
//   <resources>/Localizations/<folder>/<language name>(.txt|.json|.bytes)
// where the language name is the locale's text form without its last word ("English (en)" ->
// "English"; see Locale::LanguageName), e.g. "Localizations/InstructionTxts/English".
#pragma once
#include <optional>
#include <string>

namespace eng {

class LocalizedText {
public:
    // The text of "Localizations/<folder>/<language>" through Resources::LoadText; empty (with a log
    // line) when there is none or the folder or language is not a safe path part.
    static std::optional<std::string> Load(const std::string& folder, const std::string& language);

    // The asset of the selected locale's language name, or else the asset of `fallbackLanguage`
    // (logged); empty when neither exists.
    static std::optional<std::string> LoadForSelectedLocale(const std::string& folder,
                                                            const std::string& fallbackLanguage = "English");
};

}  // namespace eng
