// Makes its toggles a choice of one: see Toggle. At its first start, a group that does not allow
// switching off and has no live member on turns its first live member on (notifying), and of several
// members on it keeps the first.
#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace eng {

class Toggle;

class ToggleGroup : public Component {
    QM_COMPONENT(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;

    // The live members, in the order they joined.
    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the live members that are on
    // Turns every member off (only when switching off is allowed; otherwise logs).
    void SetAllTogglesOff(bool notify = true);

    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // `on` was turned on: every other live member goes off.
    void NotifyToggleOn(Toggle* on, bool notify);

    std::vector<Ref<Component>> members_;
};

}  // namespace eng
