/*
 * Lets the user pick one of two control modes and an optional cursor, held only as the active
 * state of three marks until Done saves them. Start restores the marks from the preferences, and
 * OnDone turns them into preference values and InitSet statics. The parent's name decides the
 * rest: under the settings screen the panel is stacked in Start and has to leave the stack before
 * it is destroyed; elsewhere it hands over by message.
 */
#include "shell/OperateSetting.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"

namespace qm {

bool OperateSetting::MarkOn(int inx) const { return cmgs[inx] && cmgs[inx]->activeSelf(); }

bool OperateSetting::FromSettings() const {
    eng::Object* parent = gameObject()->parent();
    return parent && parent->name() == "Settings(Clone)";
}

void OperateSetting::Start() {
    if (eng::Prefs::HasKey("operationmethod")) {
        // A saved 1 lights mark 0 and any other value lights mark 1; with no key saved, neither
        // mode mark is touched.
        int mark = eng::Prefs::GetInt("operationmethod") == 1 ? 0 : 1;
        if (cmgs[mark]) cmgs[mark]->SetActive(true);
    }
    if (cmgs[2]) cmgs[2]->SetActive(eng::Prefs::HasKey("bottomcursor"));
    if (!FromSettings()) return;
    if (CanvasScene* hub = CanvasScene::Of(this)) hub->ObjsManage(true, gameObject());
    else eng::Log::Warning("ddd OperateSetting: no CanvasScene at the root of " + gameObject()->name());
}

void OperateSetting::ChooseMode(int inx) {
    if (cmgs[inx]) cmgs[inx]->SetActive(true);
    // 1 - inx is the other mode (0 gives 1, 1 gives 0), so this works for the two mode marks only;
    // mark 2 is independent of them.
    if (cmgs[1 - inx]) cmgs[1 - inx]->SetActive(false);
}

void OperateSetting::OnCM3() {
    if (cmgs[2]) cmgs[2]->SetActive(!cmgs[2]->activeSelf());
}

void OperateSetting::OnDone() {
    // Once the panel is closed, a further Done saves nothing and gives no second prompt.
    if (close_.closed()) return;
    if (MarkOn(0)) {
        eng::Prefs::SetInt("operationmethod", 1);
        InitSet::isVRBoxBut = false;
    } else if (MarkOn(1)) {
        eng::Prefs::SetInt("operationmethod", 2);
        InitSet::isVRBoxBut = true;
    } else {
        eng::Object* prompt = eng::Resources::Instantiate(PromptMsgButtonPre, transform());
        if (PromptMsgButton* p = prompt ? prompt->GetComponent<PromptMsgButton>() : nullptr)
            p->SetString("请选择一种操控方式！", "", "");
        // Returning before the cursor option is handled leaves the panel open and every saved
        // setting as it was.
        return;
    }
    InitSet::bottomCursor = MarkOn(2);
    if (InitSet::bottomCursor) eng::Prefs::SetInt("bottomcursor", 1);
    else eng::Prefs::DeleteKey("bottomcursor");

    if (!FromSettings()) {
        // The start component sits at the root of the start scene (or, at least, above the panel).
        StartScene* start = gameObject()->GetComponentInParent<StartScene>();
        (start ? start->gameObject() : transform()->root()->gameObject())->SendMessage("LoadScene");
        return;
    }
    // Off the stack before it goes, so the next back press reaches the settings screen.
    CanvasScene* hub = CanvasScene::Of(this);
    close_.CloseAll(hub, gameObject());
    if (hub) hub->OnPromptMsgButton("设置成功，重新加载后生效！");
    eng::Destroy(gameObject());
}

void OperateSetting::OnClose() {
    // Outside the settings screen the test stops at FromSettings; inside it, the panel is
    // destroyed only if CloseAll returns true.
    if (FromSettings() && close_.CloseAll(CanvasScene::Of(this), gameObject())) eng::Destroy(gameObject());
}

}  // namespace qm
