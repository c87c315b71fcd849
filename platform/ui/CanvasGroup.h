// Settings shared by a whole subtree: its alpha (multiplied into everything drawn below), whether its
// widgets take input (interactable), and whether its graphics are hit by the pointer (blocksRaycasts).
// Groups nest: a subtree is interactable (or hit) only when every enabled group above it says so, up
// to and including a group with ignoreParentGroups.
#pragma once
#include "platform/engine/Component.h"

namespace eng {

class Object;

class CanvasGroup : public Component {
    QM_COMPONENT(CanvasGroup, Component)
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Clamped to [0, 1] (a non-number reads as 0).
    float alpha() const { return alpha_; }
    void SetAlpha(float a);

    // Combined over the enabled groups from `o` up: whether widgets there take input, and the alpha.
    static bool GroupsAllowInteraction(const Object* o);
    static float GroupAlpha(const Object* o);

private:
    float alpha_ = 1.f;
};

}  // namespace eng
