// The content of the scene list shown inside the view: it lays its entries out as a flat grid in the
// flat scene, and with touch and gaze it takes the name "Panel", which the gaze cursor passes over,
// and offers its close button.
//
// The name is taken when the content is created, not when it starts: the engine reports trigger enters
// before it runs pending starts, so a list named "Content" for its first frame would start a dwell on
// its own body under the cursor.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class LoadScenesWorld_Content : public eng::Component {
    QM_COMPONENT(LoadScenesWorld_Content, eng::Component)
public:
    eng::Ref<eng::Object> CloseG;  // the list's close button in the view (template)

    void Awake() override;
    void Start() override;
};

}  // namespace qm
