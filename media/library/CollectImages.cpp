#include "media/library/CollectImages.h"

#include <memory>

#include "media/library/CollectPanel.h"
#include "media/library/ThumbnailMaker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace qm {

void CollectImages::Bind(eng::ClassBinder<CollectImages>& b) {
    b.Method("LoadPAFileName", &CollectImages::LoadPAFileName)
        .Method("OnClick", &CollectImages::OnClick)
        .Method("OnDelete", &CollectImages::OnDelete)
        .Method("OnRayUp", &CollectImages::OnRayUp)
        .Method("TriggerEnter", &CollectImages::Ignore)
        .Method("TriggerExit", &CollectImages::Ignore)
        .Method("OnRayDown", &CollectImages::Ignore)
        .Method("GetNumTextrue", &CollectImages::GetNumTextrue);
}

const std::string& CollectImages::path() const { return gameObject()->name(); }

eng::UiImage* CollectImages::image() const { return gameObject()->GetComponent<eng::UiImage>(); }

bool CollectImages::showing() const { return ThumbnailMaker::Showing(image()); }

void CollectImages::LoadPAFileName(CollectPanel* panel) {
    if (!panel) return;
    collPanel = panel;
    thisIndex = transform()->GetSiblingIndex();
    int slot = CollectPanel::CacheSlot(thisIndex, path());
    texture = CollectPanel::getPhotoAlbumImagesT2Ds(slot);
    if (texture) {
        panel->NextLoading = kCachedWait;
        Show(texture.get());
        return;
    }
    panel->NextLoading = kLoadWait;
    if (gameObject()->CompareTag(kVideoTag)) {
        eng::VideoPlayer* player = mediaPlayer.live();
        if (!player || grabbing_ || listenerId_ != 0) return;
        player->SetEnabled(true);
        if (player->OpenMedia(path(), false)) {
            listenerId_ = player->AddListener(this, [this](eng::VideoPlayer* p, eng::VideoEventType t, eng::VideoErrorCode c) {
                HandleEvent(p, t, c);
            });
        }
    } else if (gameObject()->CompareTag(kImageTag)) {
        if (eng::Texture2D* t2d = ThumbnailMaker::LoadPicture(path(), ThumbnailMaker::kFavouritesPictureMax)) {
            ShowAndCache(t2d);
            eng::Resources::UnloadUnusedAssets();
        }
    }
}

void CollectImages::Show(eng::Texture2D* t2d) {
    eng::UiImage* img = image();
    ThumbnailMaker::Show(img, t2d);
    // The template's empty-cell colour would tint the thumbnail.
    if (ThumbnailMaker::Showing(img)) img->color = eng::Color::white();
}

void CollectImages::ShowAndCache(eng::Texture2D* t2d) {
    texture = t2d;
    Show(t2d);
    // The cell may have moved since it started: its slot follows its favourite.
    int slot = CollectPanel::CacheSlot(thisIndex, path());
    if (slot >= 0) CollectPanel::AddThumbnailT2Ds_Coll(slot, t2d);
}

void CollectImages::HandleEvent(eng::VideoPlayer*, eng::VideoEventType type, eng::VideoErrorCode code) {
    if (type == eng::VideoEventType::FirstFrameReady) {
        if (grabbing_) return;
        grabbing_ = true;
        StartCoroutine(GetNumTextrue());
    } else if (type == eng::VideoEventType::Error) {
        eng::Log::Info(std::string("ddd Error: ") + eng::VideoErrorCodeName(code));
        DropPlayer(0.f);
    }
}

void CollectImages::DropPlayer(float playerDelay) {
    ThumbnailMaker::DropPlayer(mediaPlayer.live(), listenerId_, playerDelay);
    listenerId_ = 0;
}

eng::Routine CollectImages::GetNumTextrue() {
    auto grab = std::make_shared<ThumbnailMaker::Grab>();
    co_await ThumbnailMaker::GrabFrames(mediaPlayer, grab);
    // The text element goes at once, the player a little later.
    DropPlayer(0.1f);
    if (grab->texture) {
        grab->texture->SetName("Vido");
        ShowAndCache(grab->texture.get());
    }
    co_await eng::WaitForSeconds(ThumbnailMaker::kStep);
    eng::Resources::UnloadUnusedAssets();
    co_await eng::WaitForSeconds(ThumbnailMaker::kStep);
    grabbing_ = false;
}

void CollectImages::OnClick() {
    if (!showing()) return;  // nothing to open until the thumbnail is there
    CollectPanel* panel = collPanel.live();
    if (!panel) return;
    panel->OnImagesPick(gameObject()->tag(), path());
}

void CollectImages::OnRayUp() { OnClick(); }

void CollectImages::OnDelete() {
    CollectPanel* panel = collPanel.live();
    if (!panel) panel = gameObject()->GetComponentInParent<CollectPanel>();
    // A favourite that could not be written out stays, with its cell.
    if (panel && !panel->OnImagesDelete(path())) return;
    eng::Destroy(gameObject());
}

void CollectImages::OnDestroy() {
    if (eng::VideoPlayer* player = mediaPlayer.live()) ThumbnailMaker::StopPlayer(player, listenerId_);
    listenerId_ = 0;
}

}  // namespace qm
