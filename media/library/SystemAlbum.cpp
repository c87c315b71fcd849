/*
 * Shows a folder as a scrolling grid, making cells for a window around the scroll position and not
 * for the whole listing. OnRefresh clears everything tied to the old folder and OnRefresh2 lists
 * the new one; LoadWindow2 then creates the missing cells and nextLoadPA has them make thumbnails
 * one by one. The active state of LoadingG doubles as a lock: walking, refreshing and OnClose are
 * refused until the queue is empty. NewFolderPath is the folder wanted and OldFolderPath the one
 * the listing belongs to. A picked file goes to the playback panel as a message, after which the
 * album destroys itself.
 */
#include "media/library/SystemAlbum.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "media/library/CollectPanel.h"
#include "media/library/PhotoAlbumImages.h"
#include "platform/device/Gallery.h"
#include "platform/device/Input.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "vrview/CanvasWorld.h"
#include "vrview/WorldCursor.h"

namespace qm {

// Name of a file chosen outside the grid, still without an index; NextPathScr looks it up in the
// listing and clears it.
std::string SystemAlbum::TempName;
// Folders left behind, newest last. Being static, the trail survives the closing of an album and
// feeds the forward arrow of the next one.
std::vector<std::string> SystemAlbum::pathRecords;

namespace {

// The constant exists for its initializer, which registers the clearing of both statics at program
// start.
const bool kReset = eng::Statics::Register([] {
    SystemAlbum::TempName.clear();
    SystemAlbum::pathRecords.clear();
});

const eng::Color kArrowOn{0.62f, 0.67f, 0.89f, 1};
const eng::Color kArrowOff{0.434f, 0.434f, 0.434f, 1};
const eng::Color kCellDim{0.1f, 0.1f, 0.1f, 1};
const eng::Color kVideoBadgeDim{0, 0.26f, 0.32f, 1};

bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps empty pieces, so "/a/b/" gives four: "", "a", "b" and "". The folder tests below count on
// that last empty piece, and even an empty string yields one piece.
std::vector<std::string> SplitSlash(const std::string& s) {
    std::vector<std::string> pieces(1);
    for (char ch : s) {
        if (ch == '/') pieces.emplace_back();
        else pieces.back() += ch;
    }
    return pieces;
}

void SetColliderOn(eng::Object* o, bool on) {
    if (!o) return;
    if (auto* c = o->GetComponent<eng::Collider>()) c->SetEnabled(on);
}

}  // namespace

// A filtered cell keeps its place in the grid: it is dimmed and its collider disabled, so no other
// cell has to move. A video cell's child 0 carries a badge that is dimmed with it.
void SetCellShown(eng::Object* cell, bool shown) {
    if (!cell) return;
    SetColliderOn(cell, shown);
    if (auto* img = cell->GetComponent<eng::UiImage>()) img->color = shown ? eng::Color::white() : kCellDim;
    if (cell->CompareTag("Vidos"))
        if (eng::Object* badge = cell->child(0))
            if (auto* img = badge->GetComponent<eng::UiImage>())
                img->color = shown ? eng::Color::white() : kVideoBadgeDim;
}

// The names are called from other objects and by Invoke: cells send OnSelect, and nextLoadPA is
// invoked by its string. Renaming an entry means changing those strings too.
void SystemAlbum::Bind(eng::ClassBinder<SystemAlbum>& b) {
    b.Method("formCollectOpen", &SystemAlbum::formCollectOpen)
        .Method("OnSelect", &SystemAlbum::OnSelect)
        .Method("OnScrBarCenter", &SystemAlbum::OnScrBarCenter)
        .Method("OnRefresh", &SystemAlbum::OnRefresh)
        .Method("OnClose", &SystemAlbum::OnClose)
        .Method("OnScrBarUp", &SystemAlbum::OnScrBarUp)
        .Method("OnScrBarDown", &SystemAlbum::OnScrBarDown)
        .Method("OnBack", &SystemAlbum::OnBack)
        .Method("OnForward", &SystemAlbum::OnForward)
        .Method("videoShowSwitch", &SystemAlbum::videoShowSwitch)
        .Method("imageShowSwitch", &SystemAlbum::imageShowSwitch)
        .Method("CollectDone", &SystemAlbum::CollectDone)
        .Method("nextLoadPA", &SystemAlbum::nextLoadPA)
        .Method("OnRefresh2", &SystemAlbum::OnRefresh2)
        .Method("LoadWindow2", &SystemAlbum::LoadWindow2);
}

// ---- Paths ----

std::string SystemAlbum::FolderName(const std::string& folder) {
    // The name is the last piece but one because folder paths end in a slash: "/a/b/" gives "b". A
    // text without any slash has a single piece and gives an empty name.
    std::vector<std::string> p = SplitSlash(folder);
    return p.size() >= 2 ? p[p.size() - 2] : std::string();
}

bool SystemAlbum::IsRootFolder(const std::string& folder) {
    // Judged in the phone's path shape: the stand-in's storage root in front of it does not count.
    std::string path = folder;
    if (eng::GalleryService* g = eng::Gallery::Service()) {
        const std::string& root = g->storageRoot();
        // Removes the root but keeps the slash after it, so the remainder still starts like an
        // absolute path and has the piece count expected below.
        if (!root.empty() && root != "/" && path.rfind(root + "/", 0) == 0) path = path.substr(root.size());
    }
    std::vector<std::string> p = SplitSlash(path);
    // "/storage/emulated/0/" splits into 5 pieces and is a root; "/storage/emulated/0/DCIM/" gives
    // 6 with "DCIM" before the last and is not. The test for "0" also catches deeper paths ending
    // in that folder.
    return p.size() < 6 || p[p.size() - 2] == "0";
}

void SystemAlbum::AddRecord(const std::string& folder) {
    // At the limit the oldest folder is dropped, so the forward arrow loses its most distant step
    // first.
    if (pathRecords.size() >= kMaxRecords) pathRecords.erase(pathRecords.begin());
    pathRecords.push_back(folder);
}

// ---- Geometry ----

bool SystemAlbum::loading() const {
    // There is no separate flag: LoadWindow2 activates this object and nextLoadPA deactivates it
    // when the queue is empty.
    eng::Object* l = LoadingG.live();
    return l && l->activeSelf();
}

float SystemAlbum::scrollY() const {
    eng::RectTransform* c = ContentRecT.live();
    return c ? c->anchoredPosition().y : 0.f;
}

void SystemAlbum::SetScrollY(float y) {
    if (eng::RectTransform* c = ContentRecT.live()) c->SetAnchoredPosition({0, y});
}

float SystemAlbum::viewportHeight() const {
    return ViewportHeight(ContentRecT.live());
}

float SystemAlbum::contentHeight() const {
    eng::RectTransform* c = ContentRecT.live();
    return c ? c->sizeDelta().y : 0.f;
}

// An arrow that is off loses its collider as well as its colour.
void SystemAlbum::SetArrow(eng::Transform* arrow, bool on) {
    if (!arrow) return;
    SetColliderOn(arrow->gameObject(), on);
    if (eng::Object* img = arrow->gameObject()->child(0))
        if (auto* ui = img->GetComponent<eng::UiImage>()) ui->color = on ? kArrowOn : kArrowOff;
}

// ---- Opening and closing ----

void SystemAlbum::OnEnable() {
    // Enabling the object again must not repeat the setup, above all the cover, which OnDestroy
    // lifts once.
    if (opened_) return;
    opened_ = true;
    if (eng::Transform* root = transform()->root()) canWorScr = root->gameObject()->GetComponent<CanvasWorld>();
    const bool gaze = !InitSet::isVRBoxBut;
    if (eng::Object* c = CloseG.live()) c->SetActive(gaze);
    if (gaze)
        if (eng::Object* p = ClosePanelG.live()) p->SetName("Panel");

    CanvasWorld* cw = canWorScr.live();
    CanvasScene* hub = cw ? cw->canSceneScr.live() : nullptr;
    isMR_PS = hub && hub->SceneName == "MR_PS";
    // In this scene the filter switches are removed, and LoadWindow2 makes video cells dimmed.
    if (isMR_PS) {
        if (VidosShowG) eng::Destroy(VidosShowG.live());
        if (ImagesShowG) eng::Destroy(ImagesShowG.live());
    }
    if (cw) close_.Cover(cw->EventPanelG.live());

    // A reference, so the fallback chosen below becomes the shared current folder at once.
    std::string& folder = CanvasWorld::NewFolderPath;
    if (folder.empty()) {
        const std::string remembered = eng::Prefs::GetString("_pathFolder", "");
        const std::string storage = eng::Gallery::PhoneStorage();
        // The remembered folder may have been deleted since, so it must still exist; next comes
        // the phone's storage, and with neither the album stays empty.
        if (eng::Prefs::HasKey("_pathFolder") && IsFolder(remembered)) folder = remembered;
        else if (IsFolder(storage)) folder = storage;
        else return;
    }
    // Equal paths mean that the listing at hand is for this folder, so it is shown again at its
    // recorded scroll position without reading the disk.
    if (CanvasWorld::OldFolderPath != folder) {
        OnRefresh();
    } else {
        if (eng::Text* t = FolderClassText.live()) t->text = FolderName(folder);
        if (PAImageNames) {
            if (eng::RectTransform* c = ContentRecT.live())
                c->SetSizeDelta({c->sizeDelta().x, std::ceil(PAImageNames->size() / float(kColumns)) * kPitch});
            // Set after the content height, so that the recorded position falls within a grid of
            // the right size.
            SetScrollY(isMR_PS ? ContentPosYRecord_PS : ContentPosYRecord);
            StartWindowLoad();
        }
    }
    if (pathRecords.empty()) SetArrow(arrForwardT.live(), false);
    else if (IsRootFolder(folder)) SetArrow(arrBackT.live(), false);
}

void SystemAlbum::formCollectOpen(CollectPanel* panel) {
    if (eng::Object* r = RefreshG.live()) r->SetActive(false);
    if (eng::Object* d = DoneG.live()) d->SetActive(true);
    // Cells copy this reference when LoadWindow2 makes them, so the call has to come before the
    // first window. A cell made earlier would show marks without reporting them to the panel.
    collPanelClone = panel;
    pickMode = true;
}

void SystemAlbum::ShowMenuAgain() {
    // Applies to gaze mode alone; the object shown again is child 0 of the album's grandparent.
    if (InitSet::isVRBoxBut) return;
    eng::Transform* p = transform()->parent();
    eng::Transform* pp = p ? p->parent() : nullptr;
    if (pp)
        if (eng::Object* body = pp->gameObject()->child(0)) body->SetActive(true);
}

void SystemAlbum::OnClose() {
    // Refused while thumbnails load, because the cursor's collider is off until nextLoadPA
    // finishes.
    if (loading()) return;
    ShowMenuAgain();
    eng::Destroy(gameObject());
}

void SystemAlbum::CollectDone() {
    // The marks are the panel's already (AddFormWorPath on each click).
    if (CollectPanel* p = collPanelClone.live()) p->gameObject()->SendMessage("OnImportWor");
    eng::Destroy(gameObject());
}

void SystemAlbum::OnDestroy() {
    // Records where the user stopped for the next opening. The MR_PS scene has a record of its
    // own, so the two do not overwrite each other.
    if (gameObject()->name() != "Panel") {
        (isMR_PS ? ContentPosYRecord_PS : ContentPosYRecord) = scrollY();
    }
    // Every cover is matched by one uncover, whatever the album's name.
    close_.Lift();
}

// ---- Listing ----

void SystemAlbum::ClearCells() {
    eng::RectTransform* c = ContentRecT.live();
    if (!c) return;
    eng::Object* content = c->gameObject();
    // Counting forward relies on Destroy leaving the child list unchanged during the loop.
    for (int i = 0; i < content->childCount(); ++i) eng::Destroy(content->child(i));
}

void SystemAlbum::OnRefresh() {
    if (loading()) return;
    ClearCells();
    LoadList.clear();
    PAImageNames = std::vector<std::string>{};
    ThumbnailT2Ds.clear();
    // The names of cells already made must go together with the cells, or LoadWindow2 would take
    // them as present and leave gaps.
    historyPA.clear();
    SetScrollY(0);
    ContentPosYRecord = 0;
    InsertCount = 0;
    // From here on the listing counts as the new folder's, so a later opening or a next-file
    // request does not list it again.
    CanvasWorld::OldFolderPath = CanvasWorld::NewFolderPath;
    eng::Resources::UnloadUnusedAssets();
    StartCoroutine(OnRefresh2());
}

eng::Routine SystemAlbum::OnRefresh2() {
    using eng::GalleryMediaType;
    using eng::GalleryPermission;
    // The answers are not waited for: without them the listing shows what can be read.
    if (eng::Gallery::CheckPermission(GalleryMediaType::Image) != GalleryPermission::Granted) {
        eng::Gallery::RequestPermission(GalleryMediaType::Image);
        co_await eng::WaitForSeconds(0.02f);
    }
    if (eng::Gallery::CheckPermission(GalleryMediaType::Video) != GalleryPermission::Granted) {
        eng::Gallery::RequestPermission(GalleryMediaType::Video);
        co_await eng::WaitForSeconds(0.02f);
    }
    // Copied because the routine waits several times, so the reading and the classifying work on
    // the same folder.
    const std::string folder = CanvasWorld::NewFolderPath;
    if (eng::Text* t = FolderClassText.live()) t->text = FolderName(folder);
    std::vector<FolderEntry> entries;
    if (!ReadFolderEntries(folder, entries)) eng::Log::Warning("ddd album: folder not listed: " + folder);
    // Started empty again after the read; ClassifyEntries fills it after the wait.
    PAImageNames = std::vector<std::string>{};
    co_await eng::WaitForSeconds(0.02f);
    ClassifyEntries(folder, entries);
    co_await eng::WaitForSeconds(0.04f);
    // A partly filled last row still takes full height: one entry more than a full row makes two
    // rows.
    if (eng::RectTransform* c = ContentRecT.live())
        c->SetSizeDelta({c->sizeDelta().x, std::ceil(PAImageNames->size() / float(kColumns)) * kPitch});
    MakeThumbnailSlots();
    co_await eng::WaitForSeconds(0.04f);
    StartWindowLoad();
}

// ---- Windows of cells ----

void SystemAlbum::StartWindowLoad() { StartCoroutine(LoadWindow2()); }

// Makes the cells around the current scroll position that do not exist yet and queues their
// thumbnails. It runs after a listing and after each page or jump.
eng::Routine SystemAlbum::LoadWindow2() {
    ++windowLoads;
    if (eng::Object* l = LoadingG.live()) l->SetActive(true);
    // The cursor's collider is off while cells are made and loaded; nextLoadPA turns it on again.
    if (CanvasWorld* cw = canWorScr.live())
        if (eng::Transform* cursor = cw->CursorT.live()) SetColliderOn(cursor->gameObject(), false);
    co_await eng::WaitForSeconds(0.05f);
    // Caps the number of living cells. Past the limit the whole grid is dropped and just the
    // current window is made again, with its textures taken from the cache where present.
    if (historyPA.size() >= kClearAt) {
        ClearCells();
        historyPA.clear();
        co_await eng::WaitForSeconds(0.02f);
    }
    const int count = PAImageNames ? static_cast<int>(PAImageNames->size()) : 0;
    float bar = 1.f;
    if (eng::Scrollbar* s = scrBar.live()) bar = s->value();
    // The bar is 1 at the top and 0 at the bottom, so this is the entry at the scroll position.
    // With 10 entries a bar of 0.75 gives 2.5 and so 2, and 0.25 gives 7.5 and so 8.
    const int c = static_cast<int>(std::nearbyint((1.f - bar) * count));  // halves to the even neighbour
    const int from = std::max(c - kBefore, 0);
    const int to = std::min(count, c + kFrom);
    co_await eng::WaitForSeconds(0.02f);

    eng::RectTransform* content = ContentRecT.live();
    const bool videosShown = !isMR_PS && (!videoShowMarkG || videoShowMarkG->activeSelf());
    const bool picturesShown = !imageShowMarkG || imageShowMarkG->activeSelf();
    // The listing is tested again on each pass because it may have been replaced or shortened
    // during the wait after count was taken.
    for (int i = from; i < to && content && PAImageNames && i < static_cast<int>(PAImageNames->size()); ++i) {
        const std::string name = (*PAImageNames)[static_cast<std::size_t>(i)];
        // Windows overlap when paging, so an entry that already has a cell is skipped; names serve
        // as keys because they are unique within a folder.
        if (std::find(historyPA.begin(), historyPA.end(), name) != historyPA.end()) continue;
        historyPA.push_back(name);
        // The listing holds the sub-folders first, so the index alone tells them apart. Files are
        // then sorted into video and picture by their path.
        const bool isFolder = i < InsertCount;
        const bool isVideo = !isFolder && eng::GalleryMediaTypeOf(CanvasWorld::NewFolderPath + name) ==
                                              eng::GalleryMediaType::Video;
        const eng::TemplateRef& pre = isFolder ? PhotoAlbumFoldersPre : isVideo ? PhotoAlbumVidosPre : PhotoAlbumImagesPre;
        eng::Object* cell = eng::Resources::Instantiate(pre, content);
        if (!cell) continue;
        cell->SetName(name);
        if (isFolder) {
            if (eng::Object* label = cell->child(0))
                if (auto* t = label->GetComponent<eng::Text>()) t->text = name;
        } else {
            SetCellShown(cell, isVideo ? videosShown : picturesShown);
        }
        if (auto* rt = cell->rectTransform()) {
            rt->SetAnchors({0, 1}, {0, 1});
            // Centres the cell in its square, counted from the top left: entry 0 sits at half a
            // pitch right and down, and entry kColumns starts the second row at one and a half
            // pitches down.
            rt->SetAnchoredPosition({(i % kColumns) * kPitch + kPitch / 2, -((i / kColumns) * kPitch) - kPitch / 2});
        }
        if (auto* p = cell->GetComponent<PhotoAlbumImages>()) {
            p->sysAlbum = this;
            p->index = i;
            // A texture found here spares the cell the decoding or the video grab.
            p->texture = ThumbnailMaker::CacheAt(ThumbnailT2Ds, i);
            p->collPanelClone = collPanelClone;
            // Folder cells have no thumbnail to make and stay out of the queue.
            if (!isFolder) LoadList.push_back(p);
            // A file marked before its cell was made again (back from another folder, after a cleared
            // grid) shows its mark, so that a click unmarks it rather than marking it twice.
            if (CollectPanel* fav = collPanelClone.live(); fav && !isFolder) {
                const auto& marked = fav->formWorPaths;
                if (std::find(marked.begin(), marked.end(), CanvasWorld::NewFolderPath + name) != marked.end())
                    p->checkMarkClone = eng::Resources::Instantiate(p->checkMarkPre, cell->transform());
            }
        }
    }
    // Invoked even when no cell was added, since nextLoadPA is what ends the loading state.
    Invoke("nextLoadPA", 0.02f);
}

void SystemAlbum::nextLoadPA() {
    // Sends to one cell and returns; that cell's nextLoad calls back here for the next. Cells
    // destroyed in the meantime are passed over in the loop, as they would never call back.
    while (!LoadList.empty()) {
        eng::Ref<PhotoAlbumImages> cell = LoadList.front();
        LoadList.erase(LoadList.begin());
        if (PhotoAlbumImages* p = cell.live()) {
            p->gameObject()->SendMessage("LoadPAFileName");
            return;
        }
    }
    // Reached when no living cell is left in the queue: the lock is lifted and the cursor can hit
    // things again.
    if (eng::Object* l = LoadingG.live()) l->SetActive(false);
    WorldCursor::nextRayClick = 1;
    if (CanvasWorld* cw = canWorScr.live())
        if (eng::Transform* cursor = cw->CursorT.live()) SetColliderOn(cursor->gameObject(), true);
    eng::Resources::UnloadUnusedAssets();
}

void SystemAlbum::SetPreThumbnailT2Ds(int inx, eng::Texture2D* t2d) { ThumbnailMaker::CachePut(ThumbnailT2Ds, inx, t2d); }

// ---- Paging ----

void SystemAlbum::OnScrBarUp() {
    const float H = viewportHeight();
    const float y = PageUpY(scrollY(), H);
    SetScrollY(y);
    // A position more than 1 above the top shows no new entries, so no window is loaded for it.
    if (!(y < -1)) StartWindowLoad();
}

void SystemAlbum::OnScrBarDown() {
    const float H = viewportHeight(), ch = contentHeight();
    const float y = PageDownY(scrollY(), H, ch);
    SetScrollY(y);
    // With a viewport of 500 and content of 2000 the limit is 2000 - 475 + 1 = 1526; a page ending
    // beyond that loads nothing.
    if (!(y > ch - 0.95f * H + 1)) StartWindowLoad();
}

void SystemAlbum::OnScrBarCenter(float v) {
    SetScrollY(JumpY(v, viewportHeight(), contentHeight()));
    StartWindowLoad();
}

void SystemAlbum::Update() {
    if (eng::Input::GetButtonUp("Fire2")) {
        OnClose();
        return;
    }
    const float v = eng::Input::GetAxis("Vertical");
    // The latch allows one page per push of the stick. The first reading after zero decides: 0.8
    // pages once, and holding it does nothing more until the axis is back at 0.
    if (v == 0) {
        isSettingJY = false;
    } else if (!isSettingJY) {
        isSettingJY = true;
        // A deflection either way pages; a small wobble only sets the latch.
        if (v > 0.5f) OnScrBarUp();
        else if (v < -0.5f) OnScrBarDown();
    }
}

// ---- Walking ----

void SystemAlbum::OnSelect() {
    if (loading()) return;
    SetArrow(arrBackT.live(), true);
    SetArrow(arrForwardT.live(), true);
    // The cell has already moved NewFolderPath on, so the folder being left is in OldFolderPath.
    // It must be recorded before OnRefresh overwrites it.
    AddRecord(CanvasWorld::OldFolderPath);
    OnRefresh();
}

void SystemAlbum::OnBack() {
    if (loading()) return;
    std::string& folder = CanvasWorld::NewFolderPath;
    if (folder.empty()) return;
    // The folder being left is recorded so that the forward arrow can return to it.
    AddRecord(folder);
    const std::string name = FolderName(folder);
    // Cuts the last name and its slash but keeps the slash before them: "/a/b/" has length 5, is
    // cut at 5 - 1 - 1 = 3 and becomes "/a/".
    if (folder.size() >= name.size() + 1) folder.erase(folder.size() - name.size() - 1);
    SetArrow(arrForwardT.live(), true);
    if (IsRootFolder(folder)) SetArrow(arrBackT.live(), false);
    OnRefresh();
}

void SystemAlbum::OnForward() {
    if (loading() || pathRecords.empty()) return;
    // Takes the folder left most recently, whether it was left by entering a sub-folder or by
    // going back.
    CanvasWorld::NewFolderPath = pathRecords.back();
    pathRecords.pop_back();
    SetArrow(arrBackT.live(), true);
    if (pathRecords.empty()) SetArrow(arrForwardT.live(), false);
    // When the record names the folder already listed, the grid stays as it is.
    if (CanvasWorld::OldFolderPath != CanvasWorld::NewFolderPath) OnRefresh();
}

// ---- Filters ----

void SystemAlbum::ShowCells(const char* tag, bool shown) {
    eng::RectTransform* c = ContentRecT.live();
    if (!c) return;
    eng::Object* content = c->gameObject();
    // The IsAlive test passes over cells that were destroyed but are still among the children.
    for (int i = 0; i < content->childCount(); ++i)
        if (eng::Object* cell = content->child(i); cell && cell->IsAlive() && cell->CompareTag(tag))
            SetCellShown(cell, shown);
}

void SystemAlbum::videoShowSwitch() {
    eng::Object* mark = videoShowMarkG.live();
    if (!mark) return;
    // The mark's active state is the filter setting itself; LoadWindow2 reads it for cells made
    // later, so both must agree on its meaning.
    mark->SetActive(!mark->activeSelf());
    ShowCells("Vidos", mark->activeSelf() && !isMR_PS);
}

void SystemAlbum::imageShowSwitch() {
    eng::Object* mark = imageShowMarkG.live();
    if (!mark) return;
    mark->SetActive(!mark->activeSelf());
    ShowCells("Images", mark->activeSelf());
}

// ---- Files ----

void SystemAlbum::OnImagesPick(const std::string& message, const std::string& name, int index) {
    eng::Prefs::DeleteKey("_isNextPlayRecords");
    // A name left by the gallery sheet would take precedence over the index in NextPathScr's next
    // step, so it is cleared when a file is picked by index.
    TempName.clear();
    playInx = index;
    // Sent while NewFolderPath still names this folder, so the panel receives the full path of the
    // picked file.
    if (CanvasWorld* cw = canWorScr.live())
        if (eng::Object* panel = cw->EventPanelG.live()) panel->SendMessage(message, CanvasWorld::NewFolderPath + name);
    ShowMenuAgain();
    eng::Destroy(gameObject());
}

}  // namespace qm
