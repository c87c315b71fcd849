// The favourites panel (flat copy) and the import panel: opening prunes only the favourites that are
// certainly gone, a click opens the file and makes next/previous walk the favourites, manage mode and
// delete, import through the gallery's import sheet (each path once, newest first), the open-panel
// stack and the cover count matched once; the import panel's save into the gallery album and delete, its
// place off the stack, and the scroll bar's jump both panels share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "media/library/CollectImages.h"
#include "media/library/CollectPanel.h"
#include "media/library/InsideImages.h"
#include "media/library/InsidePanel.h"
#include "media/library/SystemAlbumBase.h"
#include "platform/device/Gallery.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/media/ImageCodec.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Style.h"
#include "shell/CanvasScene.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"

namespace {

namespace fs = std::filesystem;
using eng::Object;
using qm::CollectPanel;
using Strings = std::vector<std::string>;
using Perm = eng::GalleryPermission;
using Type = eng::GalleryMediaType;

// The playback panel: records the answers and the cover count.
class PanelProbe : public eng::Component {
    QM_COMPONENT(PanelProbe, eng::Component)
public:
    // The tests never call these methods directly. Calls reach the probe only under the names
    // bound here, so a renamed method must keep its string.
    static void Bind(eng::ClassBinder<PanelProbe>& b) {
        b.Method("LoadMovie", &PanelProbe::LoadMovie)
            .Method("GetTexture2D", &PanelProbe::GetTexture2D)
            .Method("OnSysUIShow", &PanelProbe::OnSysUIShow);
    }
    // One entry for each call, in order, as method name, space and path, so a single comparison
    // checks both which method ran and with what.
    Strings got;
    // Counts of covers put up and lifted. shows - hides is the number still up, and a cover lifted
    // twice shows as one hide too many.
    int shows = 0, hides = 0;
    void LoadMovie(std::string p) { got.push_back("LoadMovie " + p); }
    void GetTexture2D(std::string p) { got.push_back("GetTexture2D " + p); }
    // The conditional yields the counter itself, not a copy, so the increment lands in the chosen
    // field.
    void OnSysUIShow(bool show) { ++(show ? shows : hides); }
};

// A file that cannot be opened gives "" just as an empty one does, so a test that must tell them
// apart has to check for existence too.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FavouritesPanelTest : public qmtest::WorldTest {
protected:
    Object* hubObj = nullptr;
    qm::CanvasScene* hub = nullptr;
    PanelProbe* probe = nullptr;
    // References rather than plain pointers, because the panel is destroyed within a test: they
    // turn false then, which is how the tests see that it closed.
    eng::Ref<Object> panelObj;
    eng::Ref<CollectPanel> panel;
    std::string phone;  // the phone storage, ending "/"

    void SetUp() override {
        // The expected labels and prompts below are the Chinese texts, so the language is fixed
        // before anything is built.
        qm::StartScene::isSelectLanCN = true;
        world.Build([&] {
            hubObj = Object::CreateUI("CanvasScene");
            hubObj->AddComponent<eng::Canvas>();
            hub = hubObj->AddComponent<qm::CanvasScene>();
            probe = Object::CreateUI("EventPanel", hubObj)->AddComponent<PanelProbe>();
            Object* w = Object::Create("CanvasWorld");
            for (int i = 0; i < 3; ++i) hub->MenuWorldParentTs[i] = Object::Create("Anchor", w)->transform();
        });
        // The root has to be set before phoneStorage() is read below, as every test path is built
        // from that string.
        gallery().SetStorageRoot(world.folder() + "/gallery");
        gallery().SetPermission(Type::Video, Perm::Granted);
        gallery().SetPermission(Type::Image, Perm::Granted);
        phone = gallery().phoneStorage();
        world.Step();
    }

    eng::GalleryService& gallery() { return world.engine().Service<eng::GalleryService>(); }
    // Works out the path without creating anything. The tests write here before the panel opens,
    // and add ".tmp" to it to block a write.
    std::string FavFile() const { return eng::AppFolders::DataFolder() + "/PlayRecords.txt"; }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the panel opens. Any earlier contents are replaced.
    void WriteFavourites(const std::string& text) { std::ofstream(FavFile(), std::ios::binary) << text; }

    // A small picture with some detail, at `relative` under the phone storage.
    std::string Picture(const std::string& relative) {
        // `relative` takes no leading "/", since phone already ends with one.
        std::string path = phone + relative;
        fs::create_directories(fs::path(path).parent_path());
        eng::Image img(32, 24, eng::Color32{200, 40, 40, 255});
        // Every second column gets one pixel. The row wraps at the height of 24, so x = 22 goes to
        // row 22 and x = 24 to row 0, and no pixel falls outside the picture.
        for (int x = 0; x < 32; x += 2) img.SetPixel(x, x % 24, eng::Color32{10, 200, 90, 255});
        auto png = eng::ImageCodec::EncodePNG(img);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.bytes.data()),
                                                    static_cast<std::streamsize>(png.bytes.size()));
        return path;
    }
    // A file that is named as a video but holds none.
    std::string BrokenVideo(const std::string& relative) {
        // Only the name counts here. The content is plain text under any extension, and one test
        // passes a .png name to get a picture that cannot be decoded.
        std::string path = phone + relative;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "not a video";
        return path;
    }

    // Replaces the references to a panel opened before. The returned pointer is good only while
    // the panel lives; after a step that may close it, use panelObj or panel.
    CollectPanel* Open(const char* pre = "Prefabs/CollectPanel") {
        Object* o = eng::Resources::Instantiate(eng::Resources::Load(pre), hubObj->transform());
        panelObj = o;
        panel = o->GetComponent<CollectPanel>();
        return panel.live();
    }
    void Load() {
        // Ends when the panel has loaded or is gone, or after 400 steps, so a load that never
        // finishes shows up as failed expectations instead of a hang.
        for (int i = 0; i < 400 && panel && !panel->loaded(); ++i) world.Step();
        world.Run(0.3);
    }
    Object* Content() const { return panel->ContentRecT->gameObject(); }
    // A cell is named after its favourite's full path, so the names in child order can be compared
    // directly with the favourites list. Cells already destroyed but still attached are skipped.
    Strings CellNames() const {
        Strings names;
        for (int i = 0; i < Content()->childCount(); ++i)
            if (Object* c = Content()->child(i); c->IsAlive()) names.push_back(c->name());
        return names;
    }
    // Unlike CellNames, this counts every child, dead ones included. After a delete, step the
    // world before using an index. An index without a child has no component to return.
    qm::CollectImages* Cell(int i) const { return Content()->child(i)->GetComponent<qm::CollectImages>(); }
    Strings Favourites() const {
        // A list that was never loaded and a loaded but empty one both come back as {}.
        return qm::SystemAlbumBase::PAImagePathNames_Coll ? *qm::SystemAlbumBase::PAImagePathNames_Coll : Strings{};
    }
    std::string PromptText() const {
        Object* o = hub->ShowingMsgClone.live();
        auto* p = o ? o->GetComponent<qm::PromptMsgButton>() : nullptr;
        // "" stands for no prompt on screen, which is what the test of the failed write relies on.
        return p ? p->showMsgText->text : "";
    }
    bool OnStack(Object* o) const {
        for (auto& r : hub->tmpObjs)
            if (r.get() == o) return true;
        return false;
    }
};

// Three favourites for three outcomes: one file present, one missing from a readable folder, one
// whose storage is absent. Only the second may go, because the third can return with its storage.
// The list, the file and the cells must all agree on that.
TEST_F(FavouritesPanelTest, OpeningPrunesOnlyFavouritesThatAreCertainlyGone) {
    const std::string a = Picture("DCIM/a.png");
    const std::string gone = phone + "DCIM/gone.png";                    // folder readable, file not there
    const std::string unmounted = world.folder() + "/sdcard1/x/b.png";  // storage not there at all
    WriteFavourites(a + "|" + gone + "|" + unmounted + "|");

    Open();
    // Checked before any step: the panel enters the stack and puts up its cover while it is being
    // instantiated.
    EXPECT_TRUE(OnStack(panelObj.get()));
    EXPECT_EQ(probe->shows, 1);
    Load();

    EXPECT_EQ(Favourites(), (Strings{a, unmounted}));
    EXPECT_EQ(ReadBytes(FavFile()), a + "|" + unmounted + "|");
    EXPECT_EQ(CellNames(), (Strings{a, unmounted}));
    EXPECT_TRUE(Cell(0)->showing()) << "the picture's thumbnail";
    // The thumbnail cache runs parallel to the favourites list, so slot 0 belongs to `a`.
    EXPECT_TRUE(CollectPanel::ThumbnailT2Ds_Coll[0]);
    EXPECT_FALSE(panel->ImportMptG->activeSelf());
    EXPECT_FALSE(panel->OcclusionG->activeSelf());
}

// A cell has the empty-cell look until its thumbnail shows, and keeps it when none can be made; a
// thumbnail shows untinted.
TEST_F(FavouritesPanelTest, ACellLooksEmptyUntilItsThumbnailShows) {
    const std::string a = Picture("DCIM/a.png");
    const std::string broken = BrokenVideo("DCIM/broken.png");  // a picture's name, no picture in it
    const std::string video = BrokenVideo("DCIM/broken.mp4");
    WriteFavourites(a + "|" + broken + "|" + video + "|");
    Open();
    Load();
    // Extra time for late thumbnails. Without it the checks that cells 1 and 2 show nothing could
    // pass merely because they ran too early.
    world.Run(3.0);
    // An assertion, because Cell(i) would otherwise reach for a child that is not there.
    ASSERT_EQ(Content()->childCount(), 3);
    ASSERT_TRUE(Cell(0)->showing());
    EXPECT_EQ(Cell(0)->image()->color, eng::Color::white());
    for (int i : {1, 2}) {
        EXPECT_FALSE(Cell(i)->showing()) << "cell " << i;
        EXPECT_EQ(Cell(i)->image()->color, qm::Style::Get().cell) << "cell " << i;
    }
}

TEST_F(FavouritesPanelTest, FirstOpeningWithoutFavouritesShowsTheHint) {
    Open();
    Load();
    EXPECT_TRUE(panel->ImportMptG->activeSelf());
    EXPECT_TRUE(CellNames().empty());
    // Manage on an empty list only sets the label.
    panel->OnManagemet();
    // The label reads "完成" while manage mode is on, so "管理" here means that the mode was not
    // entered.
    EXPECT_EQ(panel->ManagemetText->text, "管理");
}

TEST_F(FavouritesPanelTest, ClickOpensTheFavouriteAndWalksTheFavourites) {
    const std::string v = BrokenVideo("Movies/v.mp4");
    const std::string a = Picture("DCIM/a.png");
    WriteFavourites(v + "|" + a + "|");
    // Starts the index away from any list position, so the 1 expected later can only come from the
    // click.
    CollectPanel::playInx_Coll = -2;
    Open();
    Load();
    ASSERT_EQ(CellNames(), (Strings{v, a}));

    Cell(0)->OnClick();  // a video without a thumbnail: nothing
    EXPECT_TRUE(probe->got.empty());
    EXPECT_TRUE(panelObj);

    Cell(1)->OnRayUp();
    // The whole record is compared, so this also proves that the earlier click on the video added
    // nothing.
    EXPECT_EQ(probe->got, (Strings{"GetTexture2D " + a}));
    EXPECT_EQ(eng::Prefs::GetInt("_isNextPlayRecords", 0), 1);
    // `a` is second in {v, a}, so its position is 1, and next/previous go on from there.
    EXPECT_EQ(CollectPanel::playInx_Coll, 1);
    // The closed panel goes away with the step; the reference is only tested after it.
    world.Step();
    EXPECT_FALSE(panelObj);
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(probe->shows, 1);
    EXPECT_EQ(probe->hides, 1);
}

TEST_F(FavouritesPanelTest, ManageModeMarksCellsAndDeleteRemovesTheFavouriteOnly) {
    const std::string a = Picture("DCIM/a.png");
    const std::string b = Picture("DCIM/b.png");
    WriteFavourites(a + "|" + b + "|");
    Open();
    Load();

    panel->OnManagemet();
    EXPECT_EQ(panel->ManagemetText->text, "完成");
    for (int i = 0; i < 2; ++i) {
        // The first child of a cell is its manage mark, active only while the mode is on.
        EXPECT_TRUE(Content()->child(i)->child(0)->activeSelf());
        EXPECT_FALSE(Cell(i)->image()->raycastTarget) << "cells do not open files in manage mode";
    }
    Cell(0)->OnDelete();
    // The deleted cell leaves the content during this step, after which index 0 is b's cell.
    world.Step();
    EXPECT_EQ(CellNames(), (Strings{b}));
    EXPECT_EQ(Favourites(), (Strings{b}));
    EXPECT_EQ(ReadBytes(FavFile()), b + "|");
    EXPECT_TRUE(fs::exists(a)) << "the file itself stays";

    panel->OnManagemet();
    EXPECT_EQ(panel->ManagemetText->text, "管理");
    EXPECT_FALSE(Content()->child(0)->child(0)->activeSelf());
    EXPECT_TRUE(Cell(0)->image()->raycastTarget);
}

TEST_F(FavouritesPanelTest, ImportThroughTheGalleryAddsEachPathOnceNewestFirst) {
    const std::string a = Picture("DCIM/a.png");
    const std::string b = Picture("DCIM/b.png");
    const std::string c = Picture("DCIM/c.png");
    WriteFavourites(a + "|");
    Open();
    Load();

    struct Round {
        Strings picked;
        Strings want;
        std::string prompt;
    };
    // The rounds build on one another. Picks go to the front one after the other, so round two
    // turns {b, a} into {c, b, a}, then {a, c, b}, then {c, a, b}. Round three moves b from the
    // end to the front.
    const Round rounds[] = {
        {{b}, {b, a}, "长按可以选择多个图像"},
        {{c, a, c}, {c, a, b}, "导入完成！"},  // a moves to the front; c only once
        {{b}, {b, c, a}, "导入完成！"},        // from now on always "import complete"
    };
    for (const Round& r : rounds) {
        panel->OnImport();
        Object* sheet = hub->tmpObjs.empty() ? nullptr : hub->tmpObjs.back().get();
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet, panelObj.get()) << "the import sheet is on the stack";
        // Queued before the sheet asks, so that the gallery has an answer ready for the request
        // sent on the next line.
        gallery().QueueAnswer(eng::GalleryAnswer::Paths(r.picked));
        sheet->SendMessage("PickImageOrVideo");
        // Both conditions are needed: the gallery can be done while the panel is still adding
        // cells behind its occlusion object.
        for (int i = 0; i < 200 && (gallery().busy() || panel->OcclusionG->activeSelf()); ++i) world.Step();
        world.Run(0.5);

        EXPECT_EQ(Favourites(), r.want);
        EXPECT_EQ(CellNames(), r.want);
        std::string text;
        for (const auto& p : r.want) text += p + "|";
        EXPECT_EQ(ReadBytes(FavFile()), text);
        EXPECT_EQ(PromptText(), r.prompt);
        EXPECT_EQ(hub->tmpObjs.size(), 1u) << "only the panel is left on the stack";
        // Removes this round's prompt, so the next round cannot read a leftover text as its own.
        if (Object* prompt = hub->ShowingMsgClone.live()) eng::Destroy(prompt);
        world.Step();
    }
    EXPECT_EQ(probe->shows - probe->hides, 1) << "each sheet's cover was lifted";

    hubObj->SendMessage("OnQuit");  // the back key closes the panel
    // Called before the step, while the closing panel still exists. A second hide here would make
    // the count of hides below 5 instead of 4.
    panel->OnClose();              // a second close changes nothing
    world.Step();
    EXPECT_FALSE(panelObj);
    EXPECT_TRUE(hub->tmpObjs.empty());
    // One for the panel and one for each of the three import sheets.
    EXPECT_EQ(probe->shows, 4);
    EXPECT_EQ(probe->hides, 4);
}

// An import rewrites the file once, after its loop. A write that fails while a favourite imported again
// is out of the list for its move to the front loses no favourite: the file, the list and the cells
// stay as they were, and no prompt tells of an import. The next import writes the file's format.
TEST_F(FavouritesPanelTest, AnImportThatCannotBeWrittenKeepsEveryFavourite) {
    const std::string a = Picture("DCIM/a.png");
    const std::string b = Picture("DCIM/b.png");
    const std::string c = Picture("DCIM/c.png");
    WriteFavourites(a + "|" + b);  // cut off: the last entry without its "|"
    Open();
    Load();
    ASSERT_EQ(CellNames(), (Strings{a, b}));
    auto importing = [&](const Strings& paths, const std::function<void()>& onMove) {
        // Child 1 is b's cell in both calls, since the failed import puts the cells back to {a,
        // b}. Its destruction marks the moment when b is out of its place but not yet in front.
        eng::Ref<Object> moved(Content()->child(1));
        // Hands the paths straight to the panel, without the sheet or the gallery.
        panelObj->SendMessage("receiveImport", paths);
        for (int i = 0; i < 50 && moved; ++i) world.Step();
        // A failed assertion leaves only this lambda, so the rest of the test still runs.
        ASSERT_FALSE(moved) << "the favourite imported again left its place";
        onMove();
        for (int i = 0; i < 200 && panel->OcclusionG->activeSelf(); ++i) world.Step();
        world.Run(0.5);
    };

    // A directory under the temporary file's name makes the write fail, and it appears only once
    // the move has begun.
    importing({b, c}, [&] { fs::create_directory(FavFile() + ".tmp"); });
    // Still without the last "|": a failed write does not even repair the format.
    EXPECT_EQ(ReadBytes(FavFile()), a + "|" + b);
    EXPECT_EQ(Favourites(), (Strings{a, b}));
    EXPECT_EQ(CellNames(), (Strings{a, b}));
    EXPECT_EQ(PromptText(), "");
    EXPECT_TRUE(world.log().Contains("ddd favourites not written"));

    fs::remove(FavFile() + ".tmp");
    importing({b, c}, [] {});
    // From {a, b}, b moves to the front, giving {b, a}, then c goes before it, giving {c, b, a}.
    // The last entry now has its separator.
    EXPECT_EQ(ReadBytes(FavFile()), c + "|" + b + "|" + a + "|");
    EXPECT_EQ(Favourites(), (Strings{c, b, a}));
    EXPECT_EQ(CellNames(), (Strings{c, b, a}));
    EXPECT_EQ(PromptText(), "导入完成！");
}

TEST_F(FavouritesPanelTest, PagingStaysInsideTheList) {
    Open();
    Load();
    auto* content = panel->ContentRecT.live();
    const float h = content->parent()->gameObject()->rectTransform()->rect().height;
    // Three viewports of content, so the last page starts at H - h = 2h.
    content->SetSizeDelta({0, 3 * h});
    const float H = content->rect().height;

    panel->OnScrBarUp();
    // A page up from the top stops at -20, not a whole page above the list.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -20);
    panel->OnScrBarCenter(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, H - h);
    panel->OnScrBarDown();
    // From the end, a page down stops at H - 0.95h + 20. With h = 1000 and H = 3000 that is 2070,
    // a little past the 2000 of the jump before it.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, H - 0.95f * h + 20);
    panel->OnScrBarCenter(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

// ---- The import panel ----

class ImportPanelTest : public FavouritesPanelTest {
protected:
    eng::Ref<Object> insideObj;
    eng::Ref<qm::InsidePanel> inside;

    qm::InsidePanel* OpenInside() {
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/InsidePanel"), hubObj->transform());
        insideObj = o;
        inside = o->GetComponent<qm::InsidePanel>();
        return inside.live();
    }
    // Needs a live panel, so it must not be used after OnClose and a step.
    Object* List() const { return inside->ContentRecT->gameObject(); }
    void Import(const Strings& paths) {
        // This panel asks the gallery itself, without a sheet, so the answer has to be queued
        // before OnImport.
        gallery().QueueAnswer(eng::GalleryAnswer::Paths(paths));
        inside->OnImport();
        for (int i = 0; i < 200 && gallery().busy(); ++i) world.Step();
        world.Run(1.5);
    }
};

TEST_F(ImportPanelTest, ImportedFilesAreSavedIntoTheAlbumOnceAndDeletedFromTheListOnly) {
    const std::string a = Picture("DCIM/a.png");
    const std::string v = BrokenVideo("DCIM/v.mp4");
    OpenInside();
    world.Step();
    EXPECT_EQ(probe->shows, 1);
    Import({a, v});
    EXPECT_FALSE(inside->LoadingImportG->activeSelf());
    ASSERT_EQ(List()->childCount(), 2);

    auto* pic = List()->child(0)->GetComponent<qm::InsideImages>();
    auto* vid = List()->child(1)->GetComponent<qm::InsideImages>();
    EXPECT_EQ(pic->path, a);
    pic->OnSave();
    pic->OnSave();  // the controls are off after the first save
    EXPECT_TRUE(fs::exists(phone + "Pictures/Quelmora/a.png"));
    // The name a second copy would have taken, so its absence shows that the second OnSave did
    // nothing.
    EXPECT_FALSE(fs::exists(phone + "Pictures/Quelmora/a (1).png"));
    EXPECT_TRUE(pic->saved());
    vid->OnSave();
    // Pictures and videos go to different top folders. The file is copied although it holds no
    // playable video.
    EXPECT_TRUE(fs::exists(phone + "Movies/Quelmora/v.mp4"));

    vid->OnDelete();
    world.Step();
    EXPECT_EQ(List()->childCount(), 1);
    EXPECT_TRUE(fs::exists(v)) << "the file itself stays";

    inside->OnClose();
    world.Step();
    EXPECT_FALSE(insideObj);
    EXPECT_EQ(probe->hides, 1);
}

TEST_F(ImportPanelTest, TheBackKeyLeavesTheImportPanelOpen) {
    OpenInside();
    world.Step();
    // This is why the back key passes it by: OnQuit finds no entry for this panel to close.
    EXPECT_FALSE(OnStack(insideObj.get()));
    hubObj->SendMessage("OnQuit");
    world.Step();
    ASSERT_TRUE(insideObj) << "the back key closed it";
    EXPECT_EQ(probe->shows, 1);
    EXPECT_EQ(probe->hides, 0);
    inside->OnClose();
    world.Step();
    EXPECT_FALSE(insideObj);
    EXPECT_EQ(probe->hides, 1);
}

// The scroll bar's jump, the same in the import panel and the favourites panel: the viewport centred at
// the fraction, a y below 0 made 0, otherwise one past the last page made H - h, for a list shorter
// than its viewport too.
TEST_F(ImportPanelTest, TheJumpIsTheFavouritesPanelsInBothPanels) {
    struct Case {
        float lists;  // content height, in viewport heights
        float v;
        float y;      // in viewport heights
    };
    // In viewport heights the centred y is v * lists - 0.5, and the last page is lists - 1. {3,
    // 0.5} gives 1; {3, 1} gives 2.5, cut to 2; {3, 0.1} gives -0.2, made 0. {0.5, 1} gives 0,
    // past the last page at -0.5, so -0.5. {0.25, 1} gives -0.25 and becomes 0, without a second
    // cut to -0.75.
    const Case cases[] = {
        {3, 0, 0}, {3, 0.5f, 1}, {3, 1, 2}, {3, 0.1f, 0},
        {0.5f, 0, 0}, {0.5f, 1, -0.5f}, {0.25f, 1, 0},
    };
    OpenInside();
    Open();
    Load();
    for (eng::RectTransform* content : {inside->ContentRecT.live(), panel->ContentRecT.live()}) {
        const float h = content->parent()->gameObject()->rectTransform()->rect().height;
        ASSERT_GT(h, 0);
        for (const Case& c : cases) {
            content->SetSizeDelta({0, c.lists * h});
            const float H = content->rect().height;
            ASSERT_FLOAT_EQ(H, c.lists * h);
            // A position no case expects, so a jump that does nothing fails, and so does one that
            // leaves x or y as it was.
            content->SetAnchoredPosition({0, 123});
            if (content == inside->ContentRecT.live()) inside->OnScrBarCenter(c.v);
            else panel->OnScrBarCenter(c.v);
            EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.y * h) << c.lists << " viewports, v " << c.v;
            EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
        }
    }
}

TEST_F(ImportPanelTest, CancelledImportStopsTheIndicatorAndFiltersFollowTheirMarks) {
    OpenInside();
    world.Step();
    gallery().QueueAnswer(eng::GalleryAnswer::Cancel());
    inside->OnImport();
    // On as soon as the request is made, before the gallery has answered; a cancel must turn it
    // off again.
    EXPECT_TRUE(inside->LoadingImportG->activeSelf());
    for (int i = 0; i < 200 && gallery().busy(); ++i) world.Step();
    EXPECT_FALSE(inside->LoadingImportG->activeSelf());

    Import({Picture("DCIM/a.png"), BrokenVideo("DCIM/v.mp4")});
    Object* mark = Object::CreateUI("Checkmark", insideObj.get());
    // The new mark starts active, so the first switch turns it off and hides the video, and the
    // next ones alternate. The picture at child 0 stays visible throughout.
    for (bool expect : {false, true, false}) {
        inside->videoShowSwitch(mark);
        EXPECT_EQ(mark->activeSelf(), expect);
        EXPECT_EQ(List()->child(1)->activeSelf(), expect);
        EXPECT_TRUE(List()->child(0)->activeSelf());
    }
}

}  // namespace
