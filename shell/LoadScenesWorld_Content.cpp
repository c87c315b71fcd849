#include "shell/LoadScenesWorld_Content.h"

#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "shell/InitSet.h"

namespace qm {

void LoadScenesWorld_Content::Awake() {
    if (!InitSet::isVRBoxBut) gameObject()->SetName("Panel");
}

void LoadScenesWorld_Content::Start() {
    if (eng::SceneManager::ActiveSceneName() == "SceneGeneral") {
        // The flat scene shows the list square to the view, whatever the entries' own turn.
        if (auto* grid = gameObject()->GetComponent<eng::GridLayoutGroup>()) grid->SetEnabled(true);
        for (eng::Transform* child : transform()->children()) child->SetRotation(eng::Quaternion::Euler(0, 0, 0));
    }
    const bool touchAndGaze = !InitSet::isVRBoxBut;
    if (eng::Object* close = CloseG.live()) close->SetActive(touchAndGaze);
}

}  // namespace qm
