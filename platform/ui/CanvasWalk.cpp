/*
 * Flattens the object tree into one list of graphics per root canvas, depth first. Outside
 * descends until it meets a canvas, then leaves that whole subtree to InCanvas. State travels down
 * by value, so what one object changes reaches its descendants but not its siblings, while the
 * single counter is passed by reference and numbers the graphics across all canvases.
 */
#include "platform/ui/CanvasWalk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"

namespace eng {

namespace {

struct State {
    int sortingOrder = 0;
    float alpha = 1.f;
    bool blocks = true;
    std::vector<const Mask*> masks;
};

void InCanvas(Object* o, State st, bool root, int& counter, std::vector<CanvasGraphic>& out) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    // The root's own canvas is passed over here because Outside has already checked that it is
    // enabled and read its order.
    if (!root)
        if (Canvas* c = o->GetComponent<Canvas>()) {
            if (!c->enabled()) return;  // a switched-off canvas shows nothing below it
            if (c->overrideSorting) st.sortingOrder = c->sortingOrder;
        }
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // With 0.5 inherited and 0.5 here the result is 0.25; a group that ignores its parents
        // gives 0.5.
        st.alpha = g->ignoreParentGroups ? g->alpha() : st.alpha * g->alpha();
        st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : st.blocks && g->blocksRaycasts;
    }
    Mask* mask = o->GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    for (Graphic* g : o->GetComponents<Graphic>()) {
        // A disabled graphic uses up a number too, so the numbers can have gaps but still rise in
        // walk order.
        const int order = counter++;
        if (!g->enabled()) continue;
        out.push_back({g, st.sortingOrder, order, st.alpha, st.blocks, mask && !mask->showMaskGraphic, st.masks});
    }
    // Added after this object's graphics are recorded, so the mask clips its descendants and not
    // itself.
    if (mask) st.masks.push_back(mask);
    // A copy: the child list is not ours to hold while other code runs.
    const std::vector<Transform*> children = o->transform()->children();
    for (Transform* t : children) InCanvas(t->gameObject(), st, false, counter, out);
}

void Outside(Object* o, int& counter, std::vector<WalkedCanvas>& out, const std::function<void(Object*)>& outside) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    if (Canvas* c = o->GetComponent<Canvas>()) {
        if (!c->enabled()) return;
        State st;
        st.sortingOrder = c->sortingOrder;
        // Starts at the parent because InCanvas multiplies in the groups on this object itself;
        // starting at the object would count them twice.
        st.alpha = CanvasGroup::GroupAlpha(o->parent());
        WalkedCanvas w;
        w.canvas = c;
        InCanvas(o, st, true, counter, w.graphics);
        out.push_back(std::move(w));
        return;
    }
    if (outside) outside(o);
    const std::vector<Transform*> children = o->transform()->children();
    for (Transform* t : children) Outside(t->gameObject(), counter, out, outside);
}

}  // namespace

std::vector<WalkedCanvas> CanvasWalk::Walk(const Engine& engine, const std::function<void(Object*)>& outside) {
    std::vector<WalkedCanvas> out;
    int counter = 0;
    for (Object* root : engine.RootObjects()) Outside(root, counter, out, outside);
    return out;
}

}  // namespace eng
