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

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"

namespace eng {
class Sprite;
class UiImage;
}  // namespace eng

namespace qm {

class InsidePanel;

class InsideImages : public eng::Component {
    QM_COMPONENT(InsideImages, eng::Component)
public:
    static void Bind(eng::ClassBinder<InsideImages>& b);

    static constexpr const char* kAlbum = "Quelmora";
    static constexpr float kTimeout = 3.f;

    // ---- Fields ----
    eng::Ref<eng::VideoPlayer> mediaPlayer;  // template: on a child, with a text element
    std::shared_ptr<eng::Sprite> successSpr;  // template: shown on the save control after a save
    eng::Ref<InsidePanel> insPanel;
    int thisIndex = -1;
    std::string path;  // absolute; when empty, CanvasWorld::NewFolderPath + the cell's name
    eng::TextureRef<eng::Texture2D> texture;

    // Records panel, index and path and loads the thumbnail (`ready`: one made already).
    void LoadPAFileName(InsidePanel* panel, int index, eng::Texture2D* ready);
    void NextLoad();
    void OnSave();
    void OnDelete();
    void OnClick() {}
    void OnRayUp() { OnClick(); }
    void Ignore() {}
    eng::Routine GetNumTextrue();

    bool saved() const { return saved_; }
    bool showing() const;

    void OnDestroy() override;

private:
    eng::UiImage* image() const;
    void Show(eng::Texture2D* t2d);
    void DropPlaceholder();
    void HandleEvent(eng::VideoPlayer* player, eng::VideoEventType type, eng::VideoErrorCode code);

    int listenerId_ = 0;
    bool grabbing_ = false;
    bool saved_ = false;
};

}  // namespace qm
