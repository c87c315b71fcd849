// The in-view menu: its opening (order, optional buttons, badge, photo scene, slot selector, heart,
// close target), the relays to the playback panel and the world canvas, the favourite heart and
// toggle, the slot selector, the panels it opens in the view and its destruction; and the content of
// the scene list shown in the view.
#include <memory>
#include <string>
#include <vector>

#include "media/library/CollectPanel.h"
#include "media/playback/EventPanelBase.h"
#include "media/playback/EventPanelPS.h"
#include "media/playback/SystemVolume.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/LoadScenes.h"
#include "shell/LoadScenesWorld_Content.h"
#include "shell/MenuWorld.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"
#include "vrview/VRBoxButtonsProgressBar.h"
#include "vrview/VRBoxButtonsUSendTransform.h"

namespace {

using eng::Object;
using qm::EventPanelBase;
using qm::MenuWorld;

// One log for every probe, so the order across receivers shows.
using Trace = std::vector<std::string>;

// Stands in for the playback panel, and for the world canvas's side of the protocol.
class Probe : public eng::Component {
    QM_COMPONENT(Probe, eng::Component)
public:
    // Each handler is bound under its own name, and Note writes that same name into the log. An
    // expected trace line therefore reads as receiver, message, argument, for example "panel
    // OnNextPlay -1". A new relay needs both the binding here and a matching handler below.
    static void Bind(eng::ClassBinder<Probe>& b) {
        b.Method("MenuWorldInit", &Probe::MenuWorldInit)
            .Method("setGMRButActive", &Probe::setGMRButActive)
            .Method("SwitchGreenMR", &Probe::SwitchGreenMR)
            .Method("OnZoomIn", &Probe::OnZoomIn)
            .Method("OnZoomOut", &Probe::OnZoomOut)
            .Method("OnProgressBarChangeCamera", &Probe::OnProgressBarChangeCamera)
            .Method("OnNextPlay", &Probe::OnNextPlay)
            .Method("SwitchToDouble", &Probe::SwitchToDouble)
            .Method("OnGyroscopeSwitch", &Probe::OnGyroscopeSwitch)
            .Method("OnCamPoint", &Probe::OnCamPoint)
            .Method("SwitchABScreenForMenuWorld", &Probe::SwitchABScreenForMenuWorld)
            .Method("OnMenuWorldClose", &Probe::OnMenuWorldClose)
            .Method("PlayAndPause", &Probe::PlayAndPause);
    }
    // Prefix that tells the two probes apart in the shared log; AddProbe sets it to "panel" or
    // "world".
    std::string who;
    // Not owned: points at the fixture's log. Note uses it without a null check, so it has to be
    // set before the first message arrives, which AddProbe does right after adding the component.
    Trace* trace = nullptr;
    // Argument of the latest green-screen message. It is kept outside the log, so clearing the
    // trace does not reset it, and tests can compare it with the exact object they expect.
    Object* lastObject = nullptr;

    void Note(const std::string& s) { trace->push_back(who + " " + s); }
    // A null menu adds " null" to the entry, so a relay that loses its argument fails the plain
    // "MenuWorldInit" comparison instead of passing unseen.
    void MenuWorldInit(MenuWorld* m) { Note(std::string("MenuWorldInit") + (m ? "" : " null")); }
    void setGMRButActive(Object* o) { lastObject = o; Note("setGMRButActive"); }
    void SwitchGreenMR(Object* o) { lastObject = o; Note("SwitchGreenMR"); }
    void OnZoomIn(bool d) { Note(std::string("OnZoomIn ") + (d ? "true" : "false")); }
    void OnZoomOut(bool d) { Note(std::string("OnZoomOut ") + (d ? "true" : "false")); }
    // std::to_string prints a float with six decimals, so 0.25 is logged as "0.250000"; expected
    // traces have to be spelled that way.
    void OnProgressBarChangeCamera(float v) { Note("OnProgressBarChangeCamera " + std::to_string(v)); }
    void OnNextPlay(int d) { Note("OnNextPlay " + std::to_string(d)); }
    void SwitchToDouble(int t) { Note("SwitchToDouble " + std::to_string(t)); }
    void OnGyroscopeSwitch() { Note("OnGyroscopeSwitch"); }
    void OnCamPoint() { Note("OnCamPoint"); }
    void SwitchABScreenForMenuWorld(int s) { Note("SwitchABScreenForMenuWorld " + std::to_string(s)); }
    void OnMenuWorldClose() { Note("OnMenuWorldClose"); }
    void PlayAndPause() { Note("PlayAndPause"); }
};

// The tests compare sprites by shared pointer, not by pixels or name, so every call yields a
// distinct picture even though all textures are 2 by 2.
std::shared_ptr<eng::Sprite> MakeSprite(const char* name) {
    eng::Texture2D* tex = eng::Texture2D::Create(2, 2, name);
    auto s = eng::Sprite::Create(tex, eng::Rect{0, 0, 2, 2}, {0.5f, 0.5f});
    s->name = name;
    return s;
}

class WorldMenuTest : public qmtest::WorldTest {
protected:
    // Ten entries give indexes 0 to 9, the smallest count at which entry 9, the green-screen
    // button, exists and gets its indicator.
    static constexpr int kEntries = 10;

    Object* hubObj = nullptr;
    qm::CanvasScene* hub = nullptr;
    Object* panelObj = nullptr;
    Object* worldObj = nullptr;
    qm::CanvasWorld* canvasWorld = nullptr;
    Object* closePos = nullptr;
    Trace trace;

    Object* menuObj = nullptr;
    // Null means that no menu has been built yet, and Open then builds a default one. Tests that
    // need a fresh menu reset this to null first; otherwise Open would initialise the previous one
    // again.
    MenuWorld* menu = nullptr;
    Object* body = nullptr;
    Object* closeTarget = nullptr;
    Object* panels = nullptr;
    Object* selector = nullptr;
    std::shared_ptr<eng::Sprite> heartA = MakeSprite("heartA"), heartB = MakeSprite("heartB");
    std::shared_ptr<eng::Sprite> play = MakeSprite("play"), pause = MakeSprite("pause");

    void SetUp() override {
        // These values are static and outlive a test, so each test starts from gaze mode, slot 0
        // and empty paths, whatever ran before it in the same process.
        qm::InitSet::isVRBoxBut = false;
        EventPanelBase::TempPath = {"", "", ""};
        EventPanelBase::currScreen = 0;
        qm::EventPanelPS::TempPath = {"", "", ""};
        // One bare object stands in for the scene list, the album and the favourites alike. The
        // tests can then count what opens under the panel parent without depending on the real
        // contents.
        eng::Resources::RegisterTemplate("Prefabs/WorldMenuTestPanel", [] { return Object::CreateUI("InView"); });
        world.Build([&] {
            hubObj = Object::CreateUI("CanvasScene");
            hub = hubObj->AddComponent<qm::CanvasScene>();
            hub->SceneName = "General";
            panelObj = Object::CreateUI("EventPanel", hubObj);
            AddProbe(panelObj, "panel");
            worldObj = Object::Create("CanvasWorld");
            canvasWorld = worldObj->AddComponent<qm::CanvasWorld>();
            // The probe shares its object with the real CanvasWorld, so a message sent to that
            // object is logged here while the canvas can still act on it. The template test relies
            // on both.
            AddProbe(worldObj, "world");
            canvasWorld->EventPanelG = panelObj;
            canvasWorld->canSceneScr = hub;
            closePos = Object::Create("CloseMenuWorldPos", worldObj);
            // The offset is large and lies on one axis, so the re-parenting test can tell a kept
            // local placement from a kept world placement.
            closePos->transform()->SetLocalPosition({0, -200, 0});
        });
    }

    void AddProbe(Object* o, const char* who) {
        auto* p = o->AddComponent<Probe>();
        p->who = who;
        p->trace = &trace;
    }
    Probe* PanelProbe() { return panelObj->GetComponent<Probe>(); }

    // The menu as its template lays it out, under the world canvas: the buttons on child 0, the
    // optional entries (entry 9 with its indicator), the selector, the badge, the close target.
    void BuildMenu(int entries = kEntries) {
        // All references are filled before OnInit runs, since Open calls it only after this build
        // is finished. A test that wants a template with a missing part removes it between
        // BuildMenu and Open.
        world.Build([&] {
            menuObj = Object::CreateUI("MenuWorld(Clone)", worldObj);
            menu = menuObj->AddComponent<MenuWorld>();
            body = Object::CreateUI("Body", menuObj);
            for (int i = 0; i < entries; ++i) {
                Object* e = Object::CreateUI("Entry" + std::to_string(i), body);
                menu->enableButtonGs.push_back(e);
            }
            // The indicator has to be child 0 of entry 9, because that child is the object the
            // menu hands to the panel. Templates with fewer than ten entries have neither.
            if (entries > 9) Object::CreateUI("Indicator", menu->enableButtonGs[9].get());
            menu->CloseG = Object::CreateUI("Close", body);
            menu->PlayPreviousG = Object::CreateUI("Previous", body);
            menu->PlayNextG = Object::CreateUI("Next", body);
            menu->redDotG = Object::CreateUI("RedDot", body);
            selector = Object::CreateUI("ABSelect", body);
            // Child 0 belongs to slot 1 and child 1 to slot 2. Both start white, which differs
            // from the selected and the unselected colour, so a child the menu did not touch can
            // be recognised.
            for (int i = 0; i < 2; ++i) {
                Object* s = Object::CreateUI(i == 0 ? "A" : "B", selector);
                s->AddComponent<eng::UiImage>()->color = eng::Color::white();
                Object::CreateUI("Text", s)->AddComponent<eng::Text>()->color = eng::Color::white();
            }
            // Hidden from the start, so a visible selector after the opening can only come from
            // the opening itself.
            selector->SetActive(false);
            menu->ABSelectT = selector->transform();
            panels = Object::CreateUI("Panels", menuObj);
            menu->PanelT = panels->transform();
            closeTarget = Object::Create("CloseMenuWorld", menuObj);
            closeTarget->transform()->SetLocalPosition({1, 2, 3});
            menu->CloseMenuWorldT = closeTarget->transform();
            auto* heart = Object::CreateUI("Heart", body)->AddComponent<eng::UiImage>();
            heart->sprite = heartA;
            menu->collButImage = heart;
            menu->heartASpr = heartA;
            menu->heartBSpr = heartB;
            menu->PlayIma = Object::CreateUI("Play", body)->AddComponent<eng::UiImage>();
            menu->playSpr = play;
            menu->pauseSpr = pause;
            menu->LoadScenesWorldPre = eng::TemplateRef{"Prefabs/WorldMenuTestPanel"};
            menu->SystemAlbumPre = eng::TemplateRef{"Prefabs/WorldMenuTestPanel"};
            menu->CollectPanelWorldPre = eng::TemplateRef{"Prefabs/WorldMenuTestPanel"};
        });
    }
    void Open(std::vector<bool> flags = {}) {
        if (!menu) BuildMenu();
        // Cleared after the build and just before OnInit, so the log holds nothing but what the
        // opening sends. Tests that look at a later action clear it once more.
        trace.clear();
        menu->OnInit(canvasWorld, closePos->transform(), std::move(flags));
    }
    std::shared_ptr<eng::Sprite> Heart() { return menu->collButImage->sprite; }
    bool EntryActive(int i) { return menu->enableButtonGs[i]->activeSelf(); }
    eng::Color SelectorColour(int child) { return selector->child(child)->GetComponent<eng::UiImage>()->color; }
    eng::Color SelectorTextColour(int child) {
        return selector->child(child)->child(0)->GetComponent<eng::Text>()->color;
    }
    int InViewPanels() {
        int n = 0;
        // Only living children count, so a panel that was destroyed but is still listed under its
        // parent does not raise the number.
        for (int i = 0; i < panels->childCount(); ++i) n += panels->child(i)->IsAlive() ? 1 : 0;
        return n;
    }
};

void ExpectColour(const eng::Color& c, const eng::Color& want) {
    EXPECT_FLOAT_EQ(c.r, want.r);
    EXPECT_FLOAT_EQ(c.g, want.g);
    EXPECT_FLOAT_EQ(c.b, want.b);
    EXPECT_FLOAT_EQ(c.a, want.a);
}

const eng::Color kSelected{0, 1, 1, 1};
const eng::Color kUnselected{0, 0.5f, 0.5f, 1};

// ---- Opening ----

TEST_F(WorldMenuTest, OpeningTellsThePanelFirstThenTheGreenScreenAndMovesTheCloseTarget) {
    // Only entry 9 is on, which is enough for the green-screen message to be sent. The trace is
    // compared as a whole, so an extra message or a swapped order fails too.
    std::vector<bool> flags(10, false);
    flags[9] = true;
    Open(flags);
    EXPECT_EQ(trace, (Trace{"panel MenuWorldInit", "panel setGMRButActive"}));
    EXPECT_EQ(PanelProbe()->lastObject, menu->enableButtonGs[9]->child(0));
    EXPECT_EQ(menu->canWorScr.get(), canvasWorld);
    // The close target hangs under the world canvas's close position, its local placement kept.
    EXPECT_EQ(closeTarget->transform()->parent(), closePos->transform());
    EXPECT_FLOAT_EQ(closeTarget->transform()->localPosition().y, 2);
    // The close position lies at y = -200 and the target keeps its local y of 2, so it ends at
    // -200 + 2 = -198. Keeping the world position instead would have changed the local value.
    EXPECT_FLOAT_EQ(closeTarget->transform()->position().y, -198);
}

TEST_F(WorldMenuTest, OptionalButtonsFollowTheFlagsAndEntryFiveStaysWithTouchAndGaze) {
    struct Case {
        const char* name;
        bool controller;
        int entries;                // how many the template offers
        std::vector<int> missing;   // entries destroyed before the opening
        std::vector<bool> flags;
        std::vector<int> wantActive;  // among the offered entries still there
        bool wantClose;
    };
    const std::vector<bool> allOff(10, false);
    // More flags than the seven entries it is used with, so flags 7 to 11 have nothing to act on.
    // Flag 5 is off, yet entry 5 is expected to stay because that case uses gaze.
    std::vector<bool> twelve(12, true);
    twelve[5] = false;
    // A flag acts on the entry with the same index, and entries beyond the last flag keep their
    // state. With {false, true}, entry 0 is hidden, entry 1 is shown and entries 2 to 9 stay as
    // built. Gaze overrides the flag of entry 5 and shows the close button; the controller does
    // neither.
    const Case cases[] = {
        {"no flags leave the template's state", false, 10, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {"all off with gaze keeps entry 5", false, 10, {}, allOff, {5}, true},
        {"all off with the controller", true, 10, {}, allOff, {}, false},
        {"fewer flags than entries", true, 10, {}, {false, true}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"more flags than entries, one missing", false, 7, {3}, twelve, {0, 1, 2, 4, 5, 6}, true},
        {"entry 5 missing with gaze", false, 5, {}, allOff, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::InitSet::isVRBoxBut = c.controller;
        menu = nullptr;
        BuildMenu(c.entries);
        // Destroying the entry leaves its place in the list, with a reference that tests false.
        // The later indexes do not shift, and the opening has to skip the gap.
        for (int m : c.missing) eng::Destroy(menu->enableButtonGs[m]);
        Open(c.flags);
        std::vector<int> active;
        for (int i = 0; i < c.entries; ++i)
            if (menu->enableButtonGs[i] && EntryActive(i)) active.push_back(i);
        EXPECT_EQ(active, c.wantActive);
        EXPECT_EQ(menu->CloseG->activeSelf(), c.wantClose);
        // Each case removes its menu and steps the world before the next one is built, so menus
        // and close targets do not pile up under the shared world canvas.
        eng::Destroy(menuObj);
        world.Step();
    }
}

TEST_F(WorldMenuTest, BadgeGoesOnlyOnceTheKeyExists) {
    Open();
    EXPECT_TRUE(menu->redDotG);  // the template decides before the key exists
    // Opening the scene list removes the badge and stores the key. The second menu below is built
    // with a badge again and loses it during its own opening, because the key is then found.
    menu->OnOpen3DScenes();
    EXPECT_FALSE(menu->redDotG);
    EXPECT_EQ(eng::Prefs::GetInt("RedDot_02"), 1);
    EXPECT_EQ(InViewPanels(), 1);

    Object* oldMenu = menuObj;
    menu = nullptr;
    BuildMenu();
    Open();
    EXPECT_FALSE(menu->redDotG);
    EXPECT_TRUE(oldMenu->IsAlive());
}

TEST_F(WorldMenuTest, PhotoSceneDropsPreviousAndNextAndReadsThePhotoSlots) {
    hub->SceneName = "MR_PS";
    // The two slot arrays hold different paths and only the photo is a favourite. A filled heart
    // therefore proves that the photo panel's slot was read and not the base one.
    EventPanelBase::TempPath[0] = "/sdcard/DCIM/base.jpg";
    qm::EventPanelPS::TempPath[0] = "/sdcard/DCIM/photo.jpg";
    qm::CollectPanel::OnAddCollect(true, "/sdcard/DCIM/photo.jpg");
    Open();
    EXPECT_TRUE(menu->isPsScene);
    EXPECT_FALSE(menu->PlayPreviousG);
    EXPECT_FALSE(menu->PlayNextG);
    EXPECT_EQ(Heart(), heartB);

    // The toggle takes the photo panel's slot there too.
    menu->OnCollect();
    // Both paths are checked because a toggle on the wrong slot would leave photo.jpg in the
    // favourites and add base.jpg to them.
    EXPECT_FALSE(qm::CollectPanel::IsFavourite("/sdcard/DCIM/photo.jpg"));
    EXPECT_FALSE(qm::CollectPanel::IsFavourite("/sdcard/DCIM/base.jpg"));
}

TEST_F(WorldMenuTest, SlotSelectorShowsTheCurrentScreenExceptInTheStereoScene) {
    struct Case {
        const char* scene;
        int slot;
        bool shown;
    };
    // Slot 0 has no selector, slots 1 and 2 show it, and GeneralLR hides it even with slot 2
    // current.
    const Case cases[] = {{"General", 0, false}, {"General", 1, true}, {"MR", 2, true}, {"GeneralLR", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " slot " + std::to_string(c.slot));
        hub->SceneName = c.scene;
        EventPanelBase::currScreen = static_cast<std::uint8_t>(c.slot);
        menu = nullptr;
        BuildMenu();
        Open();
        EXPECT_EQ(selector->activeSelf(), c.shown);
        if (c.shown) {
            ExpectColour(SelectorColour(c.slot - 1), kSelected);
            ExpectColour(SelectorTextColour(c.slot - 1), kSelected);
            // The other child's index is 2 - slot: slot 1 colours child 0 and leaves child 1, slot
            // 2 the reverse. Opening colours just the current choice, so the other one is still
            // white; only a switch gives it the unselected colour.
            ExpectColour(SelectorColour(2 - c.slot), eng::Color::white());
        }
        eng::Destroy(menuObj);
        world.Step();
    }
}

// ---- Heart ----

TEST_F(WorldMenuTest, HeartTestsWholeFavouriteEntriesWhateverTheFavouritesOrderKey) {
    // This favourite contains the whole path of clip.mp4 as its beginning, so a plain substring
    // search of the stored list would wrongly fill the heart for clip.mp4.
    qm::CollectPanel::OnAddCollect(true, "/sdcard/Movies/clip.mp4.bak");
    qm::CollectPanel::OnAddCollect(true, "/sdcard/Movies/fav.mp4");
    eng::Prefs::SetInt("_isNextPlayRecords", 1);  // opened from the favourites: the world menu still reads
    struct Case {
        const char* path;
        bool filled;
    };
    const Case cases[] = {{"/sdcard/Movies/fav.mp4", true},
                          {"/sdcard/Movies/clip.mp4", false},  // only the start of a longer favourite
                          {"/sdcard/Movies/other.mp4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EventPanelBase::TempPath[0] = c.path;
        menu = nullptr;
        BuildMenu();
        Open();
        EXPECT_EQ(Heart(), c.filled ? heartB : heartA);
        eng::Destroy(menuObj);
        world.Step();
    }
}

TEST_F(WorldMenuTest, NoFlagsStillSetTheHeartAndAnEmptySlotLeavesIt) {
    qm::CollectPanel::OnAddCollect(true, "/sdcard/Movies/fav.mp4");
    EventPanelBase::TempPath[0] = "/sdcard/Movies/fav.mp4";
    Open({});
    EXPECT_EQ(Heart(), heartB);

    EventPanelBase::TempPath[0] = "";
    menu = nullptr;
    BuildMenu();
    // The filled heart is set by hand before the opening. With the default empty heart, an opening
    // that reset the image could not be told from one that left it alone.
    menu->collButImage->sprite = heartB;
    Open({});
    EXPECT_EQ(Heart(), heartB);
}

TEST_F(WorldMenuTest, CollectTogglesTheCurrentSlotAndIgnoresAnEmptyOne) {
    Open();
    menu->OnCollect();  // empty slot
    EXPECT_EQ(Heart(), heartA);
    EXPECT_EQ(qm::CollectPanel::getTxtPathsCont(), "");

    // The slot changes after the opening, so the toggle must look up the current screen when it is
    // pressed and cannot rely on what OnInit saw.
    EventPanelBase::currScreen = 2;
    EventPanelBase::TempPath[2] = "/sdcard/Movies/b.mp4";
    menu->OnCollect();
    EXPECT_EQ(Heart(), heartB);
    EXPECT_TRUE(qm::CollectPanel::IsFavourite("/sdcard/Movies/b.mp4"));
    menu->OnCollect();
    EXPECT_EQ(Heart(), heartA);
    EXPECT_FALSE(qm::CollectPanel::IsFavourite("/sdcard/Movies/b.mp4"));
}

TEST_F(WorldMenuTest, PlayAndPauseShowsTheOppositeAction) {
    Open();
    // True means playing, so the button offers pause; false offers play.
    menuObj->SendMessage("PlayAndPause", true);
    EXPECT_EQ(menu->PlayIma->sprite, pause);
    menuObj->SendMessage("PlayAndPause", false);
    EXPECT_EQ(menu->PlayIma->sprite, play);
}

// ---- Relays ----

TEST_F(WorldMenuTest, ButtonsRelayToThePanelAndTheWorldCanvas) {
    hub->SceneName = "MR";  // the flat scene's canvas would reset the picture on "OnCamPoint"
    std::vector<bool> flags(10, true);
    // Entry 9 must be switched on, since SwitchGreenMR sends nothing while that button is hidden.
    Open(flags);
    struct Case {
        const char* handler;
        eng::Value arg;
        Trace want;
    };
    // SwitchToDouble is the one relay here with two receivers: the panel changes the layout first,
    // then the world canvas is told to close the menu. The menu was built by hand and not by the
    // canvas, and it keeps answering after OnClose, so the cases can share it.
    const Case cases[] = {
        {"OnEventPanelSendMessages", std::string("OnGyroscopeSwitch"), {"panel OnGyroscopeSwitch"}},
        {"OnZoomIn", true, {"panel OnZoomIn true"}},
        {"OnZoomOut", false, {"panel OnZoomOut false"}},
        {"OnProgressBarChangeCamera", 0.25f, {"panel OnProgressBarChangeCamera 0.250000"}},
        {"OnNextPlay", -1, {"panel OnNextPlay -1"}},
        {"SwitchGreenMR", {}, {"panel SwitchGreenMR"}},
        {"OnCamPoint", {}, {"world OnCamPoint"}},
        {"OnClose", {}, {"world OnMenuWorldClose"}},
        {"SwitchToDouble", 2, {"panel SwitchToDouble 2", "world OnMenuWorldClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        trace.clear();
        // The message goes to the menu's own object, so an entry in the log shows that the handler
        // was found by name and passed its argument on.
        menuObj->SendMessage(c.handler, c.arg);
        EXPECT_EQ(trace, c.want);
    }
    EXPECT_EQ(PanelProbe()->lastObject, menu->enableButtonGs[9]->child(0));
}

TEST_F(WorldMenuTest, GreenScreenSendsNothingWhileItsButtonIsHiddenOrMissing) {
    Open(std::vector<bool>(10, false));
    menu->SwitchGreenMR();
    // With entry 9 off, the opening leaves out setGMRButActive as well, so the one entry comes
    // from the opening and the press adds nothing.
    EXPECT_TRUE(trace.size() == 1u && trace[0] == "panel MenuWorldInit");

    menu = nullptr;
    // Six entries end at index 5, so flag 9 is on but has no button. Neither the opening nor the
    // press may reach past the end of the list.
    BuildMenu(6);
    Open(std::vector<bool>(10, true));
    menu->SwitchGreenMR();
    EXPECT_EQ(trace, (Trace{"panel MenuWorldInit"}));
}

// ---- Slot selector ----

TEST_F(WorldMenuTest, SwitchingTheSlotMovesTheMenuRecoloursAndRefillsTheBars) {
    qm::CollectPanel::OnAddCollect(true, "/sdcard/Movies/b.mp4");
    EventPanelBase::currScreen = 1;
    EventPanelBase::TempPath[1] = "/sdcard/Movies/a.mp4";
    EventPanelBase::TempPath[2] = "/sdcard/Movies/b.mp4";
    std::vector<bool> flags(10, true);
    Open(flags);
    EXPECT_EQ(Heart(), heartA);

    trace.clear();
    menu->SwitchABScreen(1);  // already current
    EXPECT_TRUE(trace.empty());

    menu->SwitchABScreen(2);
    EXPECT_EQ(EventPanelBase::currScreen, 2);
    // The world canvas moves the menu first, then the panel gets the green-screen indicator and
    // last the menu to refill. The two panel messages come in the opposite order to the opening's.
    EXPECT_EQ(trace, (Trace{"world SwitchABScreenForMenuWorld 2", "panel setGMRButActive", "panel MenuWorldInit"}));
    ExpectColour(SelectorColour(1), kSelected);
    ExpectColour(SelectorTextColour(1), kSelected);
    ExpectColour(SelectorColour(0), kUnselected);
    ExpectColour(SelectorTextColour(0), kUnselected);
    EXPECT_EQ(Heart(), heartB);

    trace.clear();
    // Only 1 and 2 can be chosen. Slot 0 is a valid current screen but not a valid choice, so it
    // is refused like 3, with no message and no change of slot.
    menu->SwitchABScreen(3);  // no such screen
    menu->SwitchABScreen(0);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(EventPanelBase::currScreen, 2);
}

// ---- Panels in the view ----

TEST_F(WorldMenuTest, AlbumOpensOnlyWithReadPermissionAndHidesTheButtonsWithGaze) {
    using P = eng::GalleryPermission;
    struct Case {
        const char* name;
        bool controller;
        P video, image;
        bool opens;
    };
    const Case cases[] = {
        {"videos granted", false, P::Granted, P::Denied, true},
        {"pictures granted", false, P::ShouldAsk, P::Granted, true},
        {"neither granted", false, P::Denied, P::ShouldAsk, false},
        {"controller keeps the buttons", true, P::Granted, P::Granted, true},
    };
    auto& gallery = world.engine().Service<eng::GalleryService>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::InitSet::isVRBoxBut = c.controller;
        gallery.SetPermission(eng::GalleryMediaType::Video, c.video);
        gallery.SetPermission(eng::GalleryMediaType::Image, c.image);
        menu = nullptr;
        BuildMenu();
        Open();
        menu->OnOpenSystemAlbum();
        EXPECT_EQ(InViewPanels(), c.opens ? 1 : 0);
        // The buttons disappear only if a panel really opened and gaze is in use. A refused
        // opening must leave them visible, or the user would face an empty menu.
        EXPECT_EQ(body->activeSelf(), !c.opens || c.controller);
        // No permission answer may be waiting, not even in the ShouldAsk cases: the menu reads the
        // permission state and does not start a request.
        EXPECT_EQ(gallery.queuedPermissionAnswers(), 0u);
        eng::Destroy(menuObj);
        world.Step();
    }
}

TEST_F(WorldMenuTest, FavouritesOpenInTheViewHidingTheButtonsOnlyWithGaze) {
    for (bool controller : {false, true}) {
        SCOPED_TRACE(controller ? "controller" : "gaze");
        qm::InitSet::isVRBoxBut = controller;
        menu = nullptr;
        BuildMenu();
        Open();
        menu->OnOpenCollect();
        EXPECT_EQ(InViewPanels(), 1);
        EXPECT_EQ(body->activeSelf(), controller);
        eng::Destroy(menuObj);
        world.Step();
    }
}

// ---- Destruction ----

TEST_F(WorldMenuTest, DestroyingTheMenuTakesItsCloseTargetAlong) {
    Open();
    // After the opening the target hangs under the world canvas and no longer under the menu, so
    // destroying the menu's own tree would not reach it. The menu has to remove it itself.
    ASSERT_EQ(closePos->childCount(), 1);
    eng::Destroy(menuObj);
    EXPECT_FALSE(closeTarget->IsAlive());  // at once, not only at the sweep
    world.Step();
    EXPECT_EQ(closePos->childCount(), 0);
}

TEST_F(WorldMenuTest, HidingTheMenuKeepsItsCloseTarget) {
    Open();
    // Deactivation is not destruction: a clean-up tied to hiding the menu would leave it without a
    // close target when it is shown again.
    menuObj->SetActive(false);
    world.Step();
    EXPECT_TRUE(closeTarget->IsAlive());
}

TEST_F(WorldMenuTest, AMenuWithoutItsWorldCanvasSendsNothingAndDoesNotFail) {
    BuildMenu();
    trace.clear();
    // The menu still sits under the world canvas's object and all flags are on, so an empty log
    // shows that it depends on the canvas passed in and does not look for one among its parents.
    menu->OnInit(nullptr, nullptr, std::vector<bool>(10, true));
    menu->OnNextPlay(1);
    menu->OnCamPoint();
    menu->SwitchABScreen(1);
    EXPECT_TRUE(trace.empty());
}

// ---- The template, opened by the world canvas ----

TEST_F(WorldMenuTest, TemplateOpensThroughTheWorldCanvasAndItsButtonsReachTheirHandlers) {
    hub->SceneName = "MR";
    std::vector<bool> flags(10, true);
    flags[2] = false;
    // The menu is not opened through the fixture here: the flags come from the hub, and the canvas
    // creates the menu at the anchor of slot 0.
    hub->enableButs = flags;
    Object* anchor = Object::Create("SlotAnchor0", worldObj);
    canvasWorld->MenuWorldParentTs[0] = anchor->transform();
    canvasWorld->CloseMenuWorldPosT = closePos->transform();
    canvasWorld->MenuWorldOXInx(0);
    ASSERT_TRUE(canvasWorld->MenuWorldClone);
    // Only menuObj and menu are pointed at the created menu. The fixture's body, panels and
    // selector stay null, so helpers such as InViewPanels and SelectorColour cannot be used in
    // this test.
    menuObj = canvasWorld->MenuWorldClone->gameObject();
    menu = menuObj->GetComponent<MenuWorld>();
    ASSERT_NE(menu, nullptr);

    // Wiring: entries as flagged (entry 8 absent), the indicator at child 0 of entry 9, the bars, the
    // close target under the close position, the heart and play images with a sprite.
    ASSERT_EQ(menu->enableButtonGs.size(), 10u);
    // Entry 8 is an empty place in a list of ten, which keeps the green-screen button at index 9.
    EXPECT_FALSE(menu->enableButtonGs[8]);
    EXPECT_FALSE(menu->enableButtonGs[2]->activeSelf());
    EXPECT_TRUE(menu->enableButtonGs[9]->activeSelf());
    EXPECT_EQ(menu->enableButtonGs[9]->child(0)->name(), "Indicator");
    EXPECT_EQ(PanelProbe()->lastObject, menu->enableButtonGs[9]->child(0));
    ASSERT_TRUE(menu->progressBarG && menu->SoundVolumeG);
    EXPECT_NE(menu->SoundVolumeG->GetComponent<qm::SystemVolume>(), nullptr);
    ASSERT_EQ(closePos->childCount(), 1);
    EXPECT_EQ(closePos->child(0), menu->CloseMenuWorldT->gameObject());
    EXPECT_EQ(menu->collButImage->sprite, menu->heartASpr);
    EXPECT_TRUE(menu->PlayIma && menu->playSpr && menu->pauseSpr && menu->PanelT && menu->ABSelectT);
    EXPECT_TRUE(menu->CloseG->activeSelf());
    EXPECT_TRUE(menu->redDotG);

    struct Click {
        const char* path;
        const char* message;
        Trace want;
    };
    // Zooming starts on the press and is therefore sent with OnRayDown, while the others act on
    // release. The slot button comes last because it changes the current screen.
    const Click clicks[] = {
        {"Buttons/Next", "OnRayUp", {"panel OnNextPlay 1"}},
        {"Buttons/Previous", "OnRayUp", {"panel OnNextPlay -1"}},
        {"Buttons/PlayPause", "OnRayUp", {"panel PlayAndPause"}},
        {"Buttons/Zoom/ZoomIn", "OnRayDown", {"panel OnZoomIn true"}},
        {"Buttons/Recentre", "OnRayUp", {"world OnCamPoint"}},
        {"Buttons/GreenScreen", "OnRayUp", {"panel SwitchGreenMR"}},
        {"Buttons/ABSelect/B", "OnRayUp", {"world SwitchABScreenForMenuWorld 2", "panel setGMRButActive", "panel MenuWorldInit"}},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.path);
        eng::Transform* t = menuObj->transform()->Find(c.path);
        ASSERT_NE(t, nullptr);
        trace.clear();
        t->gameObject()->SendMessage(c.message);
        EXPECT_EQ(trace, c.want);
    }

    // The seek bar sends the fraction of the bar at the hit point.
    auto* bar = menu->progressBarG->GetComponent<qm::VRBoxButtonsProgressBar>();
    eng::RaycastHit hit;
    // A quarter of the width left of the centre is a quarter of the way along the bar: -1/4 + 1/2
    // = 0.25. The point is converted from the bar's local space because the hit carries a world
    // position.
    hit.point = bar->transform()->TransformPoint({-bar->selfW / 4, 0, 0});
    trace.clear();
    menu->progressBarG->SendMessage("OnRayUp", hit);
    EXPECT_EQ(trace, (Trace{"panel OnProgressBarChangeCamera 0.250000"}));

    // The scene list opens in the view, with its tiles aimed at the list.
    menuObj->transform()->Find("Buttons/Scenes")->gameObject()->SendMessage("OnRayUp");
    ASSERT_EQ(menu->PanelT->childCount(), 1);
    Object* list = menu->PanelT->GetChild(0)->gameObject();
    ASSERT_NE(list->GetComponent<qm::LoadScenes>(), nullptr);
    EXPECT_TRUE(list->GetComponent<qm::LoadScenes>()->isWorld);
    eng::Transform* content = list->transform()->Find("Panel");  // gaze mode: so named from its creation
    ASSERT_NE(content, nullptr);
    EXPECT_NE(content->gameObject()->GetComponent<qm::LoadScenesWorld_Content>(), nullptr);
    auto* tile = content->Find("GeneralLR")->gameObject()->GetComponent<qm::VRBoxButtonsUSendTransform>();
    ASSERT_NE(tile, nullptr);
    // The tiles address the list's root object, where LoadScenes sits, and not the content object
    // that holds them.
    EXPECT_EQ(tile->SendObj.get(), list);
    EXPECT_EQ(tile->voidName, "OnLoadScenes");

    // A layout button closes the menu through the world canvas, close target included.
    Object* closeTarget = menu->CloseMenuWorldT->gameObject();
    menuObj->transform()->Find("Buttons/Layouts/SideBySide")->gameObject()->SendMessage("OnRayUp");
    EXPECT_FALSE(canvasWorld->MenuWorldClone);
    EXPECT_FALSE(menuObj->IsAlive());
    EXPECT_FALSE(closeTarget->IsAlive());
}

// ---- Scene-list content in the view ----

class WorldListContentTest : public qmtest::WorldTest {
protected:
    struct Content {
        Object* obj = nullptr;
        eng::GridLayoutGroup* grid = nullptr;
        Object* close = nullptr;
        Object* entry = nullptr;
    };
    Content Make() {
        Content c;
        world.Build([&] {
            Object* parent = Object::CreateUI("List");
            // The parent is turned by 30 and the entry by another 20 on a different axis. A world
            // rotation of zero can then only come from the content setting it, and resetting the
            // local rotation alone would not be enough.
            parent->transform()->SetRotation(eng::Quaternion::Euler(0, 30, 0));
            c.obj = Object::CreateUI("Content", parent);
            c.grid = c.obj->AddComponent<eng::GridLayoutGroup>();
            // Switched off here so that the tests can see whether the content turns it on.
            c.grid->SetEnabled(false);
            c.entry = Object::CreateUI("General", c.obj);
            c.entry->transform()->SetLocalRotation(eng::Quaternion::Euler(0, 0, 20));
            c.close = Object::CreateUI("Close", parent);
            c.obj->AddComponent<qm::LoadScenesWorld_Content>()->CloseG = c.close;
        });
        // The checks read the content only after this step, so the component has had its turn. The
        // scene and the input mode must therefore be set before Make is called.
        world.Step();
        return c;
    }
};

TEST_F(WorldListContentTest, FlatSceneSquaresTheEntriesAndGazeRenamesToPanel) {
    ASSERT_TRUE(world.engine().LoadSceneNow("SceneGeneral"));
    for (bool controller : {false, true}) {
        SCOPED_TRACE(controller ? "controller" : "gaze");
        qm::InitSet::isVRBoxBut = controller;
        Content c = Make();
        EXPECT_TRUE(c.grid->enabled());
        EXPECT_LT(eng::Quaternion::Angle(c.entry->transform()->rotation(), eng::Quaternion::identity()), 0.01f);
        // Gaze renames the object and shows the close button; with the controller the name stays
        // "Content" and the button is hidden.
        EXPECT_EQ(c.obj->name(), controller ? "Content" : "Panel");
        EXPECT_EQ(c.close->activeSelf(), !controller);
    }
}

TEST_F(WorldListContentTest, OtherScenesKeepTheLayoutAsTheTemplateHasIt) {
    // Registered only when it is absent, so running the test again in the same process does not
    // register the name twice.
    if (!eng::Scenes::Find("WorldMenuTest.Other")) eng::Scenes::Register("WorldMenuTest.Other", 9710, [] {});
    ASSERT_TRUE(world.engine().LoadSceneNow("WorldMenuTest.Other"));
    qm::InitSet::isVRBoxBut = false;
    Content c = Make();
    EXPECT_FALSE(c.grid->enabled());
    EXPECT_GT(eng::Quaternion::Angle(c.entry->transform()->rotation(), eng::Quaternion::identity()), 1.f);
    // The new name depends on gaze alone and applies in this scene too, while the grid and the
    // rotations stay as they were built.
    EXPECT_EQ(c.obj->name(), "Panel");
}

}  // namespace
