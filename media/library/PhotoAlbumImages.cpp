/*
 * Gives one grid cell its thumbnail and turns a click on it into entering a folder, toggling a
 * mark or opening a file. SystemAlbum sends LoadPAFileName to one queued cell at a time, and the
 * cell must end by calling nextLoad, or the album's queue stops and its loading state stays on.
 * Pictures are decoded in the call, while videos go through player events and the GetNumTextrue
 * coroutine. Finished textures go into the album's cache under the cell's index, so a cell made
 * again for the same entry can start with its texture.
 */
#include "media/library/PhotoAlbumImages.h"

#include <sys/stat.h>

#include <memory>

#include "media/library/CollectPanel.h"
#include "media/library/SystemAlbum.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"
#include "vrview/CanvasWorld.h"

namespace qm {

// LoadPAFileName is sent by name from SystemAlbum and nextLoad is invoked by name here, so these
// strings must change together with their callers.
void PhotoAlbumImages::Bind(eng::ClassBinder<PhotoAlbumImages>& b) {
    b.Method("LoadPAFileName", &PhotoAlbumImages::LoadPAFileName)
        .Method("nextLoad", &PhotoAlbumImages::nextLoad)
        .Method("GetNumTextrue", &PhotoAlbumImages::GetNumTextrue)
        .Method("OnClick", &PhotoAlbumImages::OnClick)
        .Method("OnRayUp", &PhotoAlbumImages::OnRayUp)
        .Method("OnEnter", &PhotoAlbumImages::OnEnter)
        .Method("OnExit", &PhotoAlbumImages::OnExit)
        .Method("TriggerEnter", &PhotoAlbumImages::TriggerEnter)
        .Method("TriggerExit", &PhotoAlbumImages::TriggerExit)
        .Method("OnRayDown", &PhotoAlbumImages::OnRayDown);
}

// Joined by plain concatenation, so NewFolderPath must end in a slash: "/a/" and "b.jpg" give
// "/a/b.jpg". The folder is read at each call, not kept from when the cell was made.
std::string PhotoAlbumImages::Path() const { return CanvasWorld::NewFolderPath + gameObject()->name(); }

void PhotoAlbumImages::ArmHandOn() {
    Invoke("nextLoad", kHandOnSeconds);
    Invoke("nextLoad", kTimeoutSeconds);
}

void PhotoAlbumImages::nextLoad() {
    // Whichever comes first (hand-on, time-out, end of a grab) moves the queue; the others are dropped.
    CancelInvoke("nextLoad");
    if (SystemAlbum* a = sysAlbum.live()) a->nextLoadPA();
}

// The listener id is needed to stop the player, so it is zeroed only afterwards. This destroys the
// player component, not the cell; once the reference is dead a further call does nothing.
void PhotoAlbumImages::DropPlayer() {
    if (eng::VideoPlayer* p = mediaPlayer.live()) {
        ThumbnailMaker::StopPlayer(p, listenerId);
        listenerId = 0;
        eng::Destroy(p);
    }
}

void PhotoAlbumImages::LoadPAFileName() {
    // A cell asked again does no work but still hands on, since the album waits for it.
    if (isLoaded) {
        Invoke("nextLoad", kHandOnSeconds);
        return;
    }
    isLoaded = true;
    eng::Object* o = gameObject();
    if (o->CompareTag("Vidos")) {
        if (!texture) {
            if (eng::VideoPlayer* p = mediaPlayer.live()) {
                p->SetEnabled(true);
                // When opening fails no listener is added and no event will come; the time-out
                // below then moves the queue.
                if (p->OpenMedia(Path(), false))
                    listenerId = p->AddListener(this, [this](eng::VideoPlayer* pl, eng::VideoEventType t,
                                                             eng::VideoErrorCode c) { HandleEvent(pl, t, c); });
            }
            Invoke("nextLoad", kTimeoutSeconds);
            return;
        }
        // The thumbnail came from the cache, so the player has nothing left to do.
        DropPlayer();
    } else if (o->CompareTag("Images")) {
        if (!texture) {
            if (eng::Texture2D* t = ThumbnailMaker::LoadPicture(Path(), ThumbnailMaker::kAlbumPictureMax)) {
                texture = t;
                ThumbnailMaker::Show(image.live(), t);
                if (SystemAlbum* a = sysAlbum.live()) a->SetPreThumbnailT2Ds(index, t);
                eng::Resources::UnloadUnusedAssets();
            }
            // Armed whether or not the picture could be decoded, so an unreadable file does not
            // hold up the cells behind it.
            ArmHandOn();
            return;
        }
    } else {
        ArmHandOn();
        return;
    }
    ThumbnailMaker::Show(image.live(), texture.live());
    ArmHandOn();
}

// Events other than the first frame and an error are ignored. An error hands on after the short
// delay instead of waiting out the six seconds, and nextLoad then cancels the pending time-out.
void PhotoAlbumImages::HandleEvent(eng::VideoPlayer*, eng::VideoEventType type, eng::VideoErrorCode) {
    if (type == eng::VideoEventType::FirstFrameReady) {
        StartCoroutine(GetNumTextrue());
    } else if (type == eng::VideoEventType::Error) {
        DropPlayer();
        Invoke("nextLoad", kHandOnSeconds);
    }
}

eng::Routine PhotoAlbumImages::GetNumTextrue() {
    // Shared ownership lets the grab result outlive whichever of the two routines ends first.
    auto grab = std::make_shared<ThumbnailMaker::Grab>();
    co_await ThumbnailMaker::GrabFrames(mediaPlayer, grab);
    if (!grab->done) co_return;  // the player went away; the time-out moves the queue
    DropPlayer();
    // Kept on the cell as well as in the album's cache, because OnClick refuses a file cell that
    // has no texture.
    texture = grab->texture;
    ThumbnailMaker::Show(image.live(), texture.live());
    if (SystemAlbum* a = sysAlbum.live()) a->SetPreThumbnailT2Ds(index, texture.live());
    co_await eng::WaitForSeconds(ThumbnailMaker::kStep);
    eng::Resources::UnloadUnusedAssets();
    co_await eng::WaitForSeconds(ThumbnailMaker::kStep);
    nextLoad();
}

void PhotoAlbumImages::OnClick() {
    SystemAlbum* album = sysAlbum.live();
    if (!album) return;
    eng::RectTransform* content = album->ContentRecT.live();
    eng::RectTransform* self = gameObject()->rectTransform();
    // The content's scroll offset plus the cell's own, negative, offset gives its place in the
    // visible grid. Scrolled by 600, a cell at -800 gives -200 and lies in the band; one at -500
    // gives 100 and closes the album.
    const float y = (content ? content->anchoredPosition().y : 0.f) + (self ? self->anchoredPosition().y : 0.f);
    if (y > kBandTop || y < kBandBottom) {
        eng::Destroy(album->gameObject());
        return;
    }
    const std::string name = gameObject()->name();
    const std::string path = Path();
    if (gameObject()->CompareTag("Folders")) {
        // While the queue runs the folder must not change, since waiting cells build their paths
        // from NewFolderPath.
        if (album->loading()) return;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // The old path is saved first because OnSelect records it for the forward arrow.
            // Entering "b" from "/a/" leaves "/a/" in OldFolderPath and "/a/b/" in NewFolderPath.
            CanvasWorld::OldFolderPath = CanvasWorld::NewFolderPath;
            CanvasWorld::NewFolderPath = CanvasWorld::NewFolderPath + name + "/";
            album->gameObject()->SendMessage("OnSelect");
        } else {
            eng::Log::Info("文件夹不存在：" + path);
        }
        return;
    }
    // A file whose thumbnail has not been made is turned away like one that is gone.
    if (!SystemAlbumBase::FileExists(path) || !texture) {
        eng::Log::Info("文件不存在：" + path);
        return;
    }
    if (album->pickMode || collPanelClone) {
        // The favourites panel keeps the marks; its import takes them when the album is done.
        CollectPanel* favourites = collPanelClone.live();
        if (eng::Object* mark = checkMarkClone.live()) {
            eng::Destroy(mark);
            // Reset at once so the next click finds no mark and sets a new one.
            checkMarkClone.Reset();
            if (favourites) favourites->AddFormWorPath(path, false);
        } else {
            checkMarkClone = eng::Resources::Instantiate(checkMarkPre, transform());
            if (favourites) favourites->AddFormWorPath(path, true);
        }
        return;
    }
    album->OnImagesPick(gameObject()->CompareTag("Vidos") ? "LoadMovie" : "GetTexture2D", name, index);
}

}  // namespace qm
