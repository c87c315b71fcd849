// "Prefabs/SafetyWarning": the safety warning, for the scenes to place (it is not opened by code). A
// full-screen dark layer with the title, the four warning texts (filled by SafetyWarning itself), the
// "do not show again" option with its mark, quit and confirm.
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/SafetyWarning.h"

namespace qm {
namespace {

using eng::Object;

// The scene's Chinese texts; with the language flag off the entry "SafetyWarning" replaces them.
constexpr const char* kParts[4] = {
    "请在安全的环境中使用：坐下或站在空旷处，远离楼梯、窗户、家具和他人。",
    "戴上眼镜盒后看不到周围环境，请勿在行走、骑车或驾驶时使用。",
    "每使用30分钟请休息10分钟；如感到头晕、恶心、眼睛疲劳或其他不适，请立即停止使用。",
    "儿童须在成人陪同下使用；患有癫痫等疾病者请遵医嘱使用。",
};

Object* BuildSafetyWarning() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("SafetyWarning");
    kit::Fill(root, s.window);
    auto* warning = root->AddComponent<SafetyWarning>();

    kit::Label("Title", root, "安全提示", {0, 420}, {900, 100}, s.fontDisplay);
    for (int i = 0; i < 4; ++i) {
        // Filled by SafetyWarning itself, so not a template text.
        Object* o = kit::Element("Text" + std::to_string(i), root, {0, 270.f - 150.f * i}, {1500, 130});
        eng::Text* t = kit::Plain(o, kParts[i], s.fontLarge);
        t->alignment = eng::TextAnchor::MiddleLeft;
        warning->texts[i] = t;
    }

    eng::Button* noShow = kit::PushButton("NoShow", root, "不再提示", {-560, -380}, {360, 100}, s.fontBody);
    noShow->onClick.AddPersistentListener(warning, "markerNoShow");
    warning->checkMarkG = kit::Mark(noShow->gameObject());
    kit::PushButton("Quit", root, "退出", {120, -380}, {300, 110}, s.fontLarge)->onClick.AddPersistentListener(warning, "OnQuit");
    kit::PushButton("Confirm", root, "我知道了", {540, -380}, {360, 110}, s.fontLarge)
        ->onClick.AddPersistentListener(warning, "OnConfirm");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/SafetyWarning", &BuildSafetyWarning);
}  // namespace qm
