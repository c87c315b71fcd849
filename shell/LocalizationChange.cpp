/*
 * Looks up two locales once localisation has finished initialising and selects one of them on
 * request. The lookup runs in a coroutine from Start, so until it gets there both fields are empty
 * and Select only logs a warning.
 */
#include "shell/LocalizationChange.h"

#include "platform/device/Input.h"
#include "platform/engine/Log.h"
#include "platform/l10n/LocalizationSettings.h"

namespace qm {

void LocalizationChange::Start() { StartCoroutine(StartRoutine()); }

eng::Routine LocalizationChange::StartRoutine() {
    std::shared_ptr<eng::AsyncOperation> init = eng::LocalizationSettings::InitializationOperation();
    if (init) co_await eng::WaitFor(init);
    for (const eng::Locale& l : eng::LocalizationSettings::AvailableLocales()) {
        std::string name = l.ToString();
        eng::Log::Info(name);
        // The match is on the full text of ToString, so a locale listed under another spelling
        // leaves its field empty.
        if (name == "Chinese (Simplified) (zh-Hans)") _chineseLocale = l;
        else if (name == "English (en)") _englishLocale = l;
    }
}

void LocalizationChange::Select(const eng::Locale& locale, const char* wanted) {
    if (locale.empty()) {
        eng::Log::Warning(std::string("ddd LocalizationChange: no locale ") + wanted);
        return;
    }
    eng::LocalizationSettings::SetSelectedLocale(locale);
}

void LocalizationChange::Update() {
    if (eng::Input::GetKeyUp(eng::KeyCode::Space))
        eng::Log::Info(eng::LocalizationSettings::SelectedLocale().LanguageName());
}

}  // namespace qm
