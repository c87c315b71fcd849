/*
 * Sends each speed step by message name to the object of the panel held in epb, dropping it when
 * that panel is gone, and destroys the popup when its close goes through.
 */
#include "media/playback/PlayingSpeedUI.h"

#include "media/playback/EventPanelBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"

namespace qm {

void PlayingSpeedUI::OnPlaySpeedAdjust(float step) {
    if (EventPanelBase* panel = epb.live()) panel->gameObject()->SendMessage("OnPlaySpeedAdjust", step);
}

void PlayingSpeedUI::OnClose() {
    if (IsAlive() && close_.CloseAll(CanvasScene::Of(this), gameObject())) eng::Destroy(gameObject());
}

}  // namespace qm
