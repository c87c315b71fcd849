/*
 * Stores the picked tracking type and shows it by moving one check mark between options. Start
 * loads the stored type into both type and _type, OnSwitch changes only _type, and OnClose
 * compares the two.
 */
#include "vrview/GyroscopeSetPanel.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"

namespace qm {

void GyroscopeSetPanel::Start() {
    if (!eng::Prefs::HasKey("GyroType")) return;
    type = eng::Prefs::GetInt("GyroType", 2);
    // For type 2 the template's own placement of the mark stands.
    if (type != 2) {
        _type = type;
        MoveCheckMark(type);
    }
}

void GyroscopeSetPanel::OnSwitch(int inx) {
    if (inx < 1 || inx > 3) {
        eng::Log::Warning("ddd GyroscopeSetPanel.OnSwitch(): no tracking type " + std::to_string(inx));
        return;
    }
    eng::Prefs::SetInt("GyroType", inx);
    MoveCheckMark(inx);
    _type = inx;
}

void GyroscopeSetPanel::OnClose() {
    // Picking another type and then the first one again leaves both equal, so no message appears.
    // Closing does not update type, so a lasting change is announced at each close.
    if (type != _type)
        if (CanvasScene* hub = CanvasScene::Of(this))
            hub->OnPromptMsgButton("设置成功，重新加载后生效！");
    gameObject()->SetActive(false);
}

void GyroscopeSetPanel::MoveCheckMark(int t) {
    eng::Transform* mark = checkMarkT.live();
    eng::Transform* options = parentT.live();
    if (!mark || !options) return;
    // Types count from 1 and children from 0, so type 3 takes child 2.
    eng::Transform* option = options->GetChild(t - 1);
    eng::Transform* slot = option ? option->GetChild(0) : nullptr;
    if (!slot) return;  // a type without an option (a stored value outside 1..3)
    mark->SetParent(slot);
    mark->SetLocalPosition({0, 0, 0});
}

}  // namespace qm
