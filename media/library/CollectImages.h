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

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"

namespace eng {
class UiImage;
}  // namespace eng

namespace qm {

class CollectPanel;

class CollectImages : public eng::Component {
    QM_COMPONENT(CollectImages, eng::Component)
public:
    static void Bind(eng::ClassBinder<CollectImages>& b);

    static constexpr const char* kImageTag = "Images";
    static constexpr const char* kVideoTag = "Vidos";
    static constexpr float kCachedWait = 0.02f;
    static constexpr float kLoadWait = 0.1f;

    // ---- Fields ----
    eng::Ref<eng::VideoPlayer> mediaPlayer;  // template: on a child, beside a text element; disabled
    eng::TextureRef<eng::Texture2D> texture;  // the thumbnail
    int thisIndex = -1;                       // position among the panel's cells at the last load
    eng::Ref<CollectPanel> collPanel;

    // The file: the object's name.
    const std::string& path() const;
    // The cell's own image, which shows the thumbnail.
    eng::UiImage* image() const;
    // Whether the thumbnail is showing (only then does a click open the file).
    bool showing() const;
    // Shows the texture as the thumbnail, untinted (the empty-cell colour goes). Null: nothing.
    void Show(eng::Texture2D* t2d);

    void LoadPAFileName(CollectPanel* panel);
    void OnClick();
    void OnDelete();
    void OnRayUp();
    void Ignore() {}
    eng::Routine GetNumTextrue();

    void OnDestroy() override;

private:
    void HandleEvent(eng::VideoPlayer* player, eng::VideoEventType type, eng::VideoErrorCode code);
    void DropPlayer(float playerDelay);
    void ShowAndCache(eng::Texture2D* t2d);

    int listenerId_ = 0;
    bool grabbing_ = false;
};

}  // namespace qm
