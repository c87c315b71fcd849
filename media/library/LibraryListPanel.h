// What the favourites and import panels share: a list of file cells under ContentRecT, scrolled a
// page at a time or to a fraction; a manage label that switches between its manage and done texts;
// a screen copy and a world copy (isWorClone), the world one closed from its own button in gaze mode.
// Each panel keeps its own rules for opening, closing, importing and what manage mode does to a cell.
//
// Handlers: "OnScrBarUp", "OnScrBarDown", "OnScrBarCenter" (float). All cells of the list exist, so
// paging loads nothing.
#pragma once
#include <string>

#include "media/library/SystemAlbumBase.h"
#include "platform/engine/Object.h"
#include "platform/l10n/StringTable.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace qm {

class CanvasWorld;

class LibraryListPanel : public SystemAlbumBase {
    QM_COMPONENT(LibraryListPanel, SystemAlbumBase)
public:
    static void Bind(eng::ClassBinder<LibraryListPanel>& b);

    // ---- Template fields ----
    bool isWorClone = false;
    eng::Ref<eng::RectTransform> ContentRecT;   // the cells; its parent is the viewport
    eng::Ref<eng::Text> ManagemetText;          // the manage button's label
    eng::Ref<eng::Object> CloseG, ClosePanelG;  // world copy: close button (gaze only), backdrop

    // ---- Own fields ----
    bool isSceneMR_PS = false;
    std::string ManagemetStr = "管理";
    std::string DoneStr = "完成";
    eng::LocalizedStringTable MyStringTable{"MyStringTableVary"};
    eng::Ref<CanvasWorld> canWorScr;  // world copy

    // ---- Paging ----
    void OnScrBarUp();
    void OnScrBarDown();
    void OnScrBarCenter(float v);

protected:
    // World copy: remembers the world canvas (returned; null without one), shows the close button in
    // gaze mode only and there names the backdrop "Panel", which the gaze cursor passes over.
    CanvasWorld* OpenWorldCopy();
    // Notes whether the active scene is the segmentation scene.
    void NoteScene();
    // Language flag off: empties the label and waits for the string table (LoadStrings).
    void ListenForStrings();
    // The table's texts for the manage and done labels (the Chinese text is the key); the label shows
    // the manage text and the panel stops listening. Then StringsLoaded.
    void LoadStrings(eng::StringTable& table);
    virtual void StringsLoaded() {}
    void StopListening();
    // World copy in gaze mode: the body of the menu that opened the panel (child 0 of the panel's
    // grandparent), which its opener hid, comes back.
    void ShowMenuAgain();
    // The shared start of manage: with no cell the label becomes the manage text and null comes back.
    // Otherwise `on` = whether the first cell's child 0 shows (manage mode on), the label becomes the
    // manage text when on and the done text when off, and the list's object comes back.
    eng::Object* ToggleManageLabel(bool& on);
};

}  // namespace qm
