// The screen menu, made by the hub's OnOpenMenu. For now it keeps what the hub hands it, stands on the
// open-panel stack and closes; its buttons, badges and the favourites heart come with the menu's own
// screen.
//
// Handlers: "DetectCollect" (string path), "OnClose".
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class CanvasScene;

class Menu : public eng::Component {
    QM_COMPONENT(Menu, eng::Component)
public:
    static void Bind(eng::ClassBinder<Menu>& b) {
        b.Method("DetectCollect", &Menu::DetectCollect);
        b.Method("OnClose", &Menu::OnClose);
    }

    eng::Ref<CanvasScene> cSceneScr;
    eng::Ref<eng::Object> EventPanelG;  // the playback panel
    bool isPsScene = false;             // the segmentation photo scene
    std::vector<bool> enableButs;       // as the hub handed them

    // Called once by the hub right after it made the menu.
    void OnInit(CanvasScene* cScene, eng::Object* ep, std::vector<bool> enableButs, bool isPs);
    // Shows whether the file is a favourite.
    void DetectCollect(std::string path);
    // Takes the menu off the open-panel stack and destroys it.
    void OnClose();

    std::string lastCollectPath;  // what DetectCollect was last asked, until the heart lands
};

}  // namespace qm
