/*
 * Times how long the gaze target stays inside the trigger and asks the hierarchy root for the
 * world menu when the dwell completes. Entering starts the LoadingGFalse timer and shows the
 * progress, leaving early cancels both, and the timer running out sends the message. OtherG
 * remembers the target in between, and WorldCursor::nextRayClick carries the cool-down shared with
 * the cursor.
 */
#include "vrview/OpenMenuTrigger.h"

#include "media/playback/PlaybackState.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/AudioSource.h"
#include "vrview/WorldCursor.h"

namespace qm {

namespace {

// Read anew on each call, so target and button follow a change of currScreen even between entering
// and leaving.
bool SingleSlot() { return PlaybackState::currScreen == 0; }

void SetActive(eng::Object* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

eng::Object* OpenMenuTrigger::Target() const {
    return (SingleSlot() ? OpenMenuTrigger2 : OpenMenuTrigger2_double).live();
}

eng::Object* OpenMenuTrigger::Button() const { return (SingleSlot() ? OpenMenu : OpenMenu_double).live(); }

void OpenMenuTrigger::HideProgress() const {
    eng::Object* button = Button();
    if (!button) return;
    eng::Object* progress = button->child(0);
    SetActive(progress ? progress->child(0) : nullptr, false);
    SetActive(progress, false);
}

void OpenMenuTrigger::OnTriggerEnter(eng::Collider* other) {
    if (WorldCursor::nextRayClick > eng::Time::time()) return;
    eng::Object* target = Target();
    if (!target || !other || other->attachedObject() != target || StartTextG) return;
    if (eng::AudioSource* a = audS.live()) a->Play();
    eng::Object* button = Button();
    eng::Object* progress = button ? button->child(0) : nullptr;
    SetActive(progress, true);
    if (button && button->activeInHierarchy()) button->SendMessage("TriggerEnter");
    OtherG = target;
    SetActive(progress ? progress->child(0) : nullptr, true);
    // Cancelling first keeps one timer at most, and a repeated entry starts the dwell again from
    // zero.
    CancelInvoke("LoadingGFalse");
    Invoke("LoadingGFalse", kDwellSeconds);
}

void OpenMenuTrigger::OnTriggerExit(eng::Collider* other) {
    eng::Object* target = Target();
    if (!target || !other || other->attachedObject() != target) return;
    if (eng::Object* button = Button(); button && button->activeInHierarchy()) button->SendMessage("TriggerExit");
    // A pending timer means the dwell was cut short; after a full dwell the progress is already
    // hidden.
    if (IsInvoking("LoadingGFalse")) {
        CancelInvoke("LoadingGFalse");
        HideProgress();
    }
    OtherG = nullptr;
}

void OpenMenuTrigger::LoadingGFalse() {
    HideProgress();
    if (!OtherG) return;
    transform()->root()->gameObject()->SendMessage("MenuWorldOX");
    // A dwell that begins at 10 s fires at 12 s and sets this to 13 s, so an entry at 12.5 s is
    // ignored.
    WorldCursor::nextRayClick = eng::Time::time() + kCoolDownSeconds;
}

}  // namespace qm
