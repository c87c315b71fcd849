#include "scenes/WorldInput.h"

#include <string>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/CanvasScene.h"
#include "vrview/CanvasWorld.h"
#include "vrview/OpenMenuTrigger.h"
#include "vrview/VRBoxButtonsU.h"

namespace qm::scenes {
namespace {

constexpr int kIgnoreRaycastLayer = 2;
const eng::Vector2 kButtonSize{160, 80};
// Above the single screen, and above the pair of A/B screens (canvas units), whole inside the eye views.
const eng::Vector2 kSinglePos{0, 400};
const eng::Vector2 kDoublePos{0, 330};

// A world-space open-menu button: highlighted by its trigger, with the dwell progress at child 0 and a
// second progress element at child 0 of that, both hidden until a dwell starts.
eng::Object* OpenMenuButton(const std::string& name, eng::Object* world, eng::Vector2 pos) {
    eng::Object* b = kit::Element(name, world, pos, kButtonSize);
    auto* image = b->AddComponent<eng::UiImage>();
    auto* button = b->AddComponent<VRBoxButtonsU>();
    button->butImage = image;
    image->color = button->butAColor;
    button->SendObj = world;
    button->voidName = "MenuWorldOX";
    eng::Object* progress = kit::Element("Progress", b, {0, 0}, kButtonSize);
    auto* ring = progress->AddComponent<eng::UiImage>();
    ring->type = eng::UiImage::Type::Filled;
    ring->color = Style::Get().dwell;
    eng::Object* fill = kit::Element("ProgressFill", progress, {0, 0}, kButtonSize);
    kit::Fill(fill, Style::Get().dwellFill);
    fill->SetActive(false);
    progress->SetActive(false);
    return b;
}

// The trigger volume, child 1 of its button: hiding the button (the world menu does while it is open)
// also switches the volume off. Deep enough to catch the gaze target in front of the canvas.
OpenMenuTrigger* TriggerVolume(eng::Object* button) {
    eng::Object* v = kit::Element("OpenMenuTrigger", button, {0, 0}, kButtonSize);
    v->SetLayer(kIgnoreRaycastLayer);
    auto* box = v->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {kButtonSize.x, kButtonSize.y, 60};
    // No dwell sound: the scenes ship no clip for it (audS stays empty).
    return v->AddComponent<OpenMenuTrigger>();
}

}  // namespace

WorldInput AddWorldInput(const WorldInputSetup& s) {
    WorldInput out;
    if (!s.world) {
        eng::Log::Error("ddd AddWorldInput(): no world canvas");
        return out;
    }
    CanvasWorld* cw = s.world->GetComponent<CanvasWorld>();
    if (!cw) cw = s.world->AddComponent<CanvasWorld>();
    out.canvas = cw;
    cw->EventPanelG = s.panel;
    cw->canSceneScr = s.hub;
    cw->_EventPanelBut = s.eventPanelBut;
    cw->cameraT = s.cameraT;
    // Left alone when not given: the gaze cursor's own helper may have set it already.
    if (s.cursorT) cw->CursorT = s.cursorT;
    if (s.scrollRect) cw->ScrollRectCom = s.scrollRect;
    if (s.hub) {
        s.hub->canWorldScr = cw;
        for (std::size_t i = 0; i < cw->MenuWorldParentTs.size() && i < s.hub->MenuWorldParentTs.size(); ++i)
            cw->MenuWorldParentTs[i] = s.hub->MenuWorldParentTs[i];
    }

    eng::Object* close = eng::Object::CreateUI("CloseMenuWorldPos", s.world);
    out.closeMenuPos = close->transform();
    cw->CloseMenuWorldPosT = out.closeMenuPos;

    eng::Object* single = OpenMenuButton("OpenMenuWorld", s.world, kSinglePos);
    eng::Object* dbl = OpenMenuButton("OpenMenuWorld_double", s.world, kDoublePos);
    out.openMenuButtons = {single, dbl, nullptr};
    cw->OpenMenuPanelGs = {single, dbl, nullptr};

    if (s.cameraT) {
        // A stick along the view around the canvas distance, so it meets the flat canvas also toward
        // its edges. Named "Panel" so that the gaze cursor, which it crosses, leaves it alone.
        eng::Object* target = eng::Object::Create("Panel", s.cameraT->gameObject());
        target->SetLayer(kIgnoreRaycastLayer);
        target->transform()->SetLocalPosition({0, 0, s.canvasDistance});
        target->AddComponent<eng::BoxCollider>()->size = {0.2f, 0.2f, 0.4f * s.canvasDistance};
        out.gazeTarget = target;
    }
    // One trigger per layout, each with only its own pair set, so a volume reacts only in its layout.
    OpenMenuTrigger* ts = TriggerVolume(single);
    ts->OpenMenu = single;
    ts->OpenMenuTrigger2 = out.gazeTarget;
    ts->StartTextG = s.startTextG;
    OpenMenuTrigger* td = TriggerVolume(dbl);
    td->OpenMenu_double = dbl;
    td->OpenMenuTrigger2_double = out.gazeTarget;
    td->StartTextG = s.startTextG;
    out.triggers = {ts, td};
    // Captions after the progress (child 0) and the volume (child 1), so they draw over the dwell.
    for (eng::Object* b : {single, dbl}) kit::WorldCaption(b, "菜单", kButtonSize, Style::Get().fontWorldTitle);
    // A scene starts in the single layout: only its opener shows; the world canvas swaps them after.
    dbl->SetActive(false);
    return out;
}

}  // namespace qm::scenes
