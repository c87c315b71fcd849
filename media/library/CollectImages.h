// A cell of the favourites panel. Its object name is the favourite's absolute path and its tag says
// what it shows: "Images" (picture), "Vidos" (video) or anything else (shows and opens nothing). Child 0
// is the delete mark, shown in manage mode, whose button calls OnDelete. The cell's image keeps the
// template's empty-cell colour until a thumbnail shows (for good when the file cannot be decoded).
//
// On "LoadPAFileName" (the panel) the cell shows its thumbnail from the panel's cache, or makes it: a
// picture decoded at 256 pixels, a video's first frame (or a frame about 10 s in when the first is
// nearly blank) grabbed through its own video player. It tells the panel how long to wait before the
// next cell (NextLoading: 0.02 s from the cache, 0.1 s otherwise). Several grabs may run at once.
//
// Handlers: "LoadPAFileName" (CollectPanel), "OnClick", "OnDelete", "OnRayUp" (the world click, same
// as OnClick); "TriggerEnter", "TriggerExit", "OnRayDown" do nothing. Routine: "GetNumTextrue".
#pragma once
#include <string>

#include "media/library/ThumbnailCell.h"

namespace qm {

class CollectPanel;

class CollectImages : public ThumbnailCell {
    QM_COMPONENT(CollectImages, ThumbnailCell)
public:
    static void Bind(eng::ClassBinder<CollectImages>& b);

    static constexpr const char* kImageTag = "Images";
    static constexpr const char* kVideoTag = "Vidos";
    static constexpr float kCachedWait = 0.02f;
    static constexpr float kLoadWait = 0.1f;

    // ---- Fields ----
    // mediaPlayer: disabled in the template. thisIndex: the position among the panel's cells at the
    // last load.
    eng::Ref<CollectPanel> collPanel;

    // The file: the object's name.
    const std::string& path() const;
    // A click opens the file only while the thumbnail is showing.
    // Shows the texture as the thumbnail, untinted (the empty-cell colour goes). Null: nothing.
    void Show(eng::Texture2D* t2d);

    void LoadPAFileName(CollectPanel* panel);
    void OnClick() override;
    void OnDelete() override;
    eng::Routine GetNumTextrue() override;

private:
    void ShowAndCache(eng::Texture2D* t2d);
};

}  // namespace qm
