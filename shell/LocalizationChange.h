// Developer tool: switches the UI language between Simplified Chinese and English. Once localisation
// is ready it logs every available locale and keeps the two it switches between; its two buttons
// ("中文", "英文") are the handlers below. Releasing the space key logs the selected language's name.
#pragma once
#include "platform/engine/Component.h"
#include "platform/l10n/Locale.h"

namespace qm {

class LocalizationChange : public eng::Component {
    QM_COMPONENT(LocalizationChange, eng::Component)
public:
    static void Bind(eng::ClassBinder<LocalizationChange>& b) {
        b.Method("OnChinese", &LocalizationChange::OnChinese);
        b.Method("OnEnglish", &LocalizationChange::OnEnglish);
    }

    eng::Locale _chineseLocale;  // "Chinese (Simplified) (zh-Hans)"
    eng::Locale _englishLocale;  // "English (en)"

    // The "中文" button.
    void OnChinese() { Select(_chineseLocale, "Chinese (Simplified) (zh-Hans)"); }
    // The "英文" button.
    void OnEnglish() { Select(_englishLocale, "English (en)"); }

    void Start() override;
    void Update() override;

private:
    eng::Routine StartRoutine();
    void Select(const eng::Locale& locale, const char* wanted);
};

}  // namespace qm
