// The lens panel ("Prefabs/AdjustLensUI"): a slider that moves the eye viewports apart or together
// live, a save that keeps the separation for this scene family, a reset to 1 that forgets it, and
// close. The hub opens it and puts it on the open-panel stack; "OnClose" takes it off and destroys it.
//
// Template bindings: "OnValueChanges" (the slider), "OnSave", "OnRetry", "OnClose".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/CanvasScene.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace qm {


// The general number form of the current culture: the shortest text that reads back as the same
// float ("1", "0.8333333", "1.25"). Shared by the adjustment panels.
std::string GeneralNumberText(float v);

class AdjustLensUI : public eng::Component {
    QM_COMPONENT(AdjustLensUI, eng::Component)
public:
    static void Bind(eng::ClassBinder<AdjustLensUI>& b);

    eng::Ref<eng::Object> SavedTextG;  // says the value is saved
    eng::Ref<eng::Text> _text;         // shows the slider value
    eng::Ref<eng::Slider> _slider;     // the separation
    eng::Ref<CanvasScene> cSceneScr;
    std::string adKey;                 // "_AdjustLensV", or "_AdjustLensVSceneGeneralLR" in that scene

    // Takes the hub and shows the separation `sv` on the slider without sending it anywhere, so opening
    // and closing the panel changes nothing.
    void OnInit(CanvasScene* cs, float sv, bool isGeneralLR);
    // Places the viewports for the slider value (the hub caps it) and shows the value.
    void OnValueChanges();
    void OnSave();
    // Forgets the saved value of this scene family and places the viewports for separation 1.
    void OnRetry();
    void OnClose();

private:
    void ShowValue();
    PanelClose close_;  // stacked by the hub that opens it
};

}  // namespace qm
