/*
 * Lays out the whole UI in one pass. Walk gathers the enabled canvases, fitters and groups from
 * the active object tree into separate lists, and Rebuild then works through the lists in a fixed
 * order. Nothing is cached between passes, so components added, removed or disabled since the last
 * one need no registration. The Render phase triggers a pass, and callers may also run one
 * directly.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

namespace eng {
namespace {
struct Found {
    std::vector<Canvas*> roots;
    // The depth is kept for fitters alone, as they are the ones handled in an order other than the
    // walk's.
    std::vector<std::pair<int, Ref<ContentSizeFitter>>> fitters;
    std::vector<Ref<AspectRatioFitter>> aspects;
    std::vector<Ref<LayoutGroup>> groups;
};

// An inactive object ends the walk for its whole subtree. An object is recorded before its
// children, which gives the aspect fitters and groups their parent-first order.
void Walk(Object* o, int depth, Found& f) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    for (auto& c : o->components()) {
        Component* comp = c.get();
        if (!comp->IsAlive() || !comp->enabled()) continue;
        if (auto* cv = dynamic_cast<Canvas*>(comp)) {
            if (cv->isRootCanvas()) f.roots.push_back(cv);
        } else if (auto* csf = dynamic_cast<ContentSizeFitter*>(comp)) {
            f.fitters.emplace_back(depth, Ref<ContentSizeFitter>(csf));
        } else if (auto* arf = dynamic_cast<AspectRatioFitter*>(comp)) {
            f.aspects.emplace_back(arf);
        } else if (auto* group = dynamic_cast<LayoutGroup*>(comp)) {
            f.groups.emplace_back(group);
        }
    }
    // A copy: nothing here should change the tree, but a child list is not ours to hold across calls.
    std::vector<Transform*> children = o->transform()->children();
    for (Transform* t : children) Walk(t->gameObject(), depth + 1, f);
}
}  // namespace

UiLayout::UiLayout(Engine& engine) : engine_(engine) {}

UiLayout* UiLayout::current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Service<UiLayout>() : nullptr;
}

void UiLayout::Rebuild() {
    Found f;
    for (Object* root : engine_.RootObjects()) Walk(root, 0, f);
    for (Canvas* c : f.roots) {
        if (CanvasScaler* s = c->gameObject()->GetComponent<CanvasScaler>(); s && s->enabled()) s->Apply();
        c->UpdateRootRect();
    }
    // Depths 0, 2, 1 become 2, 1, 0; the stable sort keeps fitters of equal depth in walk order.
    std::stable_sort(f.fitters.begin(), f.fitters.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, csf] : f.fitters)
        if (ContentSizeFitter* p = csf.live()) Engine::Guard("ContentSizeFitter", p, [&] { p->SetLayout(); });
    for (auto& a : f.aspects)
        if (AspectRatioFitter* p = a.live()) Engine::Guard("AspectRatioFitter", p, [&] { p->Apply(); });
    for (auto& g : f.groups)
        if (LayoutGroup* p = g.live()) Engine::Guard("LayoutGroup", p, [&] { p->SetLayout(); });
}

void UiLayout::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Render) Rebuild();
}

}  // namespace eng
