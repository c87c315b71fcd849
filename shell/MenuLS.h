// The small menu of the scene list: instructions, settings, the store page and close. The scene list
// makes it and pushes it on the open-panel stack; its OnClose takes it off again.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class MenuLS : public eng::Component {
    QM_COMPONENT(MenuLS, eng::Component)
public:
    static void Bind(eng::ClassBinder<MenuLS>& b);

    // Template: entries 0, 1 and 2 are the small menu's buttons, shown when it starts.
    std::vector<eng::Ref<eng::Object>> enableButtonGs;

    // Takes the menu off the stack of the hub at its root (when still there) and destroys it.
    void OnClose();
    void OnOpenInstructions();
    void OnOpenSetting();
    void OtherLink();  // the app's store page

    void Start() override;

private:
    void Open(const char* path, const char* who);
};

}  // namespace qm
