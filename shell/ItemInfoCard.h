// The item info card: a small panel about a scene-list entry with a link to sample media, on the scene
// canvas and on the open-panel stack from Init to OnClose. A covering card pauses the playback panel
// while it is open.
//
// Handlers: "OnClose" (close button and back key), "OnClick3" (the sample-resources link).
// Sends: "OnSysUIShow" (true at Init, false at close; covering cards only) to the playback panel.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/CanvasScene.h"

namespace qm {

class ItemInfoCard : public eng::Component {
    QM_COMPONENT(ItemInfoCard, eng::Component)
public:
    static void Bind(eng::ClassBinder<ItemInfoCard>& b) {
        b.Method("OnClose", &ItemInfoCard::OnClose).Method("OnClick3", &ItemInfoCard::OnClick3);
    }

    // ---- Template fields ----
    bool isCoverPanel = false;
    eng::Ref<eng::Object> SampleResTextG;  // may be absent

    eng::Ref<CanvasScene> canScr;  // the hub at the root, taken by Init

    // The configuration key of the sample-resources link (a cloud-drive share with its pass code).
    static constexpr const char* kSampleResourcesKey = "sampleResourcesUrl";

    // Stacks the card, covers the panel when it is a covering card, and shows the content. Without a
    // hub at the root it only shows the content. A second call does nothing.
    void Init();
    // Undoes Init and destroys the card; a second call does nothing.
    void OnClose();
    // Opens the sample-resources link of the configuration; without one it only logs.
    void OnClick3();

    void OnDisable() override;

private:
    bool inited_ = false;
    PanelClose close_;  // on the stack, covering child 0 of the scene canvas when a covering card
};

}  // namespace qm
