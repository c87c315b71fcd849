// What the favourites and import cells share: a cell whose own image shows the thumbnail of one
// file, a video's made by grabbing frames through the cell's own player (GetNumTextrue), a click
// (also the world click "OnRayUp") and a delete. The world cursor's touch events do nothing.
//
// Handlers: "OnClick", "OnRayUp", "OnDelete", "TriggerEnter", "TriggerExit", "OnRayDown" (nothing);
// routine "GetNumTextrue".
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

class ThumbnailCell : public eng::Component {
    QM_COMPONENT(ThumbnailCell, eng::Component)
public:
    static void Bind(eng::ClassBinder<ThumbnailCell>& b);

    // ---- Fields ----
    eng::Ref<eng::VideoPlayer> mediaPlayer;   // template: on a child, beside a text element
    eng::TextureRef<eng::Texture2D> texture;  // the thumbnail
    int thisIndex = -1;

    // The cell's own image, which shows the thumbnail.
    eng::UiImage* image() const;
    // Whether the thumbnail is showing.
    bool showing() const;

    virtual void OnClick() = 0;
    void OnRayUp() { OnClick(); }
    virtual void OnDelete() = 0;
    void Ignore() {}
    virtual eng::Routine GetNumTextrue() = 0;

    void OnDestroy() override;

protected:
    // The player, when no grab and no listening is under way; else null.
    eng::VideoPlayer* FreePlayer() const;
    // Enables the player and opens `path` without autoplay; when it opens, the cell listens: the first
    // frame starts GetNumTextrue (once at a time), an error is logged, drops the player and calls
    // PlayerFailed.
    void OpenVideo(eng::VideoPlayer* player, const std::string& path);
    virtual void PlayerFailed() {}
    // Stops listening, closes the media, removes the player's text element at once and the player
    // after `playerDelay` seconds.
    void DropPlayer(float playerDelay);
    // A grab routine ends.
    void GrabDone() { grabbing_ = false; }

private:
    void HandleEvent(eng::VideoEventType type, eng::VideoErrorCode code);

    int listenerId_ = 0;
    bool grabbing_ = false;
};

}  // namespace qm
