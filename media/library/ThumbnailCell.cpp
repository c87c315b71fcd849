/*
 * Takes one cell's video player from opening a file to letting it go. OpenVideo adds a listener
 * once the file opens, the first frame then starts the grab coroutine, and an error or the cell's
 * destruction ends the listening. The listener id and the grabbing flag are the shared state:
 * FreePlayer hands out the player only when both are clear.
 */
#include "media/library/ThumbnailCell.h"

#include "media/library/ThumbnailMaker.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiImage.h"

namespace qm {

void ThumbnailCell::Bind(eng::ClassBinder<ThumbnailCell>& b) {
    b.Method("OnClick", &ThumbnailCell::OnClick)
        .Method("OnDelete", &ThumbnailCell::OnDelete)
        .Method("OnRayUp", &ThumbnailCell::OnRayUp)
        .Method("TriggerEnter", &ThumbnailCell::Ignore)
        .Method("TriggerExit", &ThumbnailCell::Ignore)
        .Method("OnRayDown", &ThumbnailCell::Ignore)
        .Method("GetNumTextrue", &ThumbnailCell::GetNumTextrue);
}

eng::UiImage* ThumbnailCell::image() const { return gameObject()->GetComponent<eng::UiImage>(); }

bool ThumbnailCell::showing() const { return ThumbnailMaker::Showing(image()); }

eng::VideoPlayer* ThumbnailCell::FreePlayer() const {
    // Either condition alone withholds the player, since || binds tighter than ?:.
    return grabbing_ || listenerId_ != 0 ? nullptr : mediaPlayer.live();
}

void ThumbnailCell::OpenVideo(eng::VideoPlayer* player, const std::string& path) {
    if (!player) return;
    player->SetEnabled(true);
    if (player->OpenMedia(path, false))
        listenerId_ = player->AddListener(
            this, [this](eng::VideoPlayer*, eng::VideoEventType t, eng::VideoErrorCode c) { HandleEvent(t, c); });
}

void ThumbnailCell::HandleEvent(eng::VideoEventType type, eng::VideoErrorCode code) {
    if (type == eng::VideoEventType::FirstFrameReady) {
        if (grabbing_) return;
        // Set before the coroutine starts, so a repeated first-frame event cannot start a second
        // grab.
        grabbing_ = true;
        StartCoroutine(GetNumTextrue());
    } else if (type == eng::VideoEventType::Error) {
        eng::Log::Info(std::string("ddd Error: ") + eng::VideoErrorCodeName(code));
        DropPlayer(0.f);
        PlayerFailed();
    }
}

void ThumbnailCell::DropPlayer(float playerDelay) {
    ThumbnailMaker::DropPlayer(mediaPlayer.live(), listenerId_, playerDelay);
    // Zero means no listener, so a later stop does not remove the same one again.
    listenerId_ = 0;
}

void ThumbnailCell::OnDestroy() {
    // The listener's lambda captures this cell, so it has to be removed before the cell is gone.
    if (eng::VideoPlayer* player = mediaPlayer.live()) ThumbnailMaker::StopPlayer(player, listenerId_);
    listenerId_ = 0;
}

}  // namespace qm
