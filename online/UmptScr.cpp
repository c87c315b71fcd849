/*
 * Picks the update prompt's text for the selected language out of a JSON string, giving an empty
 * string and a warning when it cannot.
 */
#include "online/UmptScr.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/l10n/LocalizationSettings.h"

namespace qm {

std::string UmptScr::GetStr() const {
    const std::string language = eng::LocalizationSettings::SelectedLocale().LanguageName();
    // Parsed anew on each call; malformed text gives a discarded value instead of an exception.
    const nlohmann::json texts = nlohmann::json::parse(str, nullptr, false);
    if (!texts.is_object()) {
        eng::Log::Warning("ddd UmptScr.GetStr(): the texts are no JSON object");
        return "";
    }
    const auto it = texts.find(language);
    if (it == texts.end() || !it->is_string()) {
        eng::Log::Warning("ddd UmptScr.GetStr(): no entry for \"" + language + "\"");
        return "";
    }
    return it->get<std::string>();
}

}  // namespace qm
