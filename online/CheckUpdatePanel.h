// The update panel ("Prefabs/CheckUpdatePanel"): the newest and the own version, and, unless field 4
// of the latest reply is "0", the list of app stores of the distribution channel (0.5 s after Init).
// Opened by the update check (a newer version is known) and by the settings screen's update entry.
// Init pushes it on the open-panel stack of the hub at its root; it leaves the stack when it closes.
//
// Without a reply in this process, or with a reply whose group 0 is short, it shows what it can (no
// newer version, no store list) and still goes on the stack.
//
// Handlers: "Init" (bool isHasCheck), "OnLinkStore", "OnClose" (also the back key's). Timer:
// "getDescription".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/CanvasScene.h"

namespace eng {
class Text;
}

namespace qm {

class CheckUpdatePanel : public eng::Component {
    QM_COMPONENT(CheckUpdatePanel, eng::Component)
public:
    static void Bind(eng::ClassBinder<CheckUpdatePanel>& b);

    // ---- Template fields ----
    eng::Ref<eng::Text> newVer;       // the newest version line
    eng::Ref<eng::Text> currentVer;   // the own version line
    eng::Ref<eng::Text> description;  // the store list; its object is shown with the list

    static constexpr const char* kNewVersionText = "检查到新版本：";
    static constexpr const char* kNoNewVersionText = "没有检查到新版本！";
    static constexpr const char* kCurrentVersionText = "当前版本：";

    // isHasCheck: a newer version is known (from the update check); false: compare the reply's version.
    void Init(bool isHasCheck);
    // Opens the market address, in every channel.
    void OnLinkStore();
    // Leaves the stack and destroys the panel; a second call does nothing.
    void OnClose();
    void getDescription();

    // The store list text of a channel; empty for a channel without one ("web" and any other).
    static std::string StoreList(const std::string& channel);

private:
    PanelClose close_;  // on the stack, covering nothing
};

}  // namespace qm
