// The folder album and its cells: windows of cells and the clear, walking through folders with the
// history, filters, opening a file, pick mode, and thumbnails (pictures reduced, video grabs with the
// retry at 10 s, the cache, and the import cells' pacing by frames).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "media/library/CollectPanel.h"
#include "media/library/InsideImages.h"
#include "media/library/InsidePanel.h"
#include "media/library/PhotoAlbumImages.h"
#include "media/library/SystemAlbum.h"
#include "media/library/ThumbnailMaker.h"
#include "platform/device/Gallery.h"
#include "platform/device/Input.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/VideoBackend.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "support/ClipMaker.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"
#include "vrview/WorldCursor.h"

namespace {

namespace fs = std::filesystem;
using eng::Object;
using qm::CanvasWorld;
using qm::SystemAlbum;

// The playback panel's side: what the album sends it.
class PanelProbe : public eng::Component {
    QM_COMPONENT(PanelProbe, eng::Component)
public:
    // Bind makes the three methods callable by name. The names must stay equal to the messages the
    // tests expect, or got would lack their entries.
    static void Bind(eng::ClassBinder<PanelProbe>& b) {
        b.Method("OnSysUIShow", &PanelProbe::OnSysUIShow)
            .Method("LoadMovie", &PanelProbe::LoadMovie)
            .Method("GetTexture2D", &PanelProbe::GetTexture2D);
    }
    // Calls in the order they arrive, one string each. Tests compare the whole vector, so an
    // extra, repeated or misplaced call fails just as a missing one does.
    std::vector<std::string> got;
    void OnSysUIShow(bool on) { got.push_back(on ? "cover" : "uncover"); }
    void LoadMovie(std::string p) { got.push_back("LoadMovie " + p); }
    void GetTexture2D(std::string p) { got.push_back("GetTexture2D " + p); }
};

// The temporary stream is closed at the end of the statement, so the file is complete on return.
// With the default bytes it is empty, which is enough where a test needs just the name in a
// listing.
void Touch(const std::string& path, const std::string& bytes = "") { std::ofstream(path, std::ios::binary) << bytes; }

// Writes a picture whose colours vary from pixel to pixel. The casts wrap at 256: at x = 37 red is
// 259 - 256 = 3, so any size gives valid colours.
void WritePng(const std::string& path, int w, int h) {
    eng::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, eng::Color32{std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t((x ^ y) * 3), 255});
    auto enc = eng::ImageCodec::EncodePNG(img);
    // A failed ASSERT leaves this helper, not the test that called it: no file is written and the
    // caller runs on with the failure recorded.
    ASSERT_TRUE(enc.ok()) << enc.error;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(enc.bytes.data()), enc.bytes.size());
}

// Builds the least scene the album needs: a hub with the probe as its event panel, the canvas
// world with a cursor, and a menu whose Panels object becomes the album's parent. The raw pointers
// don't own what they point to.
class AlbumTest : public qmtest::WorldTest {
protected:
    std::string storage;  // the phone's /storage/emulated/0/ (ends in "/")
    Object* worldObj = nullptr;
    Object* panelObj = nullptr;
    Object* cursor = nullptr;
    Object* menuBody = nullptr;
    Object* panels = nullptr;
    PanelProbe* panel = nullptr;
    // Null until Open() or OpenFavouritesAndPick() sets it; a later opening replaces it.
    SystemAlbum* album = nullptr;

    void SetUp() override {
        auto& g = world.engine().Service<eng::GalleryService>();
        // The root has to be set before phoneStorage() is read below, so that the tests' files
        // land under the world's own folder.
        g.SetStorageRoot(world.folder() + "/phone");
        g.SetPermission(eng::GalleryMediaType::Image, eng::GalleryPermission::Granted);
        g.SetPermission(eng::GalleryMediaType::Video, eng::GalleryPermission::Granted);
        storage = g.phoneStorage();
        fs::create_directories(storage);
        // A static outlives the test that set it, so it gets a known value before the scene is
        // built.
        qm::InitSet::isVRBoxBut = false;
        world.Build([&] {
            Object* hubObj = Object::CreateUI("CanvasScene");
            auto* hub = hubObj->AddComponent<qm::CanvasScene>();
            hub->SceneName = "General";
            panelObj = Object::CreateUI("EventPanel", hubObj);
            panel = panelObj->AddComponent<PanelProbe>();
            worldObj = Object::Create("CanvasWorld");
            auto* cw = worldObj->AddComponent<CanvasWorld>();
            cw->EventPanelG = panelObj;
            cw->canSceneScr = hub;
            cursor = Object::Create("Cursor", worldObj);
            cursor->AddComponent<eng::BoxCollider>();
            cw->CursorT = cursor->transform();
            Object* menu = Object::CreateUI("MenuWorld(Clone)", worldObj);
            menuBody = Object::CreateUI("Buttons", menu);
            panels = Object::CreateUI("Panels", menu);
        });
    }

    // With settle false the caller gets the album straight after it is made, to look at the
    // loading state or to measure the time itself.
    void Open(bool settle = true) {
        menuBody->SetActive(false);  // as the world menu hides it in gaze mode
        Object* o = eng::Resources::Instantiate(eng::TemplateRef{"Prefabs/SystemAlbum"}, panels->transform());
        ASSERT_NE(o, nullptr);
        album = o->GetComponent<SystemAlbum>();
        if (settle) Settle();
    }
    // Runs until the album's queue is empty (the loading indicator hides).
    void Settle(double limit = 30) {
        world.Run(0.3);  // the listing's waits come before the first window shows the indicator
        // The limit counts simulated seconds, one kFrame per step. Reaching it is not reported
        // here: the function returns and the caller's own expectations have to fail.
        for (double t = 0; t < limit; t += qmtest::TestWorld::kFrame) {
            world.Step();
            if (!album || !album->IsAlive() || !album->loading()) break;
        }
        // One more frame, so that what the last loading frame left for the next one is done before
        // a test looks.
        world.Step();
    }
    // Returns the cells in child order. The IsAlive filter keeps a destroyed child that is still
    // in the list out of the counts.
    std::vector<Object*> Cells() const {
        std::vector<Object*> out;
        Object* content = album->ContentRecT->gameObject();
        for (int i = 0; i < content->childCount(); ++i)
            if (content->child(i)->IsAlive()) out.push_back(content->child(i));
        return out;
    }
    // A cell's name is its file or folder name without the path. The grid is searched anew at each
    // call, so look a cell up again after a folder change instead of keeping the pointer. The
    // result is null when the current window has no such cell.
    Object* Cell(const std::string& name) const {
        for (Object* c : Cells())
            if (c->name() == name) return c;
        return nullptr;
    }
    // The headset favourites panel, opened where the world menu puts it, and its import from the album.
    qm::CollectPanel* OpenFavouritesAndPick() {
        Object* favObj = eng::Resources::Instantiate(eng::TemplateRef{"Prefabs/CollectPanelWorld"}, panels->transform());
        auto* favourites = favObj->GetComponent<qm::CollectPanel>();
        // Waits at most 100 frames for the panel's own list, so that the import starts from a
        // loaded panel.
        for (int i = 0; i < 100 && !favourites->loaded(); ++i) world.Step();
        favourites->OnOpenSysAlbumWor();
        // The import adds the album as the newest child of Panels, hence the last one. If that
        // child were something else, GetComponent would give null, which the callers assert on
        // before they go on.
        eng::Transform* last = panels->transform()->GetChild(panels->transform()->childCount() - 1);
        album = last->gameObject()->GetComponent<SystemAlbum>();
        return favourites;
    }
    // An arrow counts as on when its collider is enabled, since the object itself may stay visible
    // while it can't be clicked.
    bool ArrowOn(eng::Transform* t) const { return t->gameObject()->GetComponent<eng::BoxCollider>()->enabled(); }
    // The message is handled within the call: tests read the new path or the marks straight after
    // it, without a frame in between.
    void Click(Object* cell) { cell->SendMessage("OnRayUp"); }
};

TEST_F(AlbumTest, OpensOnTheStorageRootWithFoldersFirstAndClearsTheCooldown) {
    // Files and folders are made in mixed order, so folders-first can't come from the order of
    // creation. Of the five entries notes.txt must be missing, which leaves the four names
    // expected below.
    Touch(storage + "a.png");
    fs::create_directories(storage + "DCIM");
    Touch(storage + "notes.txt");
    Touch(storage + "b.mp4");
    fs::create_directories(storage + "Movies");
    // A value the album has to overwrite: it is expected to be 1 once the window is built.
    qm::WorldCursor::nextRayClick = 99;
    Open(false);
    EXPECT_EQ(panel->got, std::vector<std::string>{"cover"});
    world.Run(0.2);
    EXPECT_TRUE(album->loading());
    // While the album loads, the cursor's collider is off; it is expected back on after Settle().
    EXPECT_FALSE(cursor->GetComponent<eng::BoxCollider>()->enabled());
    Settle();
    EXPECT_EQ(CanvasWorld::NewFolderPath, storage);
    EXPECT_EQ(album->FolderClassText->text, "0");
    ASSERT_TRUE(SystemAlbum::PAImageNames);
    ASSERT_EQ(SystemAlbum::PAImageNames->size(), 4u);
    // The two folders take indices 0 and 1, which the tag check in the loop relies on.
    EXPECT_EQ(SystemAlbum::InsertCount, 2);
    ASSERT_EQ(Cells().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        Object* c = Cell((*SystemAlbum::PAImageNames)[i]);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->tag(), i < 2 ? "Folders" : c->name() == "b.mp4" ? "Vidos" : "Images");
        const auto p = c->rectTransform()->anchoredPosition();
        // Six columns, 81 apart, with the cell's centre half a cell in: index 3 sits at 3 * 81 +
        // 40.5 = 283.5. Four entries stay in the first row, so y is the same for them all.
        EXPECT_FLOAT_EQ(p.x, (i % 6) * 81 + 40.5f);
        EXPECT_FLOAT_EQ(p.y, -40.5f);
    }
    EXPECT_EQ(Cell("DCIM")->child(0)->GetComponent<eng::Text>()->text, "DCIM");
    EXPECT_FALSE(album->loading());
    EXPECT_EQ(qm::WorldCursor::nextRayClick, 1.f);
    EXPECT_TRUE(cursor->GetComponent<eng::BoxCollider>()->enabled());
    // The history is empty: the up arrow stays, the return arrow is off.
    EXPECT_TRUE(ArrowOn(album->arrBackT.get()));
    EXPECT_FALSE(ArrowOn(album->arrForwardT.get()));
}

TEST_F(AlbumTest, BuildsWindowsOfAtMost76AndClearsTheGridPast200) {
    char name[32];
    for (int i = 0; i < 300; ++i) {
        // The zero-padded number makes the order by name equal the order by number.
        std::snprintf(name, sizeof name, "f%03d.png", i);
        Touch(storage + name);  // undecodable: the cells stay blank, the queue moves on
    }
    Open();
    EXPECT_EQ(Cells().size(), 42u);  // the top window: entries 0 to 41
    // 300 entries in rows of 6 make 50 rows of 81.
    EXPECT_FLOAT_EQ(album->contentHeight(), 50 * 81.f);
    struct Step {
        float fraction;          // "OnScrBarCenter"
        std::size_t cellsAfter;  // cells in the grid once the window is built
    };
    // Each jump adds the entries of its window not built yet (the bottom window is the last 34); at 201
    // or more the next window starts over.
    const Step steps[] = {{0.5f, 42 + 76}, {1.f, 118 + 34}, {0.25f, 152 + 65}, {0.75f, 76}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.fraction);
        album->OnScrBarCenter(st.fraction);
        Settle();
        EXPECT_EQ(Cells().size(), st.cellsAfter);
        // The record of built entries has to grow and be cleared together with the grid; otherwise
        // entries would be skipped or built twice.
        EXPECT_EQ(album->historyPA.size(), st.cellsAfter);
    }
}

TEST_F(AlbumTest, PagingStopsAtTheEndsAndTheAxisPagesOncePerDeflection) {
    for (int i = 0; i < 200; ++i) Touch(storage + "p" + std::to_string(i) + ".png");
    Open();
    // Opening has already loaded a window, so later counts are taken relative to this one.
    const int loads = album->windowLoads;
    album->OnScrBarUp();  // from the top: -20, no window
    EXPECT_FLOAT_EQ(album->scrollY(), -20);
    EXPECT_EQ(album->windowLoads, loads);
    const float H = album->viewportHeight(), ch = album->contentHeight();
    album->SetScrollY(ch - H);
    album->OnScrBarDown();
    // The furthest regular position is ch - H. A page down from there ends 0.05 * H + 20 beyond
    // it, and no window is loaded for it.
    EXPECT_FLOAT_EQ(album->scrollY(), ch - 0.95f * H + 20);
    EXPECT_EQ(album->windowLoads, loads);
    album->SetScrollY(0);
    album->OnScrBarDown();
    // A page is 0.95 of the viewport, so a strip of the old page stays in view.
    EXPECT_FLOAT_EQ(album->scrollY(), 0.95f * H);
    EXPECT_EQ(album->windowLoads, loads + 1);
    Settle();
    // The axis: one page per deflection, until it returns to 0.
    auto& input = world.engine().Service<eng::InputService>();
    const float before = album->scrollY();
    input.SetAxis("Vertical", 1.f);
    // The axis is held for three frames: if it paged in each frame, the position would be three
    // pages off instead of one.
    world.Step(3);
    EXPECT_FLOAT_EQ(album->scrollY(), before - 0.95f * H);
    input.SetAxis("Vertical", 0.f);
    // One frame at 0 is needed for the album to see the release; without it the next deflection
    // would count as the same one.
    world.Step();
    input.SetAxis("Vertical", -1.f);
    world.Step(3);
    EXPECT_FLOAT_EQ(album->scrollY(), before);
}

TEST_F(AlbumTest, WalksIntoFoldersUpAndBackWithTheHistory) {
    fs::create_directories(storage + "DCIM/Camera");
    Touch(storage + "DCIM/Camera/c.png");
    Open();
    Click(Cell("DCIM"));
    // The path changes within the click, while the new listing takes frames; hence the checks
    // before Settle().
    EXPECT_EQ(CanvasWorld::NewFolderPath, storage + "DCIM/");
    // Entering a folder records the one that was left, not the one entered.
    EXPECT_EQ(SystemAlbum::pathRecords, std::vector<std::string>{storage});
    Settle();
    EXPECT_EQ(album->FolderClassText->text, "DCIM");
    EXPECT_TRUE(ArrowOn(album->arrBackT.get()));
    EXPECT_TRUE(ArrowOn(album->arrForwardT.get()));
    Click(Cell("Camera"));
    Settle();
    ASSERT_NE(Cell("c.png"), nullptr);
    // OnBack goes to the parent folder, not back through the history; OnForward below is the one
    // that uses the history.
    album->OnBack();
    EXPECT_EQ(CanvasWorld::NewFolderPath, storage + "DCIM/");
    Settle();
    album->OnBack();  // to the storage root "0": the up arrow goes off
    EXPECT_EQ(CanvasWorld::NewFolderPath, storage);
    EXPECT_FALSE(ArrowOn(album->arrBackT.get()));
    Settle();
    album->OnForward();  // back to the folder visited before
    EXPECT_EQ(CanvasWorld::NewFolderPath, storage + "DCIM/");
    EXPECT_TRUE(ArrowOn(album->arrBackT.get()));
    Settle();
    // A folder that went away meanwhile: logged, nothing changes.
    fs::remove_all(storage + "DCIM/Camera");
    // The cell is still in the grid because it was built before the folder was removed. The click
    // itself has to find the folder missing.
    Click(Cell("Camera"));
    EXPECT_EQ(CanvasWorld::NewFolderPath, storage + "DCIM/");
    EXPECT_TRUE(world.log().Contains("文件夹不存在：" + storage + "DCIM/Camera"));
}

TEST(AlbumPaths, HistoryKeeps31AndRootsAreKnownByShape) {
    qmtest::TestWorld world;
    // With 32 records and room for 31, the oldest, /f0/, drops out at the front and the newest
    // stays at the back.
    for (int i = 0; i < 32; ++i) SystemAlbum::AddRecord("/f" + std::to_string(i) + "/");
    ASSERT_EQ(SystemAlbum::pathRecords.size(), 31u);
    EXPECT_EQ(SystemAlbum::pathRecords.front(), "/f1/");
    EXPECT_EQ(SystemAlbum::pathRecords.back(), "/f31/");
    struct Case {
        const char* folder;
        bool root;
    };
    // What counts is the end of the path, not its depth: a folder named 0 inside another one is
    // taken for a root as well, while DCIM is not.
    const Case cases[] = {{"/storage/emulated/0/", true}, {"/storage/emulated/", true},
                          {"/storage/emulated/0/DCIM/", false}, {"/storage/emulated/0/a/0/", true}};
    for (const Case& c : cases) EXPECT_EQ(SystemAlbum::IsRootFolder(c.folder), c.root) << c.folder;
    EXPECT_EQ(SystemAlbum::FolderName("/storage/emulated/0/DCIM/"), "DCIM");
}

TEST_F(AlbumTest, AClickOpensTheFileInThePanelAndClosesTheAlbum) {
    WritePng(storage + "a.png", 40, 30);
    WritePng(storage + "b.png", 40, 30);
    // This setting and TempName stand for what an earlier playback left behind. Opening a picture
    // has to clear both.
    eng::Prefs::SetInt("_isNextPlayRecords", 1);
    SystemAlbum::TempName = "x.mp4";
    Open();
    Object* cell = Cell("b.png");
    ASSERT_NE(cell, nullptr);
    // Read before the click, because the click closes the album and its cells go with it.
    const int index = cell->GetComponent<qm::PhotoAlbumImages>()->index;
    Click(cell);
    world.Step(2);
    // The order matters: the file is sent while the panel is still covered, and the uncover
    // follows when the album closes. A picture goes to GetTexture2D, not to LoadMovie.
    EXPECT_EQ(panel->got, (std::vector<std::string>{"cover", "GetTexture2D " + storage + "b.png", "uncover"}));
    EXPECT_EQ(SystemAlbum::playInx, index);
    EXPECT_EQ(SystemAlbum::TempName, "");
    EXPECT_FALSE(eng::Prefs::HasKey("_isNextPlayRecords"));
    EXPECT_TRUE(menuBody->activeSelf());  // gaze mode: the world menu's buttons are back
}

TEST_F(AlbumTest, FiltersDimAndDisableTheirCells) {
    WritePng(storage + "a.png", 8, 8);
    Touch(storage + "v.mp4");
    Open();
    Object* v = Cell("v.mp4");
    Object* a = Cell("a.png");
    ASSERT_TRUE(v && a);
    // The switch toggles: this call turns the videos off and the second one, below, turns them on
    // again. The picture cell must not change with it.
    album->videoShowSwitch();
    EXPECT_FALSE(v->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_EQ(v->child(0)->GetComponent<eng::UiImage>()->color, eng::Color(0, 0.26f, 0.32f, 1));
    EXPECT_TRUE(a->GetComponent<eng::BoxCollider>()->enabled());
    album->imageShowSwitch();
    EXPECT_FALSE(a->GetComponent<eng::BoxCollider>()->enabled());
    album->videoShowSwitch();
    EXPECT_TRUE(v->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_EQ(v->GetComponent<eng::UiImage>()->color, eng::Color::white());
}

// The headset favourites panel imports from the album: each mark and unmark goes to the panel's list
// at once, and Done has it import that list.
TEST_F(AlbumTest, PickModeMarksFilesAndDoneHandsThemOver) {
    WritePng(storage + "a.png", 8, 8);
    WritePng(storage + "b.png", 8, 8);
    WritePng(storage + "c.png", 8, 8);
    // A Ref follows the object's life and reads false once the object is destroyed, as the check
    // on held below shows for the album.
    eng::Ref<qm::CollectPanel> favourites(OpenFavouritesAndPick());
    ASSERT_NE(album, nullptr);
    EXPECT_FLOAT_EQ(album->transform()->localPosition().z, -8);
    EXPECT_EQ(album->collPanelClone.get(), favourites.get());
    EXPECT_FALSE(album->RefreshG->activeSelf());
    EXPECT_TRUE(album->DoneG->activeSelf());
    Settle();

    struct Mark {
        const char* cell;
        std::vector<std::string> marked;  // the panel's list after the click
    };
    // Each row starts from the marks the row before it left, so the rows can't be reordered or run
    // alone.
    const Mark marks[] = {
        {"a.png", {storage + "a.png"}},
        {"b.png", {storage + "a.png", storage + "b.png"}},
        {"b.png", {storage + "a.png"}},  // marked again: unmarked
        {"c.png", {storage + "a.png", storage + "c.png"}},
    };
    for (const Mark& m : marks) {
        Click(Cell(m.cell));
        EXPECT_EQ(favourites->formWorPaths, m.marked) << m.cell;
    }
    // Comparing the whole list proves that none of the four clicks sent LoadMovie or GetTexture2D.
    EXPECT_EQ(panel->got, (std::vector<std::string>{"cover", "cover"}));  // nothing opened
    eng::Ref<SystemAlbum> held(album);
    album->CollectDone();
    world.Step();
    EXPECT_FALSE(held);
    EXPECT_TRUE(favourites->formWorPaths.empty());
    world.Run(1);
    // The import puts the file marked last first: marked a, then c, so the list reads c, a.
    const std::vector<std::string> want{storage + "c.png", storage + "a.png"};
    ASSERT_TRUE(qm::SystemAlbumBase::PAImagePathNames_Coll);
    EXPECT_EQ(*qm::SystemAlbumBase::PAImagePathNames_Coll, want);
    std::ifstream in(eng::AppFolders::DataFolder() + "/PlayRecords.txt", std::ios::binary);
    // A "|" follows every path, the last one included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), want[0] + "|" + want[1] + "|");
    Object* content = favourites->ContentRecT->gameObject();
    ASSERT_EQ(content->childCount(), 2);
    EXPECT_EQ(content->child(0)->name(), want[0]);
    EXPECT_EQ(content->child(1)->name(), want[1]);
}

// A file marked before its cell is made again keeps its mark: back from another folder, a click
// unmarks it and leaves the import list without it.
TEST_F(AlbumTest, AMarkOutlivesItsCellInPickMode) {
    WritePng(storage + "a.png", 8, 8);
    fs::create_directories(storage + "DCIM");
    WritePng(storage + "DCIM/d.png", 8, 8);
    qm::CollectPanel* favourites = OpenFavouritesAndPick();
    ASSERT_NE(album, nullptr);
    Settle();
    Click(Cell("a.png"));
    Click(Cell("DCIM"));
    Settle();
    Click(Cell("d.png"));
    album->OnBack();
    Settle();
    ASSERT_NE(Cell("a.png"), nullptr);
    // The cell was made anew on the way back from DCIM, so its mark must come from the panel's
    // list and not from the old cell.
    EXPECT_TRUE(Cell("a.png")->GetComponent<qm::PhotoAlbumImages>()->checkMarkClone) << "the mark is shown again";
    Click(Cell("a.png"));
    // The list held a.png and DCIM/d.png. Had the new cell forgotten its mark, this click would
    // have added a.png again instead of removing it.
    EXPECT_EQ(favourites->formWorPaths, std::vector<std::string>{storage + "DCIM/d.png"});
}

TEST_F(AlbumTest, PicturesAreReducedAndCachedForTheNextOpening) {
    WritePng(storage + "big.png", 600, 400);
    Open();
    // big.png is the one entry in the folder, so its slot in the cache is 0.
    auto cache = qm::ThumbnailMaker::CacheAt(SystemAlbum::ThumbnailT2Ds, 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->width(), 300);
    EXPECT_EQ(cache->height(), 200);
    auto* img = Cell("big.png")->GetComponent<eng::UiImage>();
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->texture(), cache.get());
    // The cache is static and outlives the album; the second opening has to use it.
    eng::Destroy(album->gameObject());
    world.Step(2);
    Open(false);
    world.Run(0.3);  // no listing again: the window comes at once, with the cached texture
    Object* again = Cell("big.png");
    ASSERT_NE(again, nullptr);
    // Comparing pointers, not pixels, shows that the same texture is used and the picture was not
    // reduced a second time.
    EXPECT_EQ(again->GetComponent<qm::PhotoAlbumImages>()->texture.get(), cache.get());
}

TEST_F(AlbumTest, AVideoCellGrabsItsFirstFrameAtThumbnailSize) {
    qmtest::ClipSpec spec;
    spec.width = 144;
    spec.height = 256;
    spec.detail = true;
    // MakeClip returns an empty string on success; comparing with "" puts the error text into the
    // failure message.
    ASSERT_EQ(qmtest::MakeClip(storage + "portrait.mp4", spec), "");
    Open();
    Settle();
    auto cache = qm::ThumbnailMaker::CacheAt(SystemAlbum::ThumbnailT2Ds, 0);
    ASSERT_TRUE(cache);
    // The clip's longer side is already 256, so the thumbnail keeps the clip's size, and swapped
    // sides would show.
    EXPECT_EQ(cache->width(), 144);
    EXPECT_EQ(cache->height(), 256);
    EXPECT_EQ(Cell("portrait.mp4")->GetComponent<eng::VideoPlayer>(), nullptr);  // destroyed after the grab
    // The album opened again on the same folder shows the cache with no player opened.
    eng::Destroy(album->gameObject());
    world.Step(2);
    Open();
    EXPECT_EQ(Cell("portrait.mp4")->GetComponent<qm::PhotoAlbumImages>()->texture.get(), cache.get());
    EXPECT_EQ(Cell("portrait.mp4")->GetComponent<eng::VideoPlayer>(), nullptr);
}

// A video whose pictures are black before `goodFrom` seconds and noise from then on.
class DarkStartBackend : public eng::VideoBackend {
public:
    explicit DarkStartBackend(double goodFrom, int w = 320, int h = 180) : goodFrom_(goodFrom), w_(w), h_(h) {}
    bool Open(const std::string&) override { return true; }
    // Ready at the first poll, so opening costs no extra waiting. The duration of 30 s leaves room
    // for a seek to 10 s.
    OpenStatus PollOpen(eng::VideoInfo& info, eng::VideoErrorCode&) override {
        info.duration = 30;
        info.width = w_;
        info.height = h_;
        return OpenStatus::Ready;
    }
    // The picture changes just when the time crosses goodFrom_. With 5: 0 s gives black and
    // Updated, 3 s gives Unchanged, 10 s gives noise and Updated. A redraw fills the image again
    // in any case.
    FrameResult DecodeFrame(double seconds, eng::Image& out, bool redraw, eng::VideoErrorCode&) override {
        const bool good = seconds >= goodFrom_;
        if (good == shownGood_ && shown_ && !redraw) return FrameResult::Unchanged;
        shown_ = true;
        shownGood_ = good;
        // Seeded anew for each picture, so the noise is the same in every run and the blank check
        // can't vary.
        std::mt19937 rng(7);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const auto v = good ? std::uint8_t(rng()) : std::uint8_t(0);
                out.SetPixel(x, y, eng::Color32{v, std::uint8_t(good ? rng() : 0), v, 255});
            }
        return FrameResult::Updated;
    }
    // Treats any time as a key frame, so a seek lands exactly where it was asked to.
    double KeyFrameAtOrBefore(double seconds) override { return seconds; }
    void Close() override {}

private:
    double goodFrom_;
    int w_, h_;
    // shown_ is needed besides shownGood_: a black first frame equals the initial false and would
    // be reported as Unchanged without ever being drawn.
    bool shown_ = false, shownGood_ = false;
};

// Has no behaviour of its own; it gives the coroutine and the player listener a component to
// belong to.
class GrabHost : public eng::Component {
    QM_COMPONENT(GrabHost, eng::Component)
};

TEST_F(AlbumTest, ANearlyBlankFirstFrameIsReplacedByTheFrameAbout10sIn) {
    struct Case {
        const char* name;
        double goodFrom;
        int grabs;
        bool blank;
    };
    // The 5 lies between the first frame and the grab at 10 s, so the second grab succeeds. 1e9
    // lies beyond the 30 s of the clip, so all three grabs are black and the last one is kept.
    const Case cases[] = {{"good at once", 0, 1, false}, {"black start", 5, 2, false}, {"black throughout", 1e9, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double from = c.goodFrom;
        // The factory has to be in place before the player opens its media. It captures the number
        // by value and so doesn't depend on the loop's variables.
        eng::VideoPlayer::SetBackendFactory([from] { return std::make_unique<DarkStartBackend>(from); });
        GrabHost* host = nullptr;
        eng::VideoPlayer* player = nullptr;
        world.Build([&] {
            Object* o = Object::Create("Grab");
            host = o->AddComponent<GrabHost>();
            player = o->AddComponent<eng::VideoPlayer>();
        });
        ASSERT_TRUE(player->OpenMedia("/clips/" + std::string(c.name) + ".mp4", false));
        // Shared between the coroutine, which fills it in, and the test, which reads it after the
        // run.
        auto grab = std::make_shared<qm::ThumbnailMaker::Grab>();
        host->StartCoroutine(qm::ThumbnailMaker::GrabFrames(eng::Ref<eng::VideoPlayer>(player), grab));
        world.Run(4);
        EXPECT_TRUE(grab->done);
        EXPECT_EQ(grab->grabs, c.grabs);
        // From 320 x 180 the factor is 256 / 320 = 0.8, which gives 256 x 144.
        EXPECT_EQ(grab->w, 256);
        EXPECT_EQ(grab->h, 144);
        EXPECT_EQ(qm::ThumbnailMaker::IsNearlyBlank(grab->texture.live()), c.blank);
        eng::Destroy(host->gameObject());
        world.Step();
    }
}

// The import panel's cells pace the same grab by frames: one frame after the first grab, after each
// release of the render target and on either side of the asset release that ends it, and (W + H) /
// 22000 s before the grab at 10 s. Frames are counted from the first-frame event; at 1/64 s a 0.02-s wait
// takes two frames, and for 200 x 140 the size wait takes one (0.0155 s; 340 / 21000 would take two).
TEST_F(AlbumTest, AnImportCellPacesItsGrabByFrames) {
    struct Case {
        const char* name;
        double goodFrom;
        int shownAt;  // the thumbnail is on the cell
        int doneAt;   // the cell tells the panel it is done
    };
    const Case cases[] = {
        {"good at once", 0, 2, 4},           // grab, frame, release, frame
        {"black start", 5, 8, 10},           // + frame, seek, frame, 0.02 s, size wait, grab, frame
        {"black throughout", 1e9, 73, 75},   // + 1 s, grab, frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double from = c.goodFrom;
        eng::VideoPlayer::SetBackendFactory([from] { return std::make_unique<DarkStartBackend>(from, 200, 140); });
        qm::InsidePanel* inside = nullptr;
        GrabHost* host = nullptr;
        world.Build([&] {
            Object* o = Object::CreateUI("InsidePanel");
            inside = o->AddComponent<qm::InsidePanel>();
            host = o->AddComponent<GrabHost>();
        });
        Object* cellObj = eng::Resources::Instantiate(eng::TemplateRef{"Prefabs/InsideVideos"}, inside->transform());
        auto* cell = cellObj->GetComponent<qm::InsideImages>();
        // The path has to be set before LoadPAFileName, which starts the loading; the listener
        // below then needs the player to exist.
        cell->path = "/clips/" + std::string(c.name) + ".mp4";
        cell->LoadPAFileName(inside, 0, nullptr);
        int ready = -1;
        cell->mediaPlayer->AddListener(host, [&](eng::VideoPlayer*, eng::VideoEventType t, eng::VideoErrorCode) {
            // Keeps the first event alone, so a later one can't move the start of the count. Time
            // spent opening the media is left out this way.
            if (t == eng::VideoEventType::FirstFrameReady && ready < 0) ready = eng::Time::frameCount();
        });
        int shownAt = -1, doneAt = -1;
        // The longest case ends 75 frames after the event, well within 200. A cell that never
        // finishes leaves doneAt at -1, and the comparison below fails instead of the loop
        // hanging.
        for (int i = 0; i < 200 && doneAt < 0; ++i) {
            world.Step();
            if (ready < 0) continue;
            if (shownAt < 0 && cell->showing()) shownAt = eng::Time::frameCount() - ready;
            if (inside->canLoadNext) doneAt = eng::Time::frameCount() - ready;
        }
        ASSERT_GE(ready, 0) << "the player showed no first frame";
        EXPECT_EQ(shownAt, c.shownAt);
        EXPECT_EQ(doneAt, c.doneAt);
        // The listener refers to local variables of this pass, so the panel and the cell under it
        // are destroyed before those go out of scope.
        eng::Destroy(inside->gameObject());
        world.Step();
    }
}

TEST(ThumbnailSize, LongerSideIs256) {
    struct Case {
        float W, H;
        int w, h;
    };
    // The shorter side follows the longer: 1080 * 256 / 1920 = 144. A 500 x 500 video fills the
    // full square, and an unknown size of 0 x 0 gives the square too instead of a division by
    // zero.
    const Case cases[] = {{1080, 1920, 144, 256}, {1920, 1080, 256, 144}, {500, 500, 256, 256}, {0, 0, 256, 256}};
    for (const Case& c : cases) {
        // Starting from 0, which no case expects, shows that GrabSize really sets both outputs.
        int w = 0, h = 0;
        qm::ThumbnailMaker::GrabSize(c.W, c.H, w, h);
        EXPECT_EQ(w, c.w) << c.W << "x" << c.H;
        EXPECT_EQ(h, c.h) << c.W << "x" << c.H;
    }
}

}  // namespace
