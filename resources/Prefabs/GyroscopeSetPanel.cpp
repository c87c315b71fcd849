// "Prefabs/GyroscopeSetPanel": the tracking-type popup, to be placed inactive in the template that
// shows it. Three options (types 1, 2, 3), each with a box at child 0 that takes the check mark, which
// starts on type 2, the default; and the close button.
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "vrview/GyroscopeSetPanel.h"

namespace qm {
namespace {

eng::Object* BuildGyroscopeSetPanel() {
    eng::Object* root = eng::Object::CreateUI("GyroscopeSetPanel");
    root->rectTransform()->SetSizeDelta({1000, 760});
    auto* back = root->AddComponent<eng::UiImage>();
    back->color = eng::Color(0.1f, 0.1f, 0.1f, 0.95f);
    auto* panel = root->AddComponent<GyroscopeSetPanel>();

    parts::Label("Title", root, "陀螺仪类型", {0, 300}, {900, 80}, 44);

    eng::Object* options = parts::Element("Options", root, {0, 20}, {900, 420});
    panel->parentT = options->transform();
    const char* captions[3] = {"标准陀螺仪", "新版 3D 陀螺仪（推荐）", "加速度陀螺仪（需校准）"};
    eng::Object* boxes[3] = {};
    for (int i = 0; i < 3; ++i) {
        eng::Object* option = parts::Element("Option" + std::to_string(i + 1), options, {0, 140.f - 140.f * i}, {860, 120});
        auto* image = option->AddComponent<eng::UiImage>();
        image->color = eng::Color(0.2f, 0.2f, 0.2f, 0.9f);
        auto* button = option->AddComponent<eng::Button>();
        button->targetGraphic = image;
        button->onClick.AddPersistentListener(panel, "OnSwitch", i + 1);
        boxes[i] = parts::Element("CheckBox", option, {-370, 0}, {60, 60});  // child 0
        auto* box = boxes[i]->AddComponent<eng::UiImage>();
        box->color = eng::Color(1, 1, 1, 0.3f);
        box->raycastTarget = false;
        parts::Label("Text", option, captions[i], {40, 0}, {700, 100}, 36);
    }

    eng::Object* mark = parts::Element("CheckMark", boxes[1], {0, 0}, {44, 44});
    auto* markImage = mark->AddComponent<eng::UiImage>();
    markImage->color = eng::Color(0.2f, 0.8f, 0.3f, 1.f);
    markImage->raycastTarget = false;
    panel->checkMarkT = mark->transform();

    parts::PushButton("Close", root, "确定", {0, -300}, {300, 100}, 36)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/GyroscopeSetPanel", &BuildGyroscopeSetPanel);
}  // namespace qm
