// The control-method panel ("Prefabs/OperateSetting"): touch and gaze, or the headset controller's
// buttons, plus the bottom-cursor option. Used on the first run in the start scene and from the settings
// screen (its parent is then "Settings(Clone)", and only then is it on the open-panel stack).
//
// Done writes "operationmethod" (1 gaze, 2 controller) and "bottomcursor" (deleted when off) and sets
// the matching InitSet statics; in the start scene it then sends "LoadScene" to the root, from the
// settings screen it closes with a prompt. Without a chosen mode it only reminds the user through its
// own prompt template (the start scene has no hub).
//
// Template bindings: "OnChooseGaze", "OnChooseController" (the mode options: show their mark, hide the
// other), "OnCM3", "OnDone", "OnClose".
#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/CanvasScene.h"
#include "platform/engine/Value.h"

namespace qm {


class OperateSetting : public eng::Component {
    QM_COMPONENT(OperateSetting, eng::Component)
public:
    static void Bind(eng::ClassBinder<OperateSetting>& b) {
        b.Method("OnChooseGaze", &OperateSetting::OnChooseGaze);
        b.Method("OnChooseController", &OperateSetting::OnChooseController);
        b.Method("OnCM3", &OperateSetting::OnCM3);
        b.Method("OnDone", &OperateSetting::OnDone);
        b.Method("OnClose", &OperateSetting::OnClose);
    }

    // Marks, on while their object is active: 0 gaze mode, 1 controller mode, 2 bottom cursor.
    std::array<eng::Ref<eng::Object>, 3> cmgs;
    // The panel's own prompt dialog (a PromptMsgButton template).
    eng::TemplateRef PromptMsgButtonPre{"Prefabs/PromptMsgButton"};

    void OnChooseGaze() { ChooseMode(0); }
    void OnChooseController() { ChooseMode(1); }
    // Toggles the bottom-cursor mark.
    void OnCM3();
    // Saves the choice.
    void OnDone();
    // From the settings screen only: leaves the stack and destroys the panel.
    void OnClose();

    void Start() override;

private:
    void ChooseMode(int inx);
    bool MarkOn(int inx) const;
    bool FromSettings() const;
    PanelClose close_;  // on the stack when opened from the settings screen
};

}  // namespace qm
