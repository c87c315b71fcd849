/*
 * Runs the gallery picker sheet from permission check to answer. OnInit stores the receiver and
 * the hub, then either stays quiet, asks through OnInit2 or shows the refusal prompt. Each pick
 * raises the loading overlay and gives the gallery a callback that holds a weak reference to the
 * sheet; the callback ends in OnPicked or OnImported, which send the answer and close. After an
 * accepted single pick the overlay is left up for the receiver to take down, while the other
 * endings lower it here.
 */
#include "media/library/SelectingAlbumType.h"

#include <algorithm>

#include "media/library/SystemAlbum.h"
#include "media/playback/MediaPickAnswer.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Button.h"
#include "shell/CanvasScene.h"
#include "vrview/CanvasWorld.h"

namespace qm {

using eng::Gallery;
using eng::GalleryMediaType;
using eng::GalleryPermission;

void SelectingAlbumType::Bind(eng::ClassBinder<SelectingAlbumType>& b) {
    b.Method("OnClose", &SelectingAlbumType::OnClose)
        .Method("PickVideo", &SelectingAlbumType::PickVideo)
        .Method("PickImage", &SelectingAlbumType::PickImage)
        .Method("PickImageOrVideo", &SelectingAlbumType::PickImageOrVideo)
        .Method("NoAlbumPermission", &SelectingAlbumType::NoAlbumPermission)
        .Method("SetFolderPath", &SelectingAlbumType::SetFolderPath)
        .Method("OnInit2", &SelectingAlbumType::OnInit2);
}

// Without a live hub there is no overlay to change and the call does nothing.
void SelectingAlbumType::ShowLoading(bool show) {
    if (CanvasScene* hub = canSceScr.live()) hub->LoadingVoideoShow(show, false, "");
}

// ---- Permissions ----

void SelectingAlbumType::OnInit(eng::Object* r, CanvasScene* c) {
    receiveObject = r;
    canSceScr = c;
    GalleryPermission video = Gallery::CheckPermission(GalleryMediaType::Video);
    GalleryPermission image = Gallery::CheckPermission(GalleryMediaType::Image);
    // With both permissions held the sheet simply waits for a button.
    if (video == GalleryPermission::Granted && image == GalleryPermission::Granted) return;
    // One permission that may still be asked for is enough to show the prompt, even when the other
    // is already denied.
    if (video == GalleryPermission::ShouldAsk || image == GalleryPermission::ShouldAsk)
        StartCoroutine(OnInit2());
    else
        NoAlbumPermission();
}

eng::Routine SelectingAlbumType::OnInit2() {
    // Cleared before the dialog opens, so that after the wait true can only mean that this
    // dialog's action was clicked.
    isApply_ = false;
    eng::Ref<eng::Button> action;
    if (CanvasScene* hub = canSceScr.live())
        action = hub->OnPromptMsgButton2(kAskText, kAskCancel, kAskAction);
    else
        eng::Log::Warning("ddd OnInit2(): no hub to ask through");
    if (eng::Button* b = action.live()) {
        // The listener belongs to a button that can outlive the sheet, so it holds a reference and
        // resolves it on the click instead of capturing this.
        eng::Ref<SelectingAlbumType> self(this);
        b->onClick.AddListener(self, [self] {
            if (SelectingAlbumType* s = self.live()) s->isApply_ = true;
        });
    }
    // Either button closes the dialog; its action button going away is the end of the question.
    // Named first: g++ 12 destroys a capturing lambda made inside a co_await expression twice.
    eng::WaitAwaiter dialogGone = eng::WaitWhile([action] { return static_cast<bool>(action); });
    // When no dialog could be opened, action is empty and the wait has nothing to wait for;
    // isApply_ is still false, so the sheet closes as after a refusal.
    co_await dialogGone;
    if (isApply_) {
        // The results are not awaited here; the sheet stays open and each pick looks at the state
        // the gallery returns.
        Gallery::RequestPermission(GalleryMediaType::Video);
        Gallery::RequestPermission(GalleryMediaType::Image);
        co_return;
    }
    // The sheet leaves the panel stack before the refusal prompt opens. OnClose delays the
    // destruction, so the hub reference can still be used in the next call.
    OnClose();
    NoAlbumPermission();
}

void SelectingAlbumType::NoAlbumPermission() {
    // A refused pick has already raised the overlay, and no callback will follow to lower it.
    ShowLoading(false);
    CanvasScene* hub = canSceScr.live();
    if (!hub) {
        eng::Log::Warning("ddd NoAlbumPermission(): no hub to show the prompt");
        return;
    }
    // No owner: the sheet may be long gone when the user taps it, and the dialog's own close runs first.
    if (eng::Button* b = hub->OnPromptMsgButton2(kDeniedText, kDeniedClose, kDeniedAction))
        b->onClick.AddListener([] { Gallery::OpenSettings(); });
}

// ---- Picks ----

void SelectingAlbumType::PickVideo() {
    // The import sheet offers the mixed pick only; an overlay shown here would never come down.
    if (close_.closed() || isImport) return;
    // Raised before the gallery is called, so every way out from here must lower it or pass that
    // duty to the receiver.
    ShowLoading(true);
    eng::Ref<SelectingAlbumType> self(this);
    GalleryPermission state = Gallery::PickVideo(
        eng::Ref<eng::EngineObject>(gameObject()),
        [self](const std::string& path) {
            if (SelectingAlbumType* s = self.live()) s->OnPicked(Want::Video, path);
        },
        "", "video/*");
    // A denied pick brings no callback, so it is not marked pending. Otherwise pickPending_ tells
    // OnDestroy that the overlay is still this sheet's to lower.
    if (state == GalleryPermission::Denied)
        NoAlbumPermission();
    else
        pickPending_ = true;
}

// Goes the same way as PickVideo, but accepts pictures and logs the permission state.
void SelectingAlbumType::PickImage() {
    if (close_.closed() || isImport) return;
    ShowLoading(true);
    eng::Ref<SelectingAlbumType> self(this);
    GalleryPermission state = Gallery::PickImage(
        eng::Ref<eng::EngineObject>(gameObject()),
        [self](const std::string& path) {
            if (SelectingAlbumType* s = self.live()) s->OnPicked(Want::Image, path);
        },
        "", "image/*");
    eng::Log::Info(std::string("Permission result: ") + eng::GalleryPermissionName(state));
    if (state == GalleryPermission::Denied)
        NoAlbumPermission();
    else
        pickPending_ = true;
}

void SelectingAlbumType::PickImageOrVideo() {
    if (close_.closed()) return;
    ShowLoading(true);
    // Checked after the overlay is up, which is why this exit has to take it down itself.
    if (!Gallery::CanSelectMultipleMediaTypes()) {
        // Nothing can be offered on this phone: end as a cancelled pick does.
        eng::Log::Warning("ddd PickImageOrVideo(): the gallery cannot offer pictures and videos together");
        ShowLoading(false);
        OnClose();
        return;
    }
    eng::Ref<SelectingAlbumType> self(this);
    eng::Ref<eng::EngineObject> owner(gameObject());
    GalleryPermission state;
    // The import variant receives a list of paths and the normal one a single path, hence two
    // callbacks; what follows the call is common to both.
    if (isImport) {
        state = Gallery::PickMultipleMedia(
            owner,
            [self](const std::vector<std::string>& paths) {
                if (SelectingAlbumType* s = self.live()) s->OnImported(paths);
            },
            kPickTitle);
    } else {
        state = Gallery::PickMedia(
            owner,
            [self](const std::string& path) {
                if (SelectingAlbumType* s = self.live()) s->OnPicked(Want::Any, path);
            },
            kPickTitle);
    }
    eng::Log::Info(std::string("Permission result: ") + eng::GalleryPermissionName(state));
    if (state == GalleryPermission::Denied)
        NoAlbumPermission();
    else
        pickPending_ = true;
}

void SelectingAlbumType::OnPicked(Want want, const std::string& path) {
    pickPending_ = false;
    // Stays null unless the file's real type fits the request: a video returned to a picture pick
    // gives no answer, while a mixed pick accepts both types.
    const char* answer = nullptr;
    // An empty path means the pick was cancelled, so the gallery is not asked for its type.
    GalleryMediaType type = path.empty() ? GalleryMediaType::Other : Gallery::GetMediaTypeOfFile(path);
    if (type == GalleryMediaType::Video && want != Want::Image) answer = MediaPickAnswer::LoadMovie;
    if (type == GalleryMediaType::Image && want != Want::Video) answer = MediaPickAnswer::GetTexture2D;

    // The receiver is tested as well, since the opener may have been destroyed while the gallery
    // was in front.
    if (answer && receiveObject) {
        eng::SendMessage(receiveObject, answer, eng::MakeValue(path));
        SetFolderPath(path);
    } else {
        // Cancelled, the wrong type, or nobody left to load it and take the overlay down.
        ShowLoading(false);
        // Three cases meet here: an accepted file with no receiver is logged, a mixed pick of some
        // other file type shows a prompt, and a cancelled or mistyped single-type pick ends
        // silently.
        if (answer)
            eng::Log::Warning("ddd OnPicked(): the receiver is gone; " + path + " is dropped");
        else if (want == Want::Any && !path.empty())
            if (CanvasScene* hub = canSceScr.live()) hub->OnPromptMsgButton(kWrongTypeText);
    }
    OnClose();
}

void SelectingAlbumType::OnImported(const std::vector<std::string>& paths) {
    pickPending_ = false;
    ShowLoading(false);
    // An empty list is a cancelled pick and sends nothing, but the sheet still closes.
    if (!paths.empty()) eng::SendMessage(receiveObject, MediaPickAnswer::receiveImport, eng::MakeValue(paths));
    OnClose();
}

void SelectingAlbumType::SetFolderPath(std::string path) {
    std::size_t slash = path.rfind('/');
    // Without this test npos + 1 would wrap to 0, and an empty folder would be stored as the
    // current one.
    if (slash == std::string::npos) {
        eng::Log::Warning("ddd SetFolderPath(): no folder in '" + path + "'");
        return;
    }
    // The slash stays with the folder, because entry names are appended directly: "/a/b/c.mp4"
    // splits into "/a/b/" and "c.mp4".
    std::string folder = path.substr(0, slash + 1);
    SystemAlbum::TempName = path.substr(slash + 1);
    // OldFolderPath is left alone; the difference is what makes the album and NextPathScr list the
    // new folder.
    CanvasWorld::NewFolderPath = folder;
    eng::Prefs::SetString(kFolderKey, folder);
    eng::Prefs::DeleteKey(kNextRecordsKey);
}

// ---- Closing ----

void SelectingAlbumType::OnClose() {
    // The first call wins; later ones, such as a back key during the delay, stop here.
    if (!close_.Close()) return;
    // Leaves the stack now and not at the delayed destruction, so the closing sheet is no longer
    // counted as open.
    close_.Leave(canSceScr.live(), gameObject());
    eng::Destroy(gameObject(), 0.05f);
}

void SelectingAlbumType::OnDestroy() {
    CanvasScene* hub = canSceScr.live();
    // Destroyed without a close: do not leave a dead entry on the stack.
    close_.Leave(hub, gameObject());
    // The gallery drops an answer whose receiver is gone: nothing else would take the overlay down.
    if (pickPending_) ShowLoading(false);
    // The cover is lifted on the object its opener covered, so the variant decides the target;
    // either may be gone by now and is then passed as null.
    close_.Lift(isImport ? (hub ? hub->gameObject()->child(0) : nullptr) : receiveObject.live());
}

}  // namespace qm
