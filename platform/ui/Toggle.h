// An on/off switch: a click flips isOn and invokes onValueChanged(isOn) when it takes input (see
// Selectable). The optional graphic (the check mark) is enabled only while it is on.
//
// In a group (ToggleGroup) at most one live member is on: turning one on turns the others off, each
// notifying. When the group does not allow switching off, turning its only live "on" member off is
// refused (nothing changes, nothing is notified). Outside a live group a toggle is free.
// SetIsOnWithoutNotify changes the state (and the group's other members) without notifying anyone.
//
// Handlers: "SetIsOn" (bool), "SetIsOnWithoutNotify" (bool), and Selectable's.
#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace eng {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    QM_COMPONENT(Toggle, Selectable)
public:
    static void Bind(ClassBinder<Toggle>& b);

    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Graphic* graphic() const;
    void SetGraphic(Graphic* g);

    ToggleGroup* group() const;
    // Joins the group (null: leaves it). A toggle that is on, joining, turns the others off.
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace eng
