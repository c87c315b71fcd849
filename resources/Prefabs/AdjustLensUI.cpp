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
#include "resources/Prefabs/Kit.h"
#include "shell/AdjustLensUI.h"

namespace qm {
namespace {

using eng::Object;

Object* BuildAdjustLensUI() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("AdjustLensUI");
    kit::Fill(root, eng::Color::clear());
    auto* panel = root->AddComponent<AdjustLensUI>();

    Object* box = kit::Element("Box", root, {0, -330}, {1300, 360});
    kit::Fill(box, s.box);
    kit::Label("Title", box, "调节镜片距离", {0, 130}, {800, 70}, s.fontLarge);

    eng::Slider* slider = kit::Slider("Slider", box, {-60, 20}, {900, 40}, 0.5f, 1.5f);
    slider->SetValueWithoutNotify(1.f);
    slider->onValueChanged.AddPersistentListener(panel, "OnValueChanges");
    panel->_slider = slider;

    // The value is a number, not a text to translate.
    panel->_text = kit::Plain(kit::Element("Value", box, {510, 20}, {180, 60}), "1", s.fontLarge);

    eng::Text* saved = kit::Label("SavedText", box, "已保存", {510, 130}, {200, 60}, s.fontControl);
    saved->color = s.ok;
    saved->gameObject()->SetActive(false);
    panel->SavedTextG = saved->gameObject();

    kit::PushButton("Save", box, "保存", {-300, -110}, {220, 90}, s.fontBody)->onClick.AddPersistentListener(panel, "OnSave");
    kit::PushButton("Retry", box, "重置", {0, -110}, {220, 90}, s.fontBody)->onClick.AddPersistentListener(panel, "OnRetry");
    kit::PushButton("Close", box, "关闭", {300, -110}, {220, 90}, s.fontBody)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/AdjustLensUI", &BuildAdjustLensUI);
}  // namespace qm
