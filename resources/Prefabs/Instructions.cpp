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
#include "resources/Prefabs/Kit.h"
#include "shell/Instructions.h"

namespace qm {
namespace {

using eng::Object;

// The visible window of the scroll view in canvas units; the height is also the starting height of
// the content.
constexpr float kViewW = 1500, kViewH = 760;

Object* BuildInstructions() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("Instructions");
    kit::Fill(root, s.window);
    auto* panel = root->AddComponent<Instructions>();

    kit::Label("Title", root, "使用说明", {0, 450}, {800, 90}, s.fontDisplay);

    Object* view = kit::Element("Scroll View", root, {0, -20}, {kViewW, kViewH});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    Object* viewport = kit::FullScreen("Viewport", view);
    kit::Fill(viewport, s.inset);
    viewport->AddComponent<eng::Mask>();

    Object* content = Object::CreateUI("Content", viewport);
    auto* crt = content->rectTransform();
    // Anchors and pivot on the top edge keep the start of the text in place when the height
    // changes, so longer content extends downward. The zero width delta means exactly the
    // viewport's width.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, kViewH});
    crt->SetAnchoredPosition({0, 0});

    Object* textObj = Object::CreateUI("Text", content);
    auto* trt = textObj->rectTransform();
    trt->SetAnchors({0, 1}, {1, 1});
    trt->SetPivot({0.5f, 1});
    // The width delta is relative to the 1500-unit content, so lines get 1420 units, 40 free on
    // either side. The height starts at zero because the fitter below supplies it.
    trt->SetSizeDelta({-80, 0});
    trt->SetAnchoredPosition({0, -30});
    auto* text = textObj->AddComponent<eng::Text>();
    text->fontSize = s.fontBody;
    text->lineSpacing = 1.2f;
    text->color = s.text;
    text->raycastTarget = false;
    // If the asset can't be loaded the panel still builds, with an empty text.
    text->text = eng::Resources::LoadText(std::string(Instructions::kFolder) + "Chinese (Simplified)").value_or("");
    // Fits the height alone, as the width must stay tied to the content for lines to wrap. The
    // fitter resizes the text object, not the content around it, which keeps kViewH here; the
    // panel is handed both rects below.
    textObj->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;

    scroll->content = crt;
    scroll->viewport = viewport->rectTransform();
    panel->_Content = crt;
    panel->_Text = text;

    kit::PushButton("Close", root, "关闭", {820, 450}, {200, 100}, s.fontLarge)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/Instructions", &BuildInstructions);
}  // namespace qm
