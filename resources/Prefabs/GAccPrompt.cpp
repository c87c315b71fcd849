// "Prefabs/GAccPrompt": the calibration prompt of tracking type 3. Child 0 is the first stage (hold the
// phone as shown and sweep the head), child 1 the second (turn back), hidden until the sweep is done.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "vrview/GAccPrompt.h"

namespace qm {
namespace {

eng::Object* BuildGAccPrompt() {
    const Style& s = Style::Get();
    eng::Object* root = eng::Object::CreateUI("GAccPrompt");
    root->rectTransform()->SetSizeDelta({900, 360});
    auto* prompt = root->AddComponent<GAccPrompt>();

    eng::Object* first = kit::Element("Prompt", root, {0, 0}, {900, 360});
    kit::Fill(first, s.toast, false);
    kit::Fill(kit::Element("Phone", first, {0, 80}, {240, 120}), s.glyphSoft, false);  // the phone held sideways
    kit::Label("Text", first, "陀螺仪校准：请缓慢向一侧转头半圈", {0, -90}, {860, 100}, s.fontLarge);
    prompt->PromptT = first->transform();

    eng::Object* second = kit::Element("Prompt2", root, {0, 0}, {900, 360});
    kit::Fill(second, s.toast, false);
    kit::Label("Text", second, "请往回转头约 30 度", {0, 0}, {860, 100}, s.fontLarge);
    second->SetActive(false);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/GAccPrompt", &BuildGAccPrompt);
}  // namespace qm
