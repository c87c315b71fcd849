/*
 * Fills four warning texts from one table entry and stores the user's wish not to see the warning
 * again. With the language flag on, Start leaves the scene's texts alone; otherwise it blanks them
 * and subscribes, and LoadStrings spreads the entry over them when the table is delivered. The
 * button handlers do not depend on that delivery.
 */
#include "shell/SafetyWarning.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Text.h"
#include "shell/StartScene.h"

namespace qm {

std::vector<std::string> SafetyWarning::Parts(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t from = 0;
    for (;;) {
        // "a|b|" gives "a", "b" and "": bar is 1, then 3, and the search from 4, the end of the
        // text, finds nothing and adds the empty tail. So n bars give n + 1 parts.
        std::size_t bar = text.find('|', from);
        parts.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) return parts;
        from = bar + 1;
    }
}

void SafetyWarning::Start() {
    if (StartScene::isSelectLanCN) return;  // the scene's Chinese texts stay
    for (auto& t : texts)
        if (eng::Text* text = t.live()) text->text.clear();
    MyStringTable.TableChanged.Subscribe(eng::Ref<eng::EngineObject>(this),
                                         [this](eng::StringTable& table) { LoadStrings(table); });
}

void SafetyWarning::LoadStrings(eng::StringTable& table) {
    std::optional<std::string> entry = table.GetEntry(kEntry);
    if (!entry) eng::Log::Warning(std::string("ddd SafetyWarning: no entry \"") + kEntry + "\" in " + table.TableName());
    std::vector<std::string> parts = Parts(entry.value_or(""));
    // A missing entry also yields no parts; testing entry keeps it from being reported a second
    // time as too short.
    if (entry && parts.size() < texts.size())
        eng::Log::Warning("ddd SafetyWarning: the entry has " + std::to_string(parts.size()) + " parts, not 4");
    // Runs over the texts, not the parts: two parts fill texts 0 and 1 and blank 2 and 3, while a
    // fifth part is ignored.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (eng::Text* text = texts[i].live()) text->text = i < parts.size() ? parts[i] : std::string();
    // Ends the subscription after the first delivery, even one without the entry, so later table
    // changes do not refill the texts.
    MyStringTable.TableChanged.Unsubscribe(eng::Ref<eng::EngineObject>(this));
}

void SafetyWarning::OnConfirm() { eng::Destroy(gameObject()); }

void SafetyWarning::OnQuit() { eng::SceneManager::LoadScene(0); }

void SafetyWarning::markerNoShow() {
    eng::Object* mark = checkMarkG.live();
    if (!mark) {
        eng::Log::Warning("ddd SafetyWarning.markerNoShow(): no check mark");
        return;
    }
    mark->SetActive(!mark->activeSelf());
    if (mark->activeSelf()) eng::Prefs::SetInt(kNoShowKey, 1);
    else eng::Prefs::DeleteKey(kNoShowKey);
}

}  // namespace qm
