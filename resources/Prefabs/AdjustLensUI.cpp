// "Prefabs/AdjustLensUI": the lens panel. A box along the bottom, so the lens marks stay in sight,
// with the separation slider (0.5 to 1.5) and its value, the saved note, and save, reset and close.
// A clear image over the whole screen keeps taps off the panel below.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/AdjustLensUI.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

eng::Slider* MakeSlider(const std::string& name, Object* parent, Vector2 pos, Vector2 size, float min, float max) {
    eng::Slider* slider = parts::Slider(name, parent, pos, size, min, max, {48, 24});
    slider->SetValueWithoutNotify(1.f);
    return slider;
}

Object* BuildAdjustLensUI() {
    Object* root = Object::CreateUI("AdjustLensUI");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0);
    auto* panel = root->AddComponent<AdjustLensUI>();

    Object* box = parts::Element("Box", root, {0, -330}, {1300, 360});
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.1f, 0.1f, 0.1f, 0.85f);
    parts::Label("Title", box, "调节镜片距离", {0, 130}, {800, 70}, 40);

    eng::Slider* slider = MakeSlider("Slider", box, {-60, 20}, {900, 40}, 0.5f, 1.5f);
    slider->onValueChanged.AddPersistentListener(panel, "OnValueChanges");
    panel->_slider = slider;

    // The value is a number, not a text to translate.
    auto* value = parts::Element("Value", box, {510, 20}, {180, 60})->AddComponent<eng::Text>();
    value->text = "1";
    value->fontSize = 40;
    value->alignment = eng::TextAnchor::MiddleCenter;
    value->raycastTarget = false;
    panel->_text = value;

    eng::Text* saved = parts::Label("SavedText", box, "已保存", {510, 130}, {200, 60}, 32);
    saved->color = eng::Color(0.3f, 0.85f, 0.4f, 1);
    saved->gameObject()->SetActive(false);
    panel->SavedTextG = saved->gameObject();

    parts::PushButton("Save", box, "保存", {-300, -110}, {220, 90}, 36)->onClick.AddPersistentListener(panel, "OnSave");
    parts::PushButton("Retry", box, "重置", {0, -110}, {220, 90}, 36)->onClick.AddPersistentListener(panel, "OnRetry");
    parts::PushButton("Close", box, "关闭", {300, -110}, {220, 90}, 36)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/AdjustLensUI", &BuildAdjustLensUI);
}  // namespace qm
