#include "shell/ObjsManageNull.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"

namespace qm {

CanvasScene* ObjsManageNull::Hub() const {
    CanvasScene* hub = gameObject()->transform()->root()->gameObject()->GetComponent<CanvasScene>();
    if (!hub) eng::Log::Warning("ddd ObjsManageNull: no CanvasScene at the root of " + gameObject()->ToString());
    return hub;
}

void ObjsManageNull::OnEnable() {
    if (CanvasScene* hub = Hub()) hub->ObjsManage(true, gameObject());
}

void ObjsManageNull::OnClose() {
    // Hidden some other way, the object may still be stacked; closing twice must not log a missing entry.
    if (CanvasScene* hub = Hub()) {
        if (hub->IsOnStack(gameObject())) hub->ObjsManage(false, gameObject());
    }
    gameObject()->SetActive(false);
}

}  // namespace qm
