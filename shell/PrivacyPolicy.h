// The privacy-policy panel ("Prefabs/PrivacyPolicy_zq"). Opened from the settings screen (its parent is
// then "Settings(Clone)") it is on the open-panel stack; elsewhere it is held by the scene itself (the
// start scene, which goes on when the user agrees) and is not stacked. It does not cover the playback
// panel.
//
// Agreeing writes "isAgreePrivacyPolicy" = 1; declining deletes it (from the settings screen) and quits
// the app in every placement. Without a hub at the root (the start scene) the close button does
// nothing: there the panel ends only through agree or decline.
//
// Template bindings: "OnLink" (string address), "OnAgree" (bool), "OnClose".
// Sends: "LoadScene" to the root of its hierarchy after agreeing outside the settings screen.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/CanvasScene.h"

namespace eng {
class Text;
}

namespace qm {


class PrivacyPolicy : public eng::Component {
    QM_COMPONENT(PrivacyPolicy, eng::Component)
public:
    static void Bind(eng::ClassBinder<PrivacyPolicy>& b) {
        b.Method("OnLink", &PrivacyPolicy::OnLink)
            .Method("OnAgree", &PrivacyPolicy::OnAgree)
            .Method("OnClose", &PrivacyPolicy::OnClose);
    }

    eng::Ref<eng::Text> pmm;  // shows the first character of the channel name

    static constexpr const char* kAgreeKey = "isAgreePrivacyPolicy";

    // Opens `str` in the phone's browser (the policy's link buttons).
    void OnLink(std::string str);
    void OnAgree(bool isAgree);
    // Leaves the stack and destroys the panel; without a hub it does nothing.
    void OnClose();

    void Start() override;

private:
    bool FromSettings() const;

    PanelClose close_;  // on the stack when opened from the settings screen
};

}  // namespace qm
