#include "vrview/WorldCursor.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "shell/InitSet.h"
#include "vrview/CanvasWorld.h"
#include "vrview/VRBoxButtonsDUSendStr.h"

namespace qm {

float WorldCursor::nextRayClick = 0;

namespace {

const bool kReset = eng::Statics::Register([] { WorldCursor::nextRayClick = 0; });

constexpr float kDwellSeconds = 2.f;
constexpr float kCoolDownSeconds = 1.f;

bool IsPanel(const eng::Object* o) { return o->name() == "Panel"; }

bool IsHoldButton(const eng::Object* o) { return o->GetComponent<VRBoxButtonsDUSendStr>() != nullptr; }

void Show(const eng::Ref<eng::Object>& g, bool show) {
    eng::Object* o = g.live();
    if (!o) return;
    o->SetActive(show);
    // The engine's animator keeps its state across hiding; the fill must start over with each dwell.
    if (show)
        if (auto* anim = o->GetComponent<eng::Animator>(); anim && !anim->defaultState.empty())
            anim->Play(anim->defaultState, 0.f);
}

}  // namespace

void WorldCursor::OnTriggerEnter(eng::Collider* other) {
    transform()->SetLocalPosition({0, 0, -90});
    eng::Object* o = other->attachedObject();
    if (IsPanel(o)) return;
    if (o->activeInHierarchy()) o->SendMessage("TriggerEnter");
    if (InitSet::isVRBoxBut) return;
    // During the cool-down nothing is queued: the object is only highlighted.
    if (nextRayClick > eng::Time::time()) return;
    OtherG = o;
    Show(progressBarG, true);
    CancelInvoke("LoadingGFalse");
    Invoke("LoadingGFalse", kDwellSeconds);
}

void WorldCursor::OnTriggerExit(eng::Collider* other) {
    eng::Object* o = other->attachedObject();
    if (IsPanel(o)) return;
    if (o->activeInHierarchy()) o->SendMessage("TriggerExit");
    if (InitSet::isVRBoxBut) return;
    // Boxes of neighbouring buttons overlap the cursor together for a frame or more: leaving one that
    // is not the dwelled one must not touch the dwell that runs on the other.
    if (OtherG.get() != o) return;
    if (IsInvoking("LoadingGFalse")) {
        CancelDwell();
    } else if (OtherG && IsHoldButton(o)) {
        o->SendMessage("OnRayUp");
    }
    OtherG = nullptr;
}

void WorldCursor::LoadingGFalse() {
    Show(progressBarG, false);
    eng::Object* o = OtherG.live();
    // Destroyed or hidden during the dwell: it was left without an exit, so there is nothing to click.
    if (!o || !o->activeInHierarchy()) return;
    if (o->name() == "OpenMenuMR") {
        o->SendMessage("OnRayUp");
    } else if (CanvasWorld* cw = cWor.live()) {
        // A hold button gets a press (its release comes from leaving it); any other a release, which
        // with the world menu open casts the camera ray and clicks what it hits.
        cw->OnVRBoxClick(IsHoldButton(o));
    }
    nextRayClick = eng::Time::time() + kCoolDownSeconds;
}

void WorldCursor::OnClicked() {
    if (IsInvoking("LoadingGFalse")) CancelDwell();
}

void WorldCursor::OnDisable() {
    // Deactivation ends the trigger pairs without exits: forget the dwell here.
    CancelDwell();
    OtherG = nullptr;
}

void WorldCursor::CancelDwell() {
    CancelInvoke("LoadingGFalse");
    Show(progressBarG, false);
}

}  // namespace qm
