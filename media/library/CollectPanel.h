// The favourites panel and the favourites model.
//
// Model: the list's statics and the operations the menus' heart and the next/previous keeper use
// without an instance. Every change updates the text, the list (when loaded), its thumbnail cache and
// the file together, and only once the file is written: a failed write changes nothing.
//
// Panel: a scrolling list of cells (CollectImages), one per favourite, newest first; child i of the
// content is the cell of favourite i. Two copies, by the template flag isWorClone:
// - flat (screen menu, under the scene canvas): on the open-panel stack; covers child 0 of the scene
//   canvas; imports through the gallery picker's import sheet ("receiveImport");
// - world (world menu, in the headset view): covers CanvasWorld::EventPanelG; imports the files marked
//   in the folder album ("OnImportWor"); keeps its scroll position in ContentPosYRecord_Coll.
// Opening loads the list, prunes the favourites whose files are certainly gone (never when storage
// cannot be read), makes every cell and lets their thumbnails follow one per NextLoading wait. Every
// "OnSysUIShow" true the panel sends is matched by exactly one false, sent when it is destroyed.
//
// Handlers: "OnClose", "OnManagemet", "OnImport", "OnOpenSysAlbumWor", "OnScrBarUp", "OnScrBarDown",
// "OnScrBarCenter" (float), "receiveImport" (text list), "OnImportWor" (no argument: it imports
// formWorPaths, which the album's cells fill through AddFormWorPath on every mark and unmark).
// Routines: "OnLoad2", "Importing2". Settings: "_isNextPlayRecords", "_LongPressPAPrompt".
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "media/library/LibraryListPanel.h"
#include "platform/engine/Value.h"
#include "shell/CanvasScene.h"

namespace eng {
class Animator;
}  // namespace eng

namespace qm {

class CollectPanel : public LibraryListPanel {
    QM_COMPONENT(CollectPanel, LibraryListPanel)
public:
    static void Bind(eng::ClassBinder<CollectPanel>& b);

    static constexpr const char* kNextRecordsKey = "_isNextPlayRecords";
    static constexpr const char* kLongPressKey = "_LongPressPAPrompt";
    static constexpr const char* kImportDone = "导入完成！";
    static constexpr const char* kLongPressHint = "长按可以选择多个图像";

    // ---- LibraryState (memory only) ----
    // Index in PAImagePathNames_Coll of the favourite last opened or stepped to.
    static int playInx_Coll;
    // The favourites' thumbnail cache: slot i belongs to favourite i.
    static std::vector<eng::TextureRef<eng::Texture2D>> ThumbnailT2Ds_Coll;
    // Scroll position of the world-space panel when it last closed.
    static float ContentPosYRecord_Coll;

    // ---- Model ----
    // The favourites text (the read rule).
    static std::string getTxtPathsCont();
    // Whether the path is a favourite: a whole entry of the text, not a part of a longer one.
    static bool IsFavourite(const std::string& path);
    // Adds (isAdd) or removes a favourite. Adding a favourite again, an empty path or one holding "|"
    // changes nothing; so does any change while the file cannot be read.
    static void OnAddCollect(bool isAdd, const std::string& path);

    // When the list is not loaded and the text has entries, they become the list, with as many empty
    // thumbnail slots. Returns whether the list is loaded.
    static bool LoadFavourites();
    // Takes favourite i out of the list, its cache, the text and the file. False (nothing changed)
    // when i is out of range or the file cannot be written.
    static bool RemoveFavouriteAt(std::size_t i);
    // Removes favourite i when its file is certainly gone (FavouritesFile::Probe); an unreadable
    // folder or storage keeps it. Returns whether it was removed.
    static bool PruneFavouriteAt(std::size_t i);
    // Index of the path in the list, or -1 (also when the list is not loaded).
    static int IndexOfFavourite(const std::string& path);

    // ---- Thumbnail cache (range-checked; a stale index is looked up by path) ----
    static eng::Texture2D* getPhotoAlbumImagesT2Ds(int inx);
    static void AddThumbnailT2Ds_Coll(int inx, eng::Texture2D* t2d);
    // The cache slot of `path`: `hint` when the list holds it there, else its index; -1 when absent.
    static int CacheSlot(int hint, const std::string& path);

    // ---- Template fields ----
    eng::TemplateRef CollectImagesPre, CollectVideosPre, CollectUnknownPre;  // cells: CollectImages, delete mark at child 0
    eng::TemplateRef SystemAlbumPre;                                         // world copy: the album in pick mode
    eng::TemplateRef SelectingAlbumTypePre{"Prefabs/SelectingAlbumType_Import"};  // flat copy: the import sheet
    // ContentRecT has a ContentSizeFitter, on from the end of loading.
    eng::Ref<eng::Object> OcclusionG;          // cover while loading or importing
    eng::Ref<eng::Object> ImportMptG;          // empty-list hint
    eng::Ref<eng::Animator> ImportingAni;      // states "Importing" and "New State"

    // ---- Own fields ----
    float NextLoading = 0.1f;         // set by each cell before the next one loads
    std::vector<std::string> formWorPaths;  // marked in the album, waiting for "OnImportWor"

    // ---- Handlers ----
    void OnClose();  // idempotent; also the flat copy's back key
    void OnManagemet();
    void OnImport();
    void OnOpenSysAlbumWor();
    void receiveImport(std::vector<std::string> paths);
    void OnImportWor();
    void AddFormWorPath(std::string path, bool isAdd);
    eng::Routine OnLoad2();
    eng::Routine Importing2(std::vector<std::string> paths);

    // ---- Called by the cells ----
    // Opens the favourite in the playback panel and closes the panel; tag "Vidos" or "Images".
    void OnImagesPick(const std::string& tag, const std::string& path);
    // Takes the favourite out of the list, cache, text and file. False when it could not be written.
    bool OnImagesDelete(const std::string& path);

    // Whether the opening and loading have ended (the cover is down).
    bool loaded() const { return loaded_; }

    void OnEnable() override;
    void OnDestroy() override;

private:
    eng::Object* Receiver() const;  // the playback panel this copy covers
    eng::Object* MakeCell(const std::string& path, int sibling);
    void CursorCollider(bool on);
    void ShowOcclusion(bool show);
    void FitContent(bool on);

    bool opened_ = false;
    // The screen copy is on the stack; either copy covers its receiver. Closed at the close, off the
    // stack and uncovered when the panel is destroyed.
    PanelClose close_;
    bool loaded_ = false;
    bool importing_ = false;
    eng::Ref<eng::Object> receiver_;
};

}  // namespace qm
