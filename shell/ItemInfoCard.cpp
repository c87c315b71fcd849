/*
 * Runs the card from Init, which stacks and reveals it, to a single close through close_, reached
 * from OnClose or from OnDisable. Init has to be called from outside, as nothing here calls it.
 */
#include "shell/ItemInfoCard.h"

#include <algorithm>
#include <string>

#include "platform/device/Application.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"

namespace qm {

void ItemInfoCard::Init() {
    // The closed() test keeps a card that was already closed from being stacked again while it
    // awaits destruction.
    if (inited_ || close_.closed()) return;
    inited_ = true;
    canScr = CanvasScene::Of(this);
    if (CanvasScene* hub = canScr.live()) {
        hub->ObjsManage(true, gameObject());
        // Without isCoverPanel the card is stacked but the playback panel is left alone.
        if (isCoverPanel) close_.Cover(hub->gameObject()->child(0));
    } else {
        eng::Log::Warning("ddd ItemInfoCard.Init(): no CanvasScene at the root of " + gameObject()->ToString());
    }
    if (eng::UiImage* image = gameObject()->GetComponent<eng::UiImage>()) image->SetEnabled(true);
    if (eng::Object* content = gameObject()->child(0)) content->SetActive(true);
    if (eng::Object* sample = SampleResTextG.live()) sample->SetActive(true);
}

void ItemInfoCard::OnClose() {
    // After a first close, the OnDisable that follows the destruction finds close_ already used
    // and does nothing more.
    if (close_.CloseAll(canScr.live(), gameObject())) eng::Destroy(gameObject());
}

void ItemInfoCard::OnDisable() {
    // Destroyed without its close: still leave the stack and answer the cover.
    if (!IsAlive() && inited_) close_.CloseAll(canScr.live(), gameObject());
}

void ItemInfoCard::OnClick3() {
    const std::string url = eng::AppConfig::GetString(kSampleResourcesKey);
    if (url.empty()) {
        eng::Log::Warning(std::string("ddd ItemInfoCard.OnClick3(): no ") + kSampleResourcesKey + " in the configuration");
        return;
    }
    eng::Application::OpenURL(url);
}

}  // namespace qm
