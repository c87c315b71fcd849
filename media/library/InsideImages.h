// A cell of the import panel: the thumbnail of one file, and two controls shown in manage mode: child 0
// takes the cell off the list (the file stays), child 1 saves the file into the gallery album
// "Quelmora" (once: both controls stop taking touches). Child 2, when present, is a placeholder removed
// once the thumbnail is there. Its tag is "Images" or "Vidos"; a click opens nothing.
//
// Handlers: "OnSave", "OnDelete", "OnClick", "OnRayUp" (the same as OnClick); "TriggerEnter",
// "TriggerExit", "OnRayDown" do nothing. Timer "NextLoad" (a 3-s time-out). Routine "GetNumTextrue".
#pragma once
#include <memory>
#include <string>

#include "media/library/ThumbnailCell.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace qm {

class InsidePanel;

class InsideImages : public ThumbnailCell {
    QM_COMPONENT(InsideImages, ThumbnailCell)
public:
    static void Bind(eng::ClassBinder<InsideImages>& b);

    static constexpr const char* kAlbum = "Quelmora";
    static constexpr float kTimeout = 3.f;

    // ---- Fields ----
    std::shared_ptr<eng::Sprite> successSpr;  // template: shown on the save control after a save
    eng::Ref<InsidePanel> insPanel;
    std::string path;  // absolute; when empty, CanvasWorld::NewFolderPath + the cell's name

    // Records panel, index and path and loads the thumbnail (`ready`: one made already).
    void LoadPAFileName(InsidePanel* panel, int index, eng::Texture2D* ready);
    void NextLoad();
    void OnSave();
    void OnDelete() override;
    void OnClick() override {}
    eng::Routine GetNumTextrue() override;

    bool saved() const { return saved_; }

private:
    void Show(eng::Texture2D* t2d);
    void DropPlaceholder();
    void PlayerFailed() override { NextLoad(); }

    bool saved_ = false;
};

}  // namespace qm
