// The import panel: a list of file cells (InsideImages) with picture and video filters, a manage mode
// whose controls save a cell's file into the gallery album "Quelmora" or take the cell off the list,
// an import button that picks several files in the phone's gallery, and a close button.
//
// An import adds one cell per picked picture or video (a file already listed is not added again) and
// loads their thumbnails one after another; the import indicator stops when the pick is cancelled,
// refused or cannot be offered, and when the cells are made. The panel is not on the open-panel stack
// (the back key does not close it) and covers the playback panel once while it lives.
//
// Handlers: "OnImport", "OnManagemet", "videoShowSwitch", "imageShowSwitch" (the toggle's check mark),
// "OnScrBarUp", "OnScrBarDown", "OnScrBarCenter" (float), "OnClose"; timer "setButtParent"; routine
// "Importing".
#pragma once
#include <string>
#include <vector>

#include "media/library/LibraryListPanel.h"
#include "platform/engine/Value.h"
#include "shell/CanvasScene.h"

namespace eng {
class Animator;
}  // namespace eng

namespace qm {

class InsidePanel : public LibraryListPanel {
    QM_COMPONENT(InsidePanel, LibraryListPanel)
public:
    static void Bind(eng::ClassBinder<InsidePanel>& b);

    static constexpr const char* kPickTitle = "Select an image or video";

    // ---- Template fields ----
    eng::Ref<eng::Object> LoadingG;            // shown while the panel opens
    eng::Ref<eng::Object> LoadingImportG;      // the import indicator
    eng::Ref<eng::Animator> ImportingAni;      // enabled with the indicator
    eng::Ref<eng::Object> ImportMptText;       // the import hint, gone after the first import with files
    eng::TemplateRef InsideImagesPre, InsideVideosPre;

    // ---- Own fields ----
    bool canLoadNext = false;  // set by a cell when its thumbnail is done

    // ---- Handlers ----
    void OnImport();
    void OnManagemet();
    void videoShowSwitch(eng::Object* checkMark);
    void imageShowSwitch(eng::Object* checkMark);
    void OnClose();  // idempotent
    void setButtParent();
    eng::Routine Importing(std::vector<std::string> paths);

    void Start() override;
    void OnDestroy() override;

private:
    void ShowImporting(bool on);
    void Filter(eng::Object* checkMark, const char* tag);
    void StringsLoaded() override;
    void OnPicked(const std::vector<std::string>& paths);

    PanelClose close_;  // not on the stack; covers its receiver until it is destroyed
};

}  // namespace qm
