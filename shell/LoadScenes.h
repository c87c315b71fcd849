// The scene list, on the root of the list template. Its entries are buttons named by the scenes' short
// names ("General", "MR", ...); a click asks the hub to load "Scene" + that name. The screen variant
// lies on the scene canvas, made and stacked by the screen menu (which also paused the playback panel
// and head tracking); the world variant lies in the view under the world canvas and is not stacked.
//
// Handlers: "OnLoadScenes" (transform of the clicked entry), "DisNewG", "OnOpenMenu", "OnClose",
// "OnContactUs", "OtherLink".
// Sends: "OnLoadScenes" (string scene name) to the hub; on closing the screen variant "OnSysUIShow"
// (false) to the playback panel and "OnGyrPause" (false) to the hub.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "shell/CanvasScene.h"

namespace eng {
class Transform;
}

namespace qm {

class LoadScenes : public eng::Component {
    QM_COMPONENT(LoadScenes, eng::Component)
public:
    static void Bind(eng::ClassBinder<LoadScenes>& b);

    // ---- Template fields ----
    bool isWorld = false;                                 // the world variant (inside the view)
    eng::Ref<eng::Object> NewG;                           // the list's new-feature badge, may be absent
    eng::TemplateRef MenuButsLSPre{"Prefabs/MenuButsLS"};  // the small menu MenuLS

    static constexpr const char* kNewBadgeKey = "New_02";
    static constexpr const char* kContactUsPath = "Prefabs/ContactUs";

    // ---- Handlers ----
    // Asks the hub to switch to "Scene" + the entry's name. A scene that is not built into the app is
    // only logged: the hub would stop the playing video before finding that out.
    void OnLoadScenes(eng::Transform* msgT);
    void DisNewG();
    // The small menu and the contact form open under the list and go on the hub's open-panel stack;
    // without a hub at the root (world variant) they do not open.
    void OnOpenMenu();
    void OnContactUs();
    // Closes the overlays the list opened, answers the screen menu's cover and pause (screen variant),
    // and destroys the list. A second call does nothing.
    void OnClose();
    void OtherLink() {}

    void OnDisable() override;

private:
    // Opens `pre` under the list and stacks it; what it opened is closed with the list.
    eng::Object* OpenOverlay(const eng::TemplateRef& pre, const char* what);
    void CloseOverlays(CanvasScene* hub);
    // Answers the screen menu's "OnSysUIShow" true and "OnGyrPause" true, once.
    void ReleaseCover(CanvasScene* hub);

    std::vector<eng::Ref<eng::Object>> overlays_;
    PanelClose close_;  // the screen variant: stacked by the menu, which covered child 0 of the scene canvas
};

}  // namespace qm
