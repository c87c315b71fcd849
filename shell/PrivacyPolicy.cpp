/*
 * Records the user's consent or quits the app, by one of two routes chosen by the parent's name.
 * Under the settings screen Start stacks the panel, and agreeing goes through OnClose, which
 * unstacks and destroys it. Elsewhere agreeing saves the key, messages the root to go on and
 * destroys the panel directly. Both routes share close_, so a closed panel ignores further
 * answers.
 */
#include "shell/PrivacyPolicy.h"

#include <algorithm>

#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"

namespace qm {

bool PrivacyPolicy::FromSettings() const {
    eng::Object* parent = gameObject()->parent();
    return parent && parent->name() == "Settings(Clone)";
}

void PrivacyPolicy::Start() {
    if (eng::Text* text = pmm.live()) {
        // Split by UTF-8 characters rather than bytes, so a multi-byte first character stays
        // whole; "huawei" shows "h" and an empty mark shows nothing.
        auto chars = eng::utf8::Split(InitSet::PlatformMark);
        text->text = chars.empty() ? std::string() : chars.front().bytes;
    }
    if (!FromSettings()) return;
    if (CanvasScene* hub = CanvasScene::Of(this)) hub->ObjsManage(true, gameObject());
    else eng::Log::Warning("ddd PrivacyPolicy: no CanvasScene at the root of " + gameObject()->ToString());
}

void PrivacyPolicy::OnLink(std::string str) {
    if (str.empty()) {
        eng::Log::Warning("ddd PrivacyPolicy.OnLink(): no address");
        return;
    }
    eng::Application::OpenURL(str);
}

void PrivacyPolicy::OnAgree(bool isAgree) {
    if (close_.closed()) return;
    if (FromSettings()) {
        if (isAgree) {
            eng::Prefs::SetInt(kAgreeKey, 1);
            OnClose();
        } else {
            // Consent may have been saved earlier, so it is withdrawn before quitting.
            eng::Prefs::DeleteKey(kAgreeKey);
            eng::Application::Quit();
        }
        return;
    }
    if (!isAgree) {
        eng::Application::Quit();
        return;
    }
    // Held by a scene: in the start scene the root carries StartScene, which goes on from here.
    eng::Prefs::SetInt(kAgreeKey, 1);
    // Marked closed before the message goes out, so another answer arriving while the panel still
    // exists stops at the guard above.
    close_.Close();
    transform()->root()->gameObject()->SendMessage("LoadScene");
    eng::Destroy(gameObject());
}

void PrivacyPolicy::OnClose() {
    if (close_.closed()) return;
    CanvasScene* hub = CanvasScene::Of(this);
    if (!hub) {
        // The start scene has no hub: the panel stays until the user agrees or declines.
        eng::Log::Info("ddd PrivacyPolicy.OnClose(): no CanvasScene; agree or decline to go on");
        return;
    }
    close_.CloseAll(hub, gameObject());
    eng::Destroy(gameObject());
}

}  // namespace qm
