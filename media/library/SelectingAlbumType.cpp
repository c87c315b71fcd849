#include "media/library/SelectingAlbumType.h"

#include "shell/CanvasScene.h"

namespace qm {

void SelectingAlbumType::OnInit(eng::Object* r, CanvasScene* c) {
    receiver = r;
    cScene = c;
}

}  // namespace qm
