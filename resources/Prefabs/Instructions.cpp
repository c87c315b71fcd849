// "Prefabs/Instructions": the instructions panel. A full-screen dark layer with the title, a vertical
// scroll view whose content holds the instructions text (sized to its lines by a content size fitter)
// and Close. The Chinese text is the asset "Localizations/InstructionTxts/Chinese (Simplified)".
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/Instructions.h"

namespace qm {
namespace {

using eng::Object;

constexpr float kViewW = 1500, kViewH = 760;

Object* BuildInstructions() {
    Object* root = Object::CreateUI("Instructions");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<eng::UiImage>()->color = eng::Color(0.08f, 0.08f, 0.1f, 0.97f);
    auto* panel = root->AddComponent<Instructions>();

    parts::Label("Title", root, "使用说明", {0, 450}, {800, 90}, 52)->color = eng::Color::white();

    Object* view = parts::Element("Scroll View", root, {0, -20}, {kViewW, kViewH});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    Object* viewport = Object::CreateUI("Viewport", view);
    viewport->rectTransform()->SetAnchors({0, 0}, {1, 1});
    viewport->rectTransform()->SetSizeDelta({0, 0});
    viewport->AddComponent<eng::UiImage>()->color = eng::Color(1, 1, 1, 0.03f);
    viewport->AddComponent<eng::Mask>();

    Object* content = Object::CreateUI("Content", viewport);
    auto* crt = content->rectTransform();
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, kViewH});
    crt->SetAnchoredPosition({0, 0});

    Object* textObj = Object::CreateUI("Text", content);
    auto* trt = textObj->rectTransform();
    trt->SetAnchors({0, 1}, {1, 1});
    trt->SetPivot({0.5f, 1});
    trt->SetSizeDelta({-80, 0});
    trt->SetAnchoredPosition({0, -30});
    auto* text = textObj->AddComponent<eng::Text>();
    text->fontSize = 36;
    text->lineSpacing = 1.2f;
    text->color = eng::Color::white();
    text->raycastTarget = false;
    text->text = eng::Resources::LoadText(std::string(Instructions::kFolder) + "Chinese (Simplified)").value_or("");
    textObj->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;

    scroll->content = crt;
    scroll->viewport = viewport->rectTransform();
    panel->_Content = crt;
    panel->_Text = text;

    eng::Button* close = parts::PushButton("Close", root, "关闭", {820, 450}, {200, 100}, 40);
    if (Object* caption = close->gameObject()->child(0)) caption->GetComponent<eng::Text>()->color = eng::Color::white();
    close->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/Instructions", &BuildInstructions);
}  // namespace qm
