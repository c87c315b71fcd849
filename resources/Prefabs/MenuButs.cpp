// "Prefabs/MenuButs": the screen menu. A placeholder until the menu's buttons are laid out: the Menu
// component on a full-screen element.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/HubParts.h"
#include "shell/Menu.h"

namespace qm {
namespace {

eng::Object* BuildMenuButs() {
    eng::Object* root = eng::Object::CreateUI("MenuButs");
    prefabs::Stretch(root);
    root->AddComponent<Menu>();
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/MenuButs", &BuildMenuButs);
}  // namespace qm
