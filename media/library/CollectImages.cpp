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

void CollectImages::Bind(eng::ClassBinder<CollectImages>& b) { b.Method("LoadPAFileName", &CollectImages::LoadPAFileName); }

const std::string& CollectImages::path() const { return gameObject()->name(); }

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
        OpenVideo(FreePlayer(), path());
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
    GrabDone();
}

void CollectImages::OnClick() {
    if (!showing()) return;  // nothing to open until the thumbnail is there
    CollectPanel* panel = collPanel.live();
    if (!panel) return;
    panel->OnImagesPick(gameObject()->tag(), path());
}

void CollectImages::OnDelete() {
    CollectPanel* panel = collPanel.live();
    if (!panel) panel = gameObject()->GetComponentInParent<CollectPanel>();
    // A favourite that could not be written out stays, with its cell.
    if (panel && !panel->OnImagesDelete(path())) return;
    eng::Destroy(gameObject());
}

}  // namespace qm
