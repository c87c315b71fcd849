// The media picker sheet (gallery picture or video). For now it only remembers whom it answers.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class CanvasScene;

class SelectingAlbumType : public eng::Component {
    QM_COMPONENT(SelectingAlbumType, eng::Component)
public:
    eng::Ref<eng::Object> receiver;  // gets the MediaPickAnswer
    eng::Ref<CanvasScene> cScene;

    void OnInit(eng::Object* receiver, CanvasScene* cScene);
};

}  // namespace qm
