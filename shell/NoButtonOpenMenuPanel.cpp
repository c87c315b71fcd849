/*
 * Keeps two on/off preferences in step with two mark objects, whose active state is the switch
 * state itself. Start loads the saved keys into the marks; a click flips one mark, saves the
 * result and prompts through the hub. The keys are stored inverted, so with nothing saved both
 * switches start on.
 */
#include "shell/NoButtonOpenMenuPanel.h"

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"

namespace qm {

void NoButtonOpenMenuPanel::Start() {
    if (markGs[0]) markGs[0]->SetActive(!eng::Prefs::HasKey("shakeHeadOpenMenu_dis"));
    if (markGs[1]) markGs[1]->SetActive(!eng::Prefs::HasKey("noButShowMenuOpenMenu_dis"));
}

void NoButtonOpenMenuPanel::OnClick(int inx) {
    if (inx < 0 || inx >= static_cast<int>(markGs.size()) || !markGs[inx]) return;
    eng::Object* mark = markGs[inx].get();
    // The mark is flipped first and then read back: clicking an active mark gives on = false and
    // writes the key with 1, and the next click deletes it.
    mark->SetActive(!mark->activeSelf());
    bool on = mark->activeSelf();
    if (inx == 1) {
        if (on) eng::Prefs::DeleteKey("noButShowMenuOpenMenu_dis");
        else eng::Prefs::SetInt("noButShowMenuOpenMenu_dis", 1);
        // The open-menu objects are set up only when a scene starts.
        Prompt("设置成功，重新加载后生效！");
    } else {
        InitSet::isShakeMenu = on;
        if (on) eng::Prefs::DeleteKey("shakeHeadOpenMenu_dis");
        else eng::Prefs::SetInt("shakeHeadOpenMenu_dis", 1);
        Prompt("设置成功！");
    }
}

void NoButtonOpenMenuPanel::OnClose() { gameObject()->SetActive(false); }

void NoButtonOpenMenuPanel::Prompt(const char* text) {
    if (CanvasScene* hub = CanvasScene::Of(this))
        hub->OnPromptMsgButton(text);
    else
        eng::Log::Warning("ddd NoButtonOpenMenuPanel: no CanvasScene at the root; no prompt");
}

}  // namespace qm
