/*
 * Serves the scene list's small menu: Start shows its three buttons, and the handlers open a
 * screen, the store page or close the menu. Both screens go through Open, which checks the
 * template first and places the instance under the root of the menu's hierarchy, so it is not a
 * child of the menu and does not go away with it.
 */
#include "shell/MenuLS.h"

#include <algorithm>
#include <string>

#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"
#include "shell/Menu.h"

namespace qm {

void MenuLS::Bind(eng::ClassBinder<MenuLS>& b) {
    b.Method("OnClose", &MenuLS::OnClose)
        .Method("OnOpenInstructions", &MenuLS::OnOpenInstructions)
        .Method("OnOpenSetting", &MenuLS::OnOpenSetting)
        .Method("OtherLink", &MenuLS::OtherLink);
}

void MenuLS::Start() {
    for (std::size_t i = 0; i < 3; ++i) {
        // A list shorter than three or a destroyed button gives null, which is logged; the
        // remaining buttons are still shown.
        eng::Object* entry = i < enableButtonGs.size() ? enableButtonGs[i].live() : nullptr;
        if (entry)
            entry->SetActive(true);
        else
            eng::Log::Warning("ddd MenuLS: no button " + std::to_string(i));
    }
}

void MenuLS::OnClose() {
    // Leaving the stack comes before the destruction, so the hub is not left holding a destroyed
    // menu.
    if (CanvasScene* hub = CanvasScene::Of(this)) hub->LeaveStack(gameObject());
    eng::Destroy(gameObject());
}

void MenuLS::Open(const char* path, const char* who) {
    if (!eng::Resources::HasTemplate(path)) {
        eng::Log::Warning(std::string("ddd ") + who + "(): no template \"" + path + "\"");
        return;
    }
    eng::Resources::Instantiate(eng::TemplateRef{path}, transform()->root());
}

void MenuLS::OnOpenInstructions() { Open("Prefabs/Instructions", "MenuLS.OnOpenInstructions"); }

void MenuLS::OnOpenSetting() { Open("Prefabs/Settings", "MenuLS.OnOpenSetting"); }

void MenuLS::OtherLink() { eng::Application::OpenURL(Menu::kStoreUrl); }

}  // namespace qm
