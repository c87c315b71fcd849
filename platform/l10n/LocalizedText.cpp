/*
 * Finds a language's text asset and falls back to another language when the selected one has none.
 * LoadForSelectedLocale turns the locale into a language name and leaves path checks and loading
 * to Load.
 */
#include "platform/l10n/LocalizedText.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/l10n/LocalizationSettings.h"

namespace eng {

std::optional<std::string> LocalizedText::Load(const std::string& folder, const std::string& language) {
    std::string path = "Localizations/" + folder + "/" + language;
    // The folder may be nested ("A/B"), the language is one file name.
    if (folder.empty() || language.empty() || language.find('/') != std::string::npos ||
        !Resources::IsSafeRelativePath(path)) {
        Log::Error("l10n: text asset path \"" + path + "\" refused");
        return std::nullopt;
    }
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) Log::Warning("l10n: no text asset \"" + path + "\"");
    return text;
}

std::optional<std::string> LocalizedText::LoadForSelectedLocale(const std::string& folder,
                                                                const std::string& fallbackLanguage) {
    // Empty when no locale is selected; the fallback is then loaded directly.
    std::string language = LocalizationSettings::SelectedLocale().LanguageName();
    // When both names are equal, as with "English (en)" and the default fallback, the asset is
    // tried once, not twice.
    if (!language.empty() && language != fallbackLanguage) {
        if (std::optional<std::string> text = Load(folder, language)) return text;
        Log::Info("l10n: using the " + fallbackLanguage + " text of \"Localizations/" + folder + "\" for " +
                  language);
    }
    return Load(folder, fallbackLanguage);
}

}  // namespace eng
