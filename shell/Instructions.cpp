/*
 * Fills the instructions panel with text and ties it to the scene canvas. Start2 joins the hub's
 * stack first, then sets the text and, after a pause, fits the scroll content to it. OnClose and
 * OnDisable both end in close_, which lets the closing work happen once.
 */
#include "shell/Instructions.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/StartScene.h"

namespace qm {

// With "French" it tries kFolder + "French", then the English asset. An empty name or one holding
// a slash goes straight to English.
std::string Instructions::LoadInstructions(const std::string& language) {
    // A language name from the locale list is joined as one path part; anything odd falls back.
    if (!language.empty() && language.find('/') == std::string::npos)
        if (auto text = eng::Resources::LoadText(kFolder + language)) return *text;
    if (auto text = eng::Resources::LoadText(std::string(kFolder) + kFallbackLanguage)) return *text;
    eng::Log::Error(std::string("ddd Instructions: no text asset ") + kFolder + kFallbackLanguage);
    return {};
}

void Instructions::Start() { StartCoroutine(Start2()); }

eng::Routine Instructions::Start2() {
    hub_ = CanvasScene::Of(this);
    if (CanvasScene* hub = hub_.live()) {
        hub->ObjsManage(true, gameObject());
        close_.Cover(hub->gameObject()->child(0));
    } else {
        eng::Log::Warning("ddd Instructions: no CanvasScene at the root of " + gameObject()->ToString());
    }

    if (!StartScene::isSelectLanCN) {
        const std::string language = eng::LocalizationSettings::SelectedLocale().LanguageName();
        // The four line breaks count towards the height measured below, leaving blank space under
        // the last line when scrolled to the end.
        if (eng::Text* text = _Text.live()) text->text = LoadInstructions(language) + "\n\n\n\n";
    }

    // By then the layout has sized the text to its lines.
    co_await eng::WaitForSeconds(0.5f);
    // Looked up after the wait, since either object may have gone in that half second.
    eng::RectTransform* content = _Content.live();
    eng::Text* text = _Text.live();
    if (content && text)
        content->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, text->rectTransform()->rect().height);
}

void Instructions::OnClose() {
    if (close_.CloseAll(hub_.live(), gameObject())) eng::Destroy(gameObject());
}

void Instructions::OnDisable() {
    // A panel that is merely switched off is still alive and keeps its place on the stack. One
    // destroyed before its start never joined it.
    if (!IsAlive() && started()) close_.CloseAll(hub_.live(), gameObject());
}

}  // namespace qm
