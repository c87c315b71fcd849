// The instructions panel ("Prefabs/Instructions"), opened by the screen menus under the scene canvas:
// a scroll view with one long text. On the open-panel stack and covering the playback panel from its
// start to its close ("OnSysUIShow" true, then false, matched once).
//
// With the language flag on the template's Chinese text stays. Otherwise the text comes from the
// asset "Localizations/InstructionTxts/" + the selected locale's language name ("English (en)" gives
// "English"), or from "Localizations/InstructionTxts/English" when there is none for that language.
// Half a second after the start the scroll content takes the text's height, so the view scrolls
// over the whole text.
//
// Template bindings: "OnClose" (also the back key). Routine: "Start2".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/CanvasScene.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace qm {

class Instructions : public eng::Component {
    QM_COMPONENT(Instructions, eng::Component)
public:
    static void Bind(eng::ClassBinder<Instructions>& b) {
        b.Method("OnClose", &Instructions::OnClose).Method("Start2", &Instructions::Start2);
    }

    eng::Ref<eng::RectTransform> _Content;  // the scroll content
    eng::Ref<eng::Text> _Text;              // the instructions

    static constexpr const char* kFolder = "Localizations/InstructionTxts/";
    static constexpr const char* kFallbackLanguage = "English";

    // Leaves the stack, uncovers the playback panel and destroys the panel; a second call does nothing.
    void OnClose();

    // The text of the asset for `language`, else the English one; empty when neither exists.
    static std::string LoadInstructions(const std::string& language);

    void Start() override;
    void OnDisable() override;

private:
    eng::Routine Start2();

    eng::Ref<CanvasScene> hub_;
    PanelClose close_;  // on the stack, covering child 0 of the scene canvas
};

}  // namespace qm
