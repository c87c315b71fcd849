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
#include "resources/Prefabs/Kit.h"
#include "shell/MenuLS.h"

namespace qm {
namespace {

using eng::Object;

Object* BuildMenuButsLS() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("MenuButsLS");
    auto* menu = root->AddComponent<MenuLS>();
    // The dimmed layer: a tap on it closes the menu.
    kit::MakeButton(kit::FullScreen("Mask", root), s.scrimLight)->onClick.AddPersistentListener(menu, "OnClose");

    Object* box = kit::Element("Box", root, {660, 200}, {460, 560});
    kit::Fill(box, s.box);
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
        eng::Button* b = kit::PushButton(item.name, box, item.text, {0, y}, {380, 110}, s.fontControl);
        b->onClick.AddPersistentListener(menu, item.handler);
        b->gameObject()->SetActive(false);
        menu->enableButtonGs.emplace_back(b->gameObject());
        y -= 130;
    }
    kit::PushButton("Close", box, "关闭", {0, -200}, {380, 110}, s.fontControl)->onClick.AddPersistentListener(menu, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/MenuButsLS", &BuildMenuButsLS);
}  // namespace qm
