// The playback-speed popup ("Prefabs/PlayingSpeedUI"): its step buttons send the step to the panel
// that opened it, which applies and shows the speed (the text on child 2 of child 0). It is on the
// hub's open-panel stack while it exists; "OnClose" (its close control, the back key) removes it.
#pragma once
#include "platform/engine/Component.h"
#include "shell/CanvasScene.h"

namespace qm {

class EventPanelBase;

class PlayingSpeedUI : public eng::Component {
    QM_COMPONENT(PlayingSpeedUI, eng::Component)
public:
    static void Bind(eng::ClassBinder<PlayingSpeedUI>& b) {
        b.Method("OnPlaySpeedAdjust", &PlayingSpeedUI::OnPlaySpeedAdjust);
        b.Method("OnClose", &PlayingSpeedUI::OnClose);
    }

    eng::Ref<EventPanelBase> epb;

    void OnPlaySpeedAdjust(float step);
    void OnClose();

private:
    PanelClose close_;  // stacked by the playback panel that opens it
};

}  // namespace qm
