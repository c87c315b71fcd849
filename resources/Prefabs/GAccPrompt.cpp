// "Prefabs/GAccPrompt": the calibration prompt of tracking type 3. Child 0 is the first stage (hold the
// phone as shown and sweep the head), child 1 the second (turn back), hidden until the sweep is done.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "vrview/GAccPrompt.h"

namespace qm {
namespace {

eng::Object* BuildGAccPrompt() {
    eng::Object* root = eng::Object::CreateUI("GAccPrompt");
    root->rectTransform()->SetSizeDelta({900, 360});
    auto* prompt = root->AddComponent<GAccPrompt>();

    eng::Object* first = parts::Element("Prompt", root, {0, 0}, {900, 360});
    auto* back = first->AddComponent<eng::UiImage>();
    back->color = eng::Color(0, 0, 0, 0.7f);
    back->raycastTarget = false;
    eng::Object* phone = parts::Element("Phone", first, {0, 80}, {240, 120});  // the phone held sideways
    auto* phoneImage = phone->AddComponent<eng::UiImage>();
    phoneImage->color = eng::Color(1, 1, 1, 0.9f);
    phoneImage->raycastTarget = false;
    parts::Label("Text", first, "陀螺仪校准：请缓慢向一侧转头半圈", {0, -90}, {860, 100}, 40);
    prompt->PromptT = first->transform();

    eng::Object* second = parts::Element("Prompt2", root, {0, 0}, {900, 360});
    auto* back2 = second->AddComponent<eng::UiImage>();
    back2->color = eng::Color(0, 0, 0, 0.7f);
    back2->raycastTarget = false;
    parts::Label("Text", second, "请往回转头约 30 度", {0, 0}, {860, 100}, 40);
    second->SetActive(false);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/GAccPrompt", &BuildGAccPrompt);
}  // namespace qm
