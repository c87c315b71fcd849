// The switches for the two ways of opening the menu without a button: the head-shake gesture (mark 0,
// key "shakeHeadOpenMenu_dis" present = off, effective at once through InitSet::isShakeMenu) and the
// three open-menu objects of gaze mode (mark 1, key "noButShowMenuOpenMenu_dis" present = off, effective
// at the next scene start). A template object of the settings screen: shown and hidden, not made and
// destroyed.
//
// Template bindings: "OnClick" (int 0 or 1, the switches), "OnClose".
#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class NoButtonOpenMenuPanel : public eng::Component {
    QM_COMPONENT(NoButtonOpenMenuPanel, eng::Component)
public:
    static void Bind(eng::ClassBinder<NoButtonOpenMenuPanel>& b) {
        b.Method("OnClick", &NoButtonOpenMenuPanel::OnClick);
        b.Method("OnClose", &NoButtonOpenMenuPanel::OnClose);
    }

    // 0: the head shake opens the menu; 1: the open-menu objects are shown. On while active.
    std::array<eng::Ref<eng::Object>, 2> markGs;

    // Toggles mark `inx` and saves it (0 or 1; other indexes change nothing).
    void OnClick(int inx);
    // Hides the panel; the open-panel stack is not touched.
    void OnClose();

    void Start() override;

private:
    void Prompt(const char* text);
};

}  // namespace qm
