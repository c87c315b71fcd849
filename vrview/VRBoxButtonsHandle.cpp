/*
 * Reads the handle's current rectangle and resizes the collider on the same object, doing nothing
 * when either of them is missing.
 */
#include "vrview/VRBoxButtonsHandle.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace qm {

void VRBoxButtonsHandle::OnScrollbarVChange() {
    auto* box = gameObject()->GetComponent<eng::BoxCollider>();
    eng::RectTransform* rt = gameObject()->rectTransform();
    if (!box || !rt) return;
    box->size = {17, rt->rect().height, 1};
}

}  // namespace qm
