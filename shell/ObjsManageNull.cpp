#include "shell/ObjsManageNull.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"

namespace qm {

void ObjsManageNull::OnEnable() {
    if (CanvasScene* hub = CanvasScene::Of(this)) hub->ObjsManage(true, gameObject());
    else eng::Log::Warning("ddd ObjsManageNull: no CanvasScene at the root of " + gameObject()->ToString());
}

void ObjsManageNull::OnClose() {
    // Hidden some other way, the object may still be stacked; closing twice must not log a missing entry.
    if (CanvasScene* hub = CanvasScene::Of(this)) hub->LeaveStack(gameObject());
    gameObject()->SetActive(false);
}

}  // namespace qm
