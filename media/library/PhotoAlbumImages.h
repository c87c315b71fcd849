// A cell of the folder album's grid: a sub-folder ("Folders"), a picture ("Images") or a video
// ("Vidos", spelled so) of the album's folder; the object's name is the entry name, its tag the kind.
//
// The album's thumbnail queue sends "LoadPAFileName": the cell makes its thumbnail once (a picture
// decoded at most 300 on its longer side, a video's first frame, or the frame about 10 s in when that is
// nearly blank), shows it, puts it in the album's cache at `index`, and hands the queue on with
// `nextLoad` (armed after 0.02 s, and after 6 s as a time-out; a video cell that waits for its grab arms
// only the time-out and hands on when the grab ends).
//
// Clicks come as "OnRayUp" (controller ray or gaze dwell), `OnEnter` (bound in the template) or the
// cell's button (`OnClick`); all three do the same. "TriggerEnter", "TriggerExit", "OnRayDown" and
// `OnExit` do nothing.
#pragma once
#include <string>

#include "media/library/ThumbnailMaker.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/UiImage.h"

namespace qm {

class SystemAlbum;
class CollectPanel;

class PhotoAlbumImages : public eng::Component {
    QM_COMPONENT(PhotoAlbumImages, eng::Component)
public:
    static void Bind(eng::ClassBinder<PhotoAlbumImages>& b);

    static constexpr float kHandOnSeconds = 0.02f;
    static constexpr float kTimeoutSeconds = 6.f;
    // The cell's centre, relative to the grid's visible top, must lie in this band for a click to
    // count; outside it the album closes (the click came through a cell scrolled out of view).
    static constexpr float kBandTop = 36.74f;
    static constexpr float kBandBottom = -495.86f;

    // ---- Template ----
    eng::Ref<eng::VideoPlayer> mediaPlayer;  // on picture and video cells; disabled until a video opens
    eng::Ref<eng::UiImage> image;             // shows the thumbnail
    eng::TemplateRef checkMarkPre;            // the pick-mode check mark

    // ---- Given by the album when the cell is made ----
    eng::Ref<SystemAlbum> sysAlbum;
    int index = -1;                           // the entry's listing index
    ThumbnailMaker::Thumbnail texture;        // from the cache, or made here
    eng::Ref<CollectPanel> collPanelClone;    // pick mode: the favourites panel

    // ---- State ----
    bool isLoaded = false;
    eng::Ref<eng::Object> checkMarkClone;
    int listenerId = 0;

    // The file (or folder) this cell stands for: the album folder + the entry name.
    std::string Path() const;

    void LoadPAFileName();
    void nextLoad();
    void HandleEvent(eng::VideoPlayer* player, eng::VideoEventType type, eng::VideoErrorCode code);
    eng::Routine GetNumTextrue();

    void OnClick();
    void OnRayUp() { OnClick(); }
    void OnEnter() { OnClick(); }
    void OnExit() {}
    void TriggerEnter() {}
    void TriggerExit() {}
    void OnRayDown() {}

private:
    void ArmHandOn();
    void DropPlayer();
};

}  // namespace qm
