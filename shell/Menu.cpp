#include "shell/Menu.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"

namespace qm {

void Menu::OnInit(CanvasScene* cScene, eng::Object* ep, std::vector<bool> buts, bool isPs) {
    cSceneScr = cScene;
    EventPanelG = ep ? ep : gameObject()->transform()->root()->gameObject()->child(0);
    if (cScene) cScene->ObjsManage(true, gameObject());
    isPsScene = isPs;
    enableButs = std::move(buts);
}

void Menu::DetectCollect(std::string path) { lastCollectPath = std::move(path); }

void Menu::OnClose() {
    // Close handlers may run twice (button and back key): only an entry still stacked is removed.
    if (CanvasScene* hub = cSceneScr.live()) {
        auto& stack = hub->tmpObjs;
        if (std::find(stack.begin(), stack.end(), eng::Ref<eng::Object>(gameObject())) != stack.end())
            hub->ObjsManage(false, gameObject());
    }
    eng::Destroy(gameObject());
}

}  // namespace qm
