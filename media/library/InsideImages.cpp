/*
 * Loads the thumbnail of one import cell and saves its file to the gallery. LoadPAFileName goes by
 * the tag: a picture is decoded on the spot, while a video goes to a player whose frames
 * GetNumTextrue grabs later. The cell reports back through the panel's canLoadNext, which the
 * panel's import loop waits for before it starts the next cell.
 */
#include "media/library/InsideImages.h"

#include "media/library/InsidePanel.h"
#include "media/library/ThumbnailMaker.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "vrview/CanvasWorld.h"

namespace qm {

void InsideImages::Bind(eng::ClassBinder<InsideImages>& b) {
    b.Method("NextLoad", &InsideImages::NextLoad).Method("OnSave", &InsideImages::OnSave);
}

// Reached only through Show, so a cell whose thumbnail could not be made keeps its placeholder.
void InsideImages::DropPlaceholder() {
    if (gameObject()->childCount() > 2)
        if (eng::Object* placeholder = gameObject()->child(2)) eng::Destroy(placeholder);
}

void InsideImages::Show(eng::Texture2D* t2d) {
    texture = t2d;
    DropPlaceholder();
    ThumbnailMaker::Show(image(), t2d);
}

void InsideImages::LoadPAFileName(InsidePanel* panel, int index, eng::Texture2D* ready) {
    insPanel = panel;
    thisIndex = index;
    if (path.empty()) path = CanvasWorld::NewFolderPath + gameObject()->name();
    if (ready) {
        Show(ready);
        if (panel) panel->canLoadNext = true;
        return;
    }
    // Armed before the work starts: with no free player, or a video that never becomes ready, this
    // timer is what lets the panel go on.
    Invoke("NextLoad", kTimeout);
    if (gameObject()->CompareTag("Vidos")) {
        eng::VideoPlayer* player = FreePlayer();
        if (!player) return;
        player->gameObject()->SetActive(true);
        if (gameObject()->childCount() > 2)
            if (eng::Object* placeholder = gameObject()->child(2)) placeholder->SetActive(true);
        OpenVideo(player, path);
    } else if (gameObject()->CompareTag("Images")) {
        if (eng::Texture2D* t2d = ThumbnailMaker::LoadPicture(path, ThumbnailMaker::kFavouritesPictureMax)) {
            Show(t2d);
            eng::Resources::UnloadUnusedAssets();
        }
        NextLoad();
    } else {
        NextLoad();
    }
}

// The timer is cancelled first; left running, it could set canLoadNext while the panel is already
// waiting for a later cell. The panel may be gone by the time a video ends, hence the live()
// check.
void InsideImages::NextLoad() {
    CancelInvoke("NextLoad");
    if (InsidePanel* panel = insPanel.live()) panel->canLoadNext = true;
}

eng::Routine InsideImages::GetNumTextrue() {
    auto grab = std::make_shared<ThumbnailMaker::Grab>();
    co_await ThumbnailMaker::GrabFrames(mediaPlayer, grab, ThumbnailMaker::kImportPace);
    DropPlayer(0.1f);
    // Without a grabbed frame the cell shows nothing new, but GrabDone and NextLoad below still
    // run, so the list moves on.
    if (grab->texture) {
        grab->texture->SetName("Vido");
        Show(grab->texture.get());
    }
    co_await eng::NextFrame();
    eng::Resources::UnloadUnusedAssets();
    co_await eng::NextFrame();
    GrabDone();
    NextLoad();
}

void InsideImages::OnSave() {
    for (int i : {1, 0})
        if (eng::Object* control = gameObject()->child(i))
            if (auto* img = control->GetComponent<eng::UiImage>()) img->raycastTarget = false;
    if (saved_) return;
    const bool video = gameObject()->CompareTag("Vidos");
    if (!video && !gameObject()->CompareTag("Images")) return;
    // The gallery takes a plain file name; the folder part stays out of it.
    const std::size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    eng::GallerySaveResult r = video ? eng::Gallery::SaveVideoToGallery(path, kAlbum, fileName)
                                     : eng::Gallery::SaveImageToGallery(path, kAlbum, fileName);
    if (!r.ok()) {
        eng::Log::Warning("ddd OnSave(): " + r.error);
        return;
    }
    // Set only after the gallery reports success, so the icon below never changes for a failed
    // save. Without successSpr the control keeps its sprite and only its colour turns white.
    saved_ = true;
    if (eng::Object* control = gameObject()->child(1))
        if (auto* img = control->GetComponent<eng::UiImage>()) {
            if (successSpr) img->sprite = successSpr;
            img->color = eng::Color(1, 1, 1, 1);
        }
}

// This may happen while the thumbnail is still loading: the panel's wait also ends when its
// reference to the cell goes dead.
void InsideImages::OnDelete() { eng::Destroy(gameObject()); }

}  // namespace qm
