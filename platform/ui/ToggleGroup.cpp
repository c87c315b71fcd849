/*
 * Keeps the member list and enforces the single choice. Toggles join, leave and report being
 * turned on through the private methods; each query filters the list afresh through toggles(), so
 * inactive or disabled members stay joined but do not count. Start settles the opening state.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Toggle.h"

namespace eng {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    // The cast holds because Register, the one place that adds members, takes a Toggle.
    for (const Ref<Component>& m : members_)
        if (auto* t = static_cast<Toggle*>(m.live()); t && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    if (!allowSwitchOff) {
        Log::Warning("ToggleGroup " + name() + ": SetAllTogglesOff refused; the group does not allow switching off");
        return;
    }
    for (Toggle* t : toggles()) t->Set(false, notify);
}

void ToggleGroup::Start() {
    std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        std::vector<Toggle*> all = toggles();
        if (!allowSwitchOff && !all.empty()) all.front()->Set(true, true);
        return;
    }
    // The first in joining order stays on; the rest go off and notify.
    NotifyToggleOn(on.front(), true);
}

void ToggleGroup::Register(Toggle* t) {
    Ref<Component> r(t);
    if (std::find(members_.begin(), members_.end(), r) == members_.end()) members_.push_back(r);
}

void ToggleGroup::Unregister(Toggle* t) {
    Ref<Component> r(t);
    // References whose toggle is gone are dropped in the same sweep.
    std::erase_if(members_, [&](const Ref<Component>& m) { return m == r || !m.get(); });
}

// Writes isOn_ directly, so the checks in Toggle::Set do not run again for each member.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : toggles())
        if (t != on && t->isOn_) {
            t->isOn_ = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

}  // namespace eng
