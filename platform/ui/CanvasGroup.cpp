/*
 * Folds the settings of the enabled groups on an object and its ancestors into one answer,
 * climbing until a group that ignores its parents, or the top of the tree, ends the walk.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"

namespace eng {

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.f : Mathf::Clamp01(a); }

bool CanvasGroup::GroupsAllowInteraction(const Object* o) {
    for (; o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Checked after the group's own interactable, so a group that ignores its parents can
            // still refuse input itself.
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

float CanvasGroup::GroupAlpha(const Object* o) {
    float a = 1.f;
    for (; o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            a *= g->alpha_;
            // This group's own alpha is already in: 0.5 here below a parent group of 0.5 returns
            // 0.5, not 0.25.
            if (g->ignoreParentGroups) return a;
        }
    return a;
}

}  // namespace eng
