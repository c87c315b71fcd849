// The world-space canvas of a content scene: the in-view menu and the controller input. For now only
// what the hub reaches; the input handling and the menu come with the component's own screen.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class CanvasWorld : public eng::Component {
    QM_COMPONENT(CanvasWorld, eng::Component)
public:
    static void Bind(eng::ClassBinder<CanvasWorld>& b) { b.Method("OnMenuWorldClose", &CanvasWorld::OnMenuWorldClose); }

    // The current album folder: absolute, ending with "/"; "" until one is chosen. Memory only.
    static std::string NewFolderPath;
    // Folder of the held listing; "1" until the first listing.
    static std::string OldFolderPath;

    eng::Ref<eng::Object> EventPanelG;  // the playback panel

    // Closes the world menu if one is open.
    void OnMenuWorldClose();

    int menuWorldCloseCount = 0;  // calls seen, until the menu itself lands
};

}  // namespace qm
