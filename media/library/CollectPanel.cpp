/*
 * Keeps the favourites list, its thumbnail cache and the play index in step with a text of paths,
 * and drives the panel that shows one cell a favourite. The list, cache and play index are static,
 * so they outlive a panel and a later one starts from them. OnEnable finds the playback receiver
 * and starts OnLoad2, which loads the list, drops favourites whose files are gone, makes the cells
 * and has them load their thumbnails one after another. Picks, deletes and imports come back
 * through the same model; a change to the text is written first, and an import that cannot be
 * written is rolled back. Picking or closing destroys the panel, and OnDestroy does the leaving
 * work.
 */
#include "media/library/CollectPanel.h"

#include <algorithm>

#include "media/library/CollectImages.h"
#include "media/library/FavouritesFile.h"
#include "media/library/SelectingAlbumType.h"
#include "media/library/ThumbnailMaker.h"
#include "media/playback/MediaPickAnswer.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/StartScene.h"
#include "vrview/CanvasWorld.h"

namespace qm {

// Any negative value names no favourite, so inserting at the front leaves it alone. A pick whose
// path is not in the list stores -1 here.
int CollectPanel::playInx_Coll = -2;
// Runs parallel to PAImagePathNames_Coll: entry i is the thumbnail of favourite i, or an empty
// reference until one is made. Code that inserts into or erases from one must do the same to the
// other, or thumbnails show under the wrong favourites.
std::vector<eng::TextureRef<eng::Texture2D>> CollectPanel::ThumbnailT2Ds_Coll;
// Scroll height of the world copy, saved in OnDestroy and put back at the end of the next OnLoad2.
float CollectPanel::ContentPosYRecord_Coll = 0;

namespace {

// The lambda puts back the same start values as the definitions above, so change both together.
const bool kReset = eng::Statics::Register([] {
    CollectPanel::playInx_Coll = -2;
    CollectPanel::ThumbnailT2Ds_Coll.clear();
    CollectPanel::ContentPosYRecord_Coll = 0;
});

// Takes every entry equal to the path out of the list and the cache at the same indexes, keeping the
// play index on the favourite it named.
void EraseFromList(const std::string& path) {
    // The list must be loaded: the optional is dereferenced unchecked, and the callers test or
    // fill it first.
    auto& list = *SystemAlbumBase::PAImagePathNames_Coll;
    auto& cache = CollectPanel::ThumbnailT2Ds_Coll;
    // Going from the back means an erase shifts only entries already visited, so none is skipped.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] != path) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < cache.size()) cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
        // Only an erase before the play index moves it: with index 5, erasing entry 2 gives 4,
        // while erasing entry 7 leaves 5.
        if (CollectPanel::playInx_Coll > static_cast<int>(i)) --CollectPanel::playInx_Coll;
    }
}

}  // namespace

std::string CollectPanel::getTxtPathsCont() {
    ReadFavouritesText();
    return txtPathsCont;
}

bool CollectPanel::IsFavourite(const std::string& path) {
    // The empty path is refused before the text is read; any other path costs a new read through
    // getTxtPathsCont.
    return !path.empty() && FavouritesFile::HasEntry(getTxtPathsCont(), path);
}

// Adds or removes one favourite: first the text, then the list and cache. If the text cannot be
// written, the loaded model stays as it was. When no list is loaded yet, the text alone changes
// and LoadFavourites picks it up later.
void CollectPanel::OnAddCollect(bool isAdd, const std::string& path) {
    if (!FavouritesFile::Storable(path)) {
        eng::Log::Warning("ddd OnAddCollect(): cannot store \"" + path + "\"");
        return;
    }
    if (txtPathsCont.empty() && !ReadFavouritesText()) return;  // unknown content must not be replaced
    std::string text = isAdd ? FavouritesFile::Added(txtPathsCont, path) : FavouritesFile::Removed(txtPathsCont, path);
    if (text == txtPathsCont) return;  // already a favourite, or not one
    if (!WriteFavouritesText(text)) return;
    if (!PAImagePathNames_Coll) return;
    if (isAdd) {
        PAImagePathNames_Coll->insert(PAImagePathNames_Coll->begin(), path);
        ThumbnailT2Ds_Coll.insert(ThumbnailT2Ds_Coll.begin(), eng::TextureRef<eng::Texture2D>());
        // The new entry pushes every favourite down by one, so index 3 becomes 4; a negative index
        // stays.
        if (playInx_Coll >= 0) ++playInx_Coll;
    } else {
        EraseFromList(path);
    }
}

// Fills the list and an equally long, empty cache from txtPathsCont. A list already loaded is
// kept, so its cached thumbnails survive a reopened panel. With no entries it returns false and
// leaves the list unset; the caller decides whether to make an empty one.
bool CollectPanel::LoadFavourites() {
    if (PAImagePathNames_Coll) return true;
    std::vector<std::string> entries = FavouritesFile::Parse(txtPathsCont);
    if (entries.empty()) return false;
    // Older or hand-edited files may repeat a path: keep its newest entry only.
    std::vector<std::string> unique;
    unique.reserve(entries.size());
    for (std::string& e : entries)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
    // Entries A, B, A become A, B. The sizes can still be compared after the moves, because moving
    // strings out does not shorten the vector. Only the text in memory is joined again here; the
    // file is not written.
    if (unique.size() != entries.size()) txtPathsCont = FavouritesFile::Join(unique);
    ThumbnailT2Ds_Coll.assign(unique.size(), {});
    PAImagePathNames_Coll = std::move(unique);
    return true;
}

bool CollectPanel::RemoveFavouriteAt(std::size_t i) {
    if (!PAImagePathNames_Coll || i >= PAImagePathNames_Coll->size()) return false;
    // A copy, since EraseFromList takes a reference and erases the very element it would refer to.
    const std::string path = (*PAImagePathNames_Coll)[i];
    std::string text = FavouritesFile::Removed(txtPathsCont, path);
    // A path the text no longer holds needs no write. When a write is needed and fails, the list
    // and cache are left untouched.
    if (text != txtPathsCont && !WriteFavouritesText(text)) return false;
    EraseFromList(path);
    return true;
}

// Removes the favourite only when its file is known to be gone; any other probe result keeps it.
// It also returns false when the removal could not be written, so OnLoad2 then moves on to the
// next index instead of trying the same one forever.
bool CollectPanel::PruneFavouriteAt(std::size_t i) {
    if (!PAImagePathNames_Coll || i >= PAImagePathNames_Coll->size()) return false;
    if (FavouritesFile::Probe((*PAImagePathNames_Coll)[i]) != FavouritesFile::FileState::Gone) return false;
    return RemoveFavouriteAt(i);
}

int CollectPanel::IndexOfFavourite(const std::string& path) {
    if (!PAImagePathNames_Coll) return -1;
    auto& list = *PAImagePathNames_Coll;
    auto it = std::find(list.begin(), list.end(), path);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// ---- Thumbnail cache ----

eng::Texture2D* CollectPanel::getPhotoAlbumImagesT2Ds(int inx) {
    // Null tells the cell to make its own thumbnail. The index may be -1, from CacheSlot.
    return ThumbnailMaker::CacheAt(ThumbnailT2Ds_Coll, inx).live();
}

void CollectPanel::AddThumbnailT2Ds_Coll(int inx, eng::Texture2D* t2d) {
    ThumbnailMaker::CachePut(ThumbnailT2Ds_Coll, inx, t2d);
}

// Finds where a favourite is now, trying the caller's remembered index first to save a search. A
// cell loaded at index 2 with one favourite imported before it no longer matches at 2, and the
// search gives 3. Returns -1 when the path is not listed.
int CollectPanel::CacheSlot(int hint, const std::string& path) {
    if (!PAImagePathNames_Coll) return -1;
    const auto& list = *PAImagePathNames_Coll;
    if (hint >= 0 && hint < static_cast<int>(list.size()) && list[static_cast<std::size_t>(hint)] == path) return hint;
    return IndexOfFavourite(path);
}

// ---- The panel ----

void CollectPanel::Bind(eng::ClassBinder<CollectPanel>& b) {
    b.Method("OnClose", &CollectPanel::OnClose)
        .Method("OnManagemet", &CollectPanel::OnManagemet)
        .Method("OnImport", &CollectPanel::OnImport)
        .Method("OnOpenSysAlbumWor", &CollectPanel::OnOpenSysAlbumWor)
        .Method("receiveImport", &CollectPanel::receiveImport)
        .Method("OnImportWor", &CollectPanel::OnImportWor)
        .Method("OnLoad2", &CollectPanel::OnLoad2)
        .Method("Importing2", &CollectPanel::Importing2);
}

eng::Object* CollectPanel::Receiver() const { return receiver_.live(); }

void CollectPanel::OnEnable() {
    // Being enabled again must not cover the receiver or start the load a second time.
    if (opened_) return;
    opened_ = true;
    if (isWorClone) {
        if (CanvasWorld* w = OpenWorldCopy()) receiver_ = w->EventPanelG;
    } else if (CanvasScene* hub = CanvasScene::Of(this)) {
        hub->ObjsManage(true, gameObject());
        receiver_ = hub->gameObject()->child(0);
    }
    // The receiver differs by place: the world copy uses the world canvas's event panel, the other
    // the hub's first child. It has to be found before this point, as both the cover and later
    // picks use it.
    if (eng::Object* r = Receiver()) {
        close_.Cover(r);
    } else {
        eng::Log::Warning("ddd CollectPanel: no playback panel to cover");
    }
    NoteScene();
    if (!StartScene::isSelectLanCN) ListenForStrings();
    StartCoroutine(OnLoad2());
}

void CollectPanel::CursorCollider(bool on) {
    // Only the world copy has a cursor to switch.
    if (!isWorClone) return;
    CanvasWorld* w = canWorScr.live();
    eng::Transform* cursor = w ? w->CursorT.live() : nullptr;
    if (!cursor) return;
    if (auto* c = cursor->gameObject()->GetComponent<eng::Collider>()) c->SetEnabled(on);
}

void CollectPanel::ShowOcclusion(bool show) {
    if (eng::Object* o = OcclusionG.live()) o->SetActive(show);
    // While the cover is up the world cursor's collider is off, so both must be switched through
    // here.
    CursorCollider(!show);
}

void CollectPanel::FitContent(bool on) {
    eng::RectTransform* content = ContentRecT.live();
    if (!content) return;
    if (auto* fitter = content->gameObject()->GetComponent<eng::ContentSizeFitter>()) {
        fitter->SetEnabled(on);
        // Lays out at once when switched on.
        if (on) fitter->SetLayout();
    }
}

// Makes the cell for a path from the template of its media type. The object name must be the path,
// because CollectImages reads its file from there. A negative sibling leaves the cell where it was
// instantiated; 0 puts it first. Returns null without a content object or template, so a favourite
// can be in the list without a cell.
eng::Object* CollectPanel::MakeCell(const std::string& path, int sibling) {
    eng::RectTransform* content = ContentRecT.live();
    if (!content) return nullptr;
    const eng::GalleryMediaType type = eng::Gallery::GetMediaTypeOfFile(path);
    const eng::TemplateRef& pre = type == eng::GalleryMediaType::Image   ? CollectImagesPre
                                  : type == eng::GalleryMediaType::Video ? CollectVideosPre
                                                                         : CollectUnknownPre;
    if (!eng::Resources::HasTemplate(pre.path)) {
        eng::Log::Warning("ddd CollectPanel: no cell template \"" + pre.path + "\"");
        return nullptr;
    }
    eng::Object* cell = eng::Resources::Instantiate(pre, content);
    cell->SetName(path);
    if (sibling >= 0) cell->transform()->SetSiblingIndex(sibling);
    // The segmentation scene shows pictures only; its video favourites stay in the list.
    if (isSceneMR_PS && type == eng::GalleryMediaType::Video) cell->SetActive(false);
    return cell;
}

// Loads the panel in steps, with the cover up until the thumbnails have been asked for. The waits
// let frames pass between steps, so objects are looked up again through their references
// afterwards.
eng::Routine CollectPanel::OnLoad2() {
    ShowOcclusion(true);
    co_await eng::WaitForSeconds(0.02f);

    txtPathsContFile = FavouritesFilePath();
    const bool fileThere = FileExists(*txtPathsContFile);
    if (fileThere) RereadFavouritesText();
    // A list left by an earlier panel is used as it is, with its cache.
    if (!PAImagePathNames_Coll) {
        if (fileThere) LoadFavourites();
        if (!PAImagePathNames_Coll) {
            // An empty list, unlike an unset one, counts as loaded: the loop below can dereference
            // it and OnAddCollect can insert into it.
            PAImagePathNames_Coll.emplace();
            ThumbnailT2Ds_Coll.clear();
            if (eng::Object* hint = ImportMptG.live()) hint->SetActive(true);
        }
    }
    co_await eng::NextFrame();

    std::vector<eng::Ref<eng::Object>> cells;
    for (std::size_t i = 0; i < PAImagePathNames_Coll->size();) {
        if (PruneFavouriteAt(i)) {
            co_await eng::NextFrame();
            continue;  // the same i is the next favourite now
        }
        // Still there, or not known to be gone (storage not readable): it keeps its cell.
        cells.emplace_back(MakeCell((*PAImagePathNames_Coll)[i], -1));
        ++i;
    }

    for (const eng::Ref<eng::Object>& ref : cells) {
        eng::Object* cell = ref.live();
        // Skips cells that were never made, were deleted during the waits, or are hidden.
        if (!cell || !cell->activeSelf()) continue;
        // Set before each message, so a short wait left by a cached cell does not carry over to a
        // cell that sets none. LoadPAFileName changes it during SendMessage: ten cached cells take
        // about 0.2 s, ten others about 1 s.
        NextLoading = CollectImages::kLoadWait;
        cell->SendMessage("LoadPAFileName", eng::MakeValue(this));
        const float wait = NextLoading;
        co_await eng::WaitForSeconds(wait);
    }

    if (isWorClone) {
        if (eng::RectTransform* content = ContentRecT.live())
            content->SetAnchoredPosition({content->anchoredPosition().x, ContentPosYRecord_Coll});
        FitContent(true);
    }
    ShowOcclusion(false);
    loaded_ = true;
    co_await eng::WaitForSeconds(0.02f);
    FitContent(true);
}

void CollectPanel::OnImagesPick(const std::string& tag, const std::string& path) {
    // A panel already closing takes no second pick.
    if (close_.closed()) return;
    eng::Prefs::SetInt(kNextRecordsKey, 1);
    // Stored before the message goes out, so the receiver finds the index of the picked favourite
    // already set.
    playInx_Coll = IndexOfFavourite(path);
    // Cells with another tag send nothing, yet the panel still closes below.
    const char* answer = tag == CollectImages::kVideoTag   ? MediaPickAnswer::LoadMovie
                         : tag == CollectImages::kImageTag ? MediaPickAnswer::GetTexture2D
                                                           : nullptr;
    if (answer) {
        if (eng::Object* r = Receiver())
            r->SendMessage(answer, path);
        else
            eng::Log::Warning("ddd CollectPanel: no playback panel for " + path);
    }
    ShowMenuAgain();
    close_.Close();
    eng::Destroy(gameObject());
}

// The result tells the cell whether to destroy itself: true once the favourite is gone from the
// list and text, false when it could not be written out.
bool CollectPanel::OnImagesDelete(const std::string& path) {
    int i = IndexOfFavourite(path);
    if (i < 0) {
        // Not in the list (already gone): only the text may still hold it.
        OnAddCollect(false, path);
        return !IsFavourite(path);
    }
    return RemoveFavouriteAt(static_cast<std::size_t>(i));
}

void CollectPanel::OnManagemet() {
    bool on = false;
    eng::Object* list = ToggleManageLabel(on);
    if (!list) return;
    for (int i = 0; i < list->childCount(); ++i) {
        eng::Object* cell = list->child(i);
        if (!cell || !cell->IsAlive()) continue;
        // The flag is true outside manage mode: then the delete marks are hidden and the cell
        // images take clicks. In manage mode both are reversed.
        if (eng::Object* mark = cell->child(0)) mark->SetActive(!on);
        if (auto* img = cell->GetComponent<eng::UiImage>()) img->raycastTarget = on;
    }
}

// ---- Import ----

void CollectPanel::OnImport() {
    if (close_.closed() || importing_) return;
    if (isSceneMR_PS) {
        // The callback holds a reference rather than a bare pointer, as the panel may be destroyed
        // before the pictures are chosen. An empty choice starts no import.
        eng::Ref<CollectPanel> self(this);
        eng::GalleryPermission state = eng::Gallery::PickImages(
            eng::Ref<eng::EngineObject>(gameObject()),
            [self](const std::vector<std::string>& paths) {
                if (CollectPanel* p = self.live(); p && !paths.empty()) p->receiveImport(paths);
            },
            "", "image/*");
        eng::Log::Info(std::string("Permission result: ") + eng::GalleryPermissionName(state));
        return;
    }
    if (isWorClone) return;  // the world copy imports from the album
    CanvasScene* hub = CanvasScene::Of(this);
    if (!hub || !eng::Resources::HasTemplate(SelectingAlbumTypePre.path)) {
        eng::Log::Warning("ddd CollectPanel.OnImport(): no hub or no import sheet");
        return;
    }
    // The sheet sends the matching false when it is destroyed.
    if (eng::Object* panel = hub->gameObject()->child(0)) panel->SendMessage("OnSysUIShow", true);
    eng::Object* sheet = eng::Resources::Instantiate(SelectingAlbumTypePre, hub->transform());
    hub->ObjsManage(true, sheet);
    if (auto* picker = sheet->GetComponent<SelectingAlbumType>()) picker->OnInit(gameObject(), hub);
}

void CollectPanel::OnOpenSysAlbumWor() {
    if (close_.closed()) return;
    using eng::GalleryMediaType;
    using eng::GalleryPermission;
    // Stops only when neither permission is granted; videos alone or images alone are enough to
    // open the album.
    if (eng::Gallery::CheckPermission(GalleryMediaType::Video) != GalleryPermission::Granted &&
        eng::Gallery::CheckPermission(GalleryMediaType::Image) != GalleryPermission::Granted)
        return;
    if (!eng::Resources::HasTemplate(SystemAlbumPre.path)) {
        eng::Log::Warning("ddd CollectPanel.OnOpenSysAlbumWor(): no album template");
        return;
    }
    // The album becomes a sibling of this panel, not a child, and gets the panel by message so it
    // can hand its choices back.
    eng::Object* album = eng::Resources::Instantiate(SystemAlbumPre, gameObject()->transform()->parent());
    album->transform()->SetLocalPosition({0, 0, -8});
    album->SendMessage("formCollectOpen", eng::MakeValue(this));
}

void CollectPanel::AddFormWorPath(std::string path, bool isAdd) {
    if (isAdd) {
        formWorPaths.push_back(std::move(path));
        return;
    }
    // Unticking a path takes out its first equal entry; a path not in the list is ignored.
    auto it = std::find(formWorPaths.begin(), formWorPaths.end(), path);
    if (it != formWorPaths.end()) formWorPaths.erase(it);
}

void CollectPanel::OnImportWor() {
    std::vector<std::string> paths;
    // The swap empties the pending list before the import starts, so calling this again does not
    // import the same choice twice.
    paths.swap(formWorPaths);
    if (!paths.empty()) receiveImport(std::move(paths));
}

void CollectPanel::receiveImport(std::vector<std::string> paths) {
    if (close_.closed() || paths.empty()) return;
    StartCoroutine(Importing2(std::move(paths)));
}

// Moves the imported paths to the front of the list, writes the text once and then loads the new
// cells. The paths are taken by value because the routine needs them after its waits, when the
// caller's vector may be gone.
eng::Routine CollectPanel::Importing2(std::vector<std::string> paths) {
    importing_ = true;
    if (eng::Object* hint = ImportMptG.live()) hint->SetActive(false);
    ShowOcclusion(true);
    if (eng::Animator* ani = ImportingAni.live()) ani->Play("Importing");
    co_await eng::WaitForSeconds(0.02f);

    if (!PAImagePathNames_Coll) {
        // An import before the first load: start from what the file holds.
        RereadFavouritesText();
        if (!LoadFavourites()) PAImagePathNames_Coll.emplace();
    }
    // The whole import is one rewrite of the file, after the loop; until it is on disk the old model is
    // kept aside, so a failed write loses no favourite (a path imported again is out of the list for a
    // moment while it moves to the front).
    const std::string oldText = txtPathsCont;
    const std::vector<std::string> oldList = *PAImagePathNames_Coll;
    const std::vector<eng::TextureRef<eng::Texture2D>> oldCache = ThumbnailT2Ds_Coll;
    const int oldPlayInx = playInx_Coll;
    // The new text is built up here while txtPathsCont stays as it was, so the two can be compared
    // before writing.
    std::string text = txtPathsCont;

    eng::RectTransform* content = ContentRecT.live();
    std::vector<eng::Ref<eng::Object>> added;
    // Each path goes to the front, so the last one ends up first: importing A, B into a list of X
    // gives B, A, X.
    for (const std::string& path : paths) {
        if (!FavouritesFile::Storable(path)) {
            eng::Log::Warning("ddd CollectPanel: cannot store \"" + path + "\"");
            continue;
        }
        // With A, B, C and C imported again, i is 2: the list becomes A, B and then C, A, B below.
        // A play index of 0 moves to 1 and still names A.
        if (int i = IndexOfFavourite(path); i >= 0) {
            text = FavouritesFile::Removed(text, path);
            EraseFromList(path);
            eng::Object* cell = content ? content->gameObject()->child(i) : nullptr;
            // The name is checked because a favourite without a cell makes child positions differ
            // from list positions, and the wrong cell would be destroyed.
            if (cell && cell->name() == path) eng::Destroy(cell);
            co_await eng::NextFrame();
            // Looked up again, since the content may have gone during the frame.
            content = ContentRecT.live();
        }
        text = FavouritesFile::Added(text, path);
        PAImagePathNames_Coll->insert(PAImagePathNames_Coll->begin(), path);
        ThumbnailT2Ds_Coll.insert(ThumbnailT2Ds_Coll.begin(), eng::TextureRef<eng::Texture2D>());
        if (playInx_Coll >= 0) ++playInx_Coll;
        if (eng::Object* cell = MakeCell(path, 0)) added.emplace(added.begin(), cell);
    }
    co_await eng::WaitForSeconds(0.02f);

    // An unchanged text counts as written and skips the disk, for example when no path could be
    // stored.
    const bool written = text == oldText || WriteFavouritesText(text);
    if (!written) {
        // The file keeps what it held, and so do the list, its cache and the cells.
        *PAImagePathNames_Coll = oldList;
        ThumbnailT2Ds_Coll = oldCache;
        playInx_Coll = oldPlayInx;
        // Runs after the old list is back. Cells of newly imported paths are no longer listed and
        // go; the new cell of a path that was a favourite before stays, because its old cell was
        // destroyed in the loop above.
        for (const eng::Ref<eng::Object>& ref : added)
            if (eng::Object* cell = ref.live(); cell && IndexOfFavourite(cell->name()) < 0) eng::Destroy(cell);
        co_await eng::NextFrame();
        if (eng::RectTransform* c = ContentRecT.live()) {
            // Restores the old order from index 0 upwards, so placing a cell does not disturb
            // those already placed before it. Cells that are being destroyed are passed over, as
            // they may bear the same name.
            for (std::size_t i = 0; i < oldList.size(); ++i) {
                for (int k = 0; k < c->gameObject()->childCount(); ++k) {
                    eng::Object* cell = c->gameObject()->child(k);
                    if (cell->IsAlive() && cell->name() == oldList[i]) {
                        cell->transform()->SetSiblingIndex(static_cast<int>(i));
                        break;
                    }
                }
            }
        }
    }

    // The newest cells are first; each loads its thumbnail 0.1 s after the one before.
    for (const eng::Ref<eng::Object>& ref : added) {
        co_await eng::WaitForSeconds(0.1f);
        if (eng::Object* cell = ref.live(); cell && cell->activeSelf())
            cell->SendMessage("LoadPAFileName", eng::MakeValue(this));
    }
    co_await eng::WaitForSeconds(0.1f);

    if (eng::Animator* ani = ImportingAni.live()) ani->Play("New State");
    // The prompts tell of a finished import; a failed one is only logged.
    if (!isWorClone && written) {
        if (CanvasScene* hub = CanvasScene::Of(this)) {
            // Until the key exists, an import of one path shows the long press hint. The first
            // import of two or more paths sets the key, and from then on the import message is
            // shown whatever the number.
            if (eng::Prefs::HasKey(kLongPressKey)) {
                hub->OnPromptMsgButton(kImportDone);
            } else if (paths.size() >= 2) {
                eng::Prefs::SetInt(kLongPressKey, 1);
                hub->OnPromptMsgButton(kImportDone);
            } else {
                hub->OnPromptMsgButton(kLongPressHint);
            }
        }
    }
    ShowOcclusion(false);
    // OnImport refuses to open a picker until this is cleared.
    importing_ = false;
    co_await eng::WaitForSeconds(0.02f);
    FitContent(true);
}

// ---- Closing ----

void CollectPanel::OnClose() {
    // Only the first close goes on, so a pick followed by a close does not bring the menu back
    // twice.
    if (!close_.Close()) return;
    ShowMenuAgain();
    eng::Destroy(gameObject());
}

void CollectPanel::OnDestroy() {
    // The menus keep a template of this class for its statics; a copy that never opened owes nothing.
    if (!opened_) return;
    if (isWorClone) {
        // Saved here rather than in OnClose, so the scroll height is kept however the panel goes,
        // including after a pick.
        if (eng::RectTransform* content = ContentRecT.live()) ContentPosYRecord_Coll = content->anchoredPosition().y;
    } else {
        close_.Leave(CanvasScene::Of(this), gameObject());
    }
    close_.Lift();
    StopListening();
}

}  // namespace qm
