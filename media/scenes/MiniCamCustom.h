// The mixed-reality camera background. For now only the scene-switch message the hub sends, counted;
// the camera picture comes with the component's own screen.
#pragma once
#include "platform/engine/Component.h"

namespace qm {

class MiniCamCustom : public eng::Component {
    QM_COMPONENT(MiniCamCustom, eng::Component)
public:
    static void Bind(eng::ClassBinder<MiniCamCustom>& b) { b.Method("OnLoadScenes", &MiniCamCustom::OnLoadScenes); }

    // Stops and frees the camera picture before the scene goes.
    void OnLoadScenes();

    int loadScenesCount = 0;  // calls seen, until the camera picture lands
};

}  // namespace qm
