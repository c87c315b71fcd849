/*
 * Passes lens separation between a slider, the hub and the saved preferences. OnInit must run
 * first, because it stores the hub handle and picks the preference key that saving and resetting
 * use. A slider change goes to the hub as an "OnAdjustLens" message, and the hub caps it and
 * places the cameras. The slider keeps its own uncapped value, and that is what is shown and
 * saved.
 */
#include "shell/AdjustLensUI.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"

namespace qm {

// std::to_chars ignores the locale and writes '.', so the culture's separator is put in
// afterwards: 1.25 becomes "1,25" where the separator is a comma. A failed conversion gives "0".
std::string GeneralNumberText(float v) {
    char buf[48];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
    char sep = eng::Clock::culture().decimalSeparator;
    if (sep != '.') std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

void AdjustLensUI::Bind(eng::ClassBinder<AdjustLensUI>& b) {
    b.Method("OnValueChanges", &AdjustLensUI::OnValueChanges)
        .Method("OnSave", &AdjustLensUI::OnSave)
        .Method("OnRetry", &AdjustLensUI::OnRetry)
        .Method("OnClose", &AdjustLensUI::OnClose);
}

void AdjustLensUI::OnInit(CanvasScene* cs, float sv, bool isGeneralLR) {
    cSceneScr = cs;
    // The silent set triggers no OnValueChanges, so the text has to be refreshed by the ShowValue
    // call that follows.
    if (eng::Slider* s = _slider.live()) s->SetValueWithoutNotify(sv);
    ShowValue();
    adKey = CanvasScene::AdjustLensKey(isGeneralLR);
    if (eng::Object* saved = SavedTextG.live()) saved->SetActive(eng::Prefs::HasKey(adKey));
}

void AdjustLensUI::OnValueChanges() {
    eng::Slider* s = _slider.live();
    if (!s) return;
    if (CanvasScene* hub = cSceneScr.live()) hub->gameObject()->SendMessage("OnAdjustLens", s->value());
    ShowValue();
}

void AdjustLensUI::OnSave() {
    eng::Slider* s = _slider.live();
    if (!s || adKey.empty()) return;
    eng::Prefs::SetFloat(adKey, s->value());
    if (eng::Object* saved = SavedTextG.live()) saved->SetActive(true);
}

void AdjustLensUI::OnRetry() {
    if (!adKey.empty()) eng::Prefs::DeleteKey(adKey);
    if (eng::Slider* s = _slider.live()) s->SetValue(1.f);
    // Sent directly as well, so the reset reaches the hub even when there is no slider to report
    // the change.
    if (CanvasScene* hub = cSceneScr.live()) hub->gameObject()->SendMessage("OnAdjustLens", 1.f);
    if (eng::Object* saved = SavedTextG.live()) saved->SetActive(false);
}

void AdjustLensUI::OnClose() {
    if (!IsAlive()) return;
    CanvasScene* hub = cSceneScr.live();
    // If the kept hub handle is dead, the hub is looked up again through the hierarchy. CloseAll
    // answers true once, so the object is destroyed once however many closes arrive.
    if (close_.CloseAll(hub ? hub : CanvasScene::Of(this), gameObject())) eng::Destroy(gameObject());
}

void AdjustLensUI::ShowValue() {
    eng::Slider* s = _slider.live();
    if (eng::Text* t = _text.live(); t && s) t->text = GeneralNumberText(s->value());
}

}  // namespace qm
