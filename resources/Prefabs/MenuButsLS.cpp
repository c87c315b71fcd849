// "Prefabs/MenuButsLS": the small menu of the scene list, laid out for a 1920 x 1080 reference canvas.
// A dimmed layer (a tap on it closes the menu) and a column of instructions, settings and the store
// page (entries 0, 1 and 2, hidden until the menu starts), with close below them.
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/HubParts.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/MenuLS.h"

namespace qm {
namespace {

using eng::Object;

Object* BuildMenuButsLS() {
    Object* root = Object::CreateUI("MenuButsLS");
    prefabs::Stretch(root);
    auto* menu = root->AddComponent<MenuLS>();

    Object* mask = Object::CreateUI("Mask", root);
    prefabs::Stretch(mask);
    auto* dim = mask->AddComponent<eng::UiImage>();
    dim->color = eng::Color(0, 0, 0, 0.45f);
    auto* maskButton = mask->AddComponent<eng::Button>();
    maskButton->targetGraphic = dim;
    maskButton->onClick.AddPersistentListener(menu, "OnClose");

    Object* box = parts::Element("Box", root, {660, 200}, {460, 560});
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.1f, 0.1f, 0.12f, 0.95f);
    struct Item {
        const char* name;
        const char* text;
        const char* handler;
    };
    const Item items[] = {{"Instructions", "使用说明", "OnOpenInstructions"},
                          {"Settings", "设置", "OnOpenSetting"},
                          {"Store", "评分", "OtherLink"}};
    float y = 190;
    for (const Item& item : items) {
        eng::Button* b = parts::PushButton(item.name, box, item.text, {0, y}, {380, 110}, 34);
        b->onClick.AddPersistentListener(menu, item.handler);
        b->gameObject()->SetActive(false);
        menu->enableButtonGs.emplace_back(b->gameObject());
        y -= 130;
    }
    parts::PushButton("Close", box, "关闭", {0, -200}, {380, 110}, 34)->onClick.AddPersistentListener(menu, "OnClose");
    for (eng::Text* t : root->GetComponentsInChildren<eng::Text>(true)) t->color = eng::Color::white();
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/MenuButsLS", &BuildMenuButsLS);
}  // namespace qm
