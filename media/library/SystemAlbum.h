// The folder album: the headset view's browser of the phone's storage, a world-space grid of six
// columns (sub-folders first, then pictures and videos, each with its thumbnail).
//
// - Walking: a folder cell enters the folder ("OnSelect"), the up arrow goes to the parent (`OnBack`),
//   the return arrow to the folder visited before (`OnForward`); the history `pathRecords` keeps the 31
//   most recent folders. A folder counts as the root when its path has fewer than 6 "/" pieces or its
//   own name is "0".
// - Windows: only the cells of at most 76 entries around the scroll point are built (34 before, 42 from
//   it); scrolling adds windows, and the grid is cleared once 201 or more cells exist. Thumbnails are
//   made one cell at a time (the queue `LoadList`, `nextLoadPA`); meanwhile `LoadingG` shows and the
//   gaze cursor's collider is off. While loading, refresh, the arrows, entering a folder and close are
//   ignored.
// - A file click opens it in the playback panel ("LoadMovie" / "GetTexture2D" to
//   CanvasWorld::EventPanelG) and closes the album. In pick mode ("formCollectOpen") clicks mark files
//   instead (each mark and unmark is handed to the favourites panel's `AddFormWorPath`), and Done
//   tells the panel to import them ("OnImportWor", no argument).
// - Opening sends "OnSysUIShow" true to the playback panel, destruction false (once each).
// - Each frame: "Fire2" released closes; the axis "Vertical" pages once per deflection (above 0.5 up,
//   below -0.5 down).
//
// The listing, the thumbnail cache and the scroll records are the LibraryState of SystemAlbumBase, so
// an album opened again on the same folder shows the same place without listing again.
#pragma once
#include <string>
#include <vector>

#include "media/library/SystemAlbumBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "shell/CanvasScene.h"

namespace eng {
class RectTransform;
class Scrollbar;
class Text;
class Transform;
}  // namespace eng

namespace qm {

class CanvasWorld;
class CollectPanel;
class PhotoAlbumImages;

class SystemAlbum : public SystemAlbumBase {
    QM_COMPONENT(SystemAlbum, SystemAlbumBase)
public:
    static void Bind(eng::ClassBinder<SystemAlbum>& b);

    // ---- LibraryState (memory only) ----
    // Name of the file picked or opened last (no folder part); next/previous starts from it.
    static std::string TempName;
    // Folder history of the return arrow, oldest first, at most kMaxRecords entries.
    static std::vector<std::string> pathRecords;

    static constexpr int kColumns = 6;
    static constexpr float kPitch = 81.f;
    static constexpr int kBefore = 34;   // window entries before the scroll point
    static constexpr int kFrom = 42;     // window entries from it on
    static constexpr std::size_t kClearAt = 201;
    static constexpr std::size_t kMaxRecords = 31;
    static constexpr const char* kStorageRoot = "/storage/emulated/0/";

    // ---- Template ----
    eng::Ref<eng::RectTransform> ContentRecT;  // the grid's content, anchored at the viewport's top
    eng::TemplateRef PhotoAlbumImagesPre, PhotoAlbumVidosPre, PhotoAlbumFoldersPre;
    eng::Ref<eng::Object> VidosShowG, ImagesShowG;           // filter buttons
    eng::Ref<eng::Object> videoShowMarkG, imageShowMarkG;    // their marks: active = shown
    eng::Ref<eng::Object> CloseG;       // gaze mode only
    eng::Ref<eng::Object> ClosePanelG;  // the backdrop
    eng::Ref<eng::Object> RefreshG, DoneG;
    eng::Ref<eng::Text> FolderClassText;
    eng::Ref<eng::Scrollbar> scrBar;    // value 1 = top
    eng::Ref<eng::Transform> arrBackT, arrForwardT;
    eng::Ref<eng::Object> LoadingG;

    // ---- State ----
    eng::Ref<CanvasWorld> canWorScr;
    bool isMR_PS = false;
    bool isSettingJY = false;
    eng::Ref<CollectPanel> collPanelClone;
    bool pickMode = false;               // set once by "formCollectOpen"
    std::vector<eng::Ref<PhotoAlbumImages>> LoadList;
    int windowLoads = 0;                 // window loads started (diagnostics, tests)

    // ---- Handlers ----
    void formCollectOpen(CollectPanel* panel);
    void OnSelect();
    void OnScrBarCenter(float v);
    void OnRefresh();
    void OnClose();
    void OnScrBarUp();
    void OnScrBarDown();
    void OnBack();
    void OnForward();
    void videoShowSwitch();
    void imageShowSwitch();
    void CollectDone();
    void nextLoadPA();
    // Opens listing entry `index` (`name`) with `message` ("LoadMovie" / "GetTexture2D").
    void OnImagesPick(const std::string& message, const std::string& name, int index);

    void SetPreThumbnailT2Ds(int inx, eng::Texture2D* t2d);

    bool loading() const;
    float scrollY() const;
    void SetScrollY(float y);
    float viewportHeight() const;
    float contentHeight() const;

    // The folder's own name: the second-to-last piece of the path split at "/".
    static std::string FolderName(const std::string& folder);
    static bool IsRootFolder(const std::string& folder);
    static void AddRecord(const std::string& folder);

    eng::Routine OnRefresh2();
    eng::Routine LoadWindow2();

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartWindowLoad();
    void SetArrow(eng::Transform* arrow, bool on);
    void ShowCells(const char* tag, bool shown);
    void ClearCells();
    void ShowMenuAgain();
    bool opened_ = false;
    PanelClose close_;  // not on the stack; covers the world canvas's EventPanelG until it is destroyed
};

// Shows a cell (collider on, white) or dims it (collider off, darkened; a video cell's child 0 too).
void SetCellShown(eng::Object* cell, bool shown);

}  // namespace qm
