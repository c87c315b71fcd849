/*
 * Keeps a toggle's state, its graphic and its group in step. Clicks and both setters go through
 * Set, which may refuse, then stores the state, has the group turn the others off and notifies
 * last. The group switches those others off by writing isOn_ itself, not through Set.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace eng {

void Toggle::Bind(ClassBinder<Toggle>& b) {
    b.Method("SetIsOn", &Toggle::SetIsOn).Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

ToggleGroup* Toggle::group() const { return group_.live(); }
Graphic* Toggle::graphic() const { return graphic_.live(); }

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group()) old->Unregister(this);
    group_ = g;
    if (!g) return;
    g->Register(this);
    // Joining while on makes this toggle the group's choice, even over a member that was on
    // before.
    if (isOn_ && isActiveAndEnabled() && g->isActiveAndEnabled()) g->NotifyToggleOn(this, true);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // The last one on stays on when its group needs one on.
    if (grouped && !on && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->toggles()) otherOn = otherOn || (t != this && t->isOn_);
        if (!otherOn) return;
    }
    isOn_ = on;
    ShowGraphic();
    // isOn_ is already stored here, so handlers of the members going off see this toggle on.
    if (grouped && on) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.live()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (Accepts(e)) SetIsOn(!isOn_);
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group()) g->Unregister(this);
}

}  // namespace eng
