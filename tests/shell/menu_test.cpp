// The screen menu and the scene list's small menu: the opening table of the optional buttons, the stack,
// the favourite heart and toggle (whole entries; the segmentation panel's slots in "MR_PS"), the A/B
// slot selector, the badges, the screens it opens (missing ones only logged), the buttons' messages,
// and that every message the menu sends to the flat panel or the hub has a handler there.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "media/library/CollectPanel.h"
#include "media/playback/EventPanel.h"
#include "media/playback/EventPanel3D.h"
#include "media/playback/EventPanelBase.h"
#include "media/playback/EventPanelPS.h"
#include "platform/device/Application.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/Menu.h"
#include "shell/MenuLS.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using qm::CanvasScene;
using qm::EventPanelBase;
using qm::Menu;

const std::string kClip = "/storage/emulated/0/DCIM/clip.mp4";
const std::string kOther = "/storage/emulated/0/DCIM/other.mp4";
const char* kSceneList = "Prefabs/Test/MenuSceneList";
// This file registers no template under this path, so a screen opened through it takes the menu's
// failure branch.
const char* kAbsent = "Prefabs/Test/NotThere";

// Stands in for the playback panel at child 0: records every message the menu sends it.
class PanelProbe : public eng::Component {
    QM_COMPONENT(PanelProbe, eng::Component)
public:
    // Messages are sent by name, so a method left out of this list would go unrecorded. When the
    // menu gains a message to the panel, add a method and its name here before expecting it in
    // calls.
    static void Bind(eng::ClassBinder<PanelProbe>& b) {
        b.Method("OnNextPlay", &PanelProbe::OnNextPlay)
            .Method("SwitchGreenMR", &PanelProbe::SwitchGreenMR)
            .Method("setGMRButActive", &PanelProbe::setGMRButActive)
            .Method("SwitchToDouble", &PanelProbe::SwitchToDouble)
            .Method("OnSysUIShow", &PanelProbe::OnSysUIShow)
            .Method("PlayAndPause", &PanelProbe::PlayAndPause)
            .Method("RotateShowRawImage", &PanelProbe::RotateShowRawImage);
    }
    // Holds the handler name plus its argument, in arrival order. Tests compare the whole vector,
    // so an extra, missing or reordered message fails as well as a wrong argument.
    std::vector<std::string> calls;
    eng::Ref<Object> indicator;  // the object of the last green-screen message
    void OnNextPlay(int dir) { calls.push_back("OnNextPlay " + std::to_string(dir)); }
    void SwitchGreenMR(Object* o) {
        indicator = o;
        calls.push_back("SwitchGreenMR");
    }
    void setGMRButActive(Object* o) {
        indicator = o;
        calls.push_back("setGMRButActive");
    }
    void SwitchToDouble(int type) { calls.push_back("SwitchToDouble " + std::to_string(type)); }
    void OnSysUIShow(bool show) { calls.push_back(show ? "OnSysUIShow true" : "OnSysUIShow false"); }
    void PlayAndPause() { calls.push_back("PlayAndPause"); }
    void RotateShowRawImage() { calls.push_back("RotateShowRawImage"); }
};

// Beside the hub on the scene canvas: records the relays that reach the hub's object.
class HubProbe : public eng::Component {
    QM_COMPONENT(HubProbe, eng::Component)
public:
    static void Bind(eng::ClassBinder<HubProbe>& b) {
        b.Method("OnCamPoint", &HubProbe::OnCamPoint).Method("OnGyrPause", &HubProbe::OnGyrPause);
    }
    // Kept apart from the panel's record, so a message sent to the wrong receiver shows up as one
    // missing entry and one unexpected one.
    std::vector<std::string> calls;
    void OnCamPoint(bool lock) { calls.push_back(lock ? "OnCamPoint true" : "OnCamPoint false"); }
    void OnGyrPause(bool pause) { calls.push_back(pause ? "OnGyrPause true" : "OnGyrPause false"); }
};

// A bare object with no components: it answers no message, so what the probes record while it
// opens comes from the menu alone.
Object* BuildSceneList() { return Object::CreateUI("MenuSceneList"); }
QM_REGISTER_TEMPLATE(kSceneList, &BuildSceneList);

// Flag i decides entry i of enableButtonGs, and entries past the last flag stay hidden: Flags(8,
// true) shows 0 to 7 and leaves 8 and 9 off.
std::vector<bool> Flags(std::size_t n, bool on) { return std::vector<bool>(n, on); }

// Builds a scene canvas holding a real hub with probes around it, then opens real menus through
// the hub. The panel slots, the favourites and the input mode are statics or stored values, so a
// test sets those it needs before Open.
class MenuTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        qm::StartScene::isSelectLanCN = true;
        world.Build([&] {
            root = Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            hub = root->AddComponent<CanvasScene>();
            hubProbe = root->AddComponent<HubProbe>();
            // Has to be the first child made under the canvas, because the menu takes child 0 as
            // its playback panel. Menus and screens are added behind it.
            panel = Object::CreateUI("EventPanel", root)->AddComponent<PanelProbe>();
            // Read when a menu opens, so a test that needs another scene changes it before calling
            // Open.
            hub->SceneName = "General";
        });
    }

    // Hands the flags to the hub and opens the menu the way the hub does. Slot 0 is the single
    // layout, 1 is A and 2 is B. An empty flag list leaves the optional entries and the heart as
    // the template has them. The check for null does not stop the test, so a failed opening still
    // returns null to the caller.
    Menu* Open(std::vector<bool> flags, int slot = 0) {
        hub->enableButs = std::move(flags);
        hub->OnOpenMenu(slot);
        Menu* m = hub->menuScrClone.live();
        EXPECT_NE(m, nullptr);
        return m;
    }
    // The path starts below the menu's own object, for example "Bar/Buttons4/Next". Gives null
    // when the path finds nothing or the object has no button.
    static eng::Button* Btn(Menu* m, const std::string& path) {
        eng::Transform* t = m->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
    }
    // Looks at the sprite on display and not at the stored favourites, so tests can tell when the
    // two disagree.
    static bool Filled(Menu* m) { return m->collButImage->sprite == m->heartBSpr; }
    // Children count from 0 and slots from 1, so slot A is child 0 and slot B is child 1.
    static eng::Color SlotColour(Menu* m, int child) {
        return m->ABSelectT->gameObject()->child(child)->GetComponent<eng::UiImage>()->color;
    }
    // The label is the first child of the slot's object and is coloured separately from its image.
    static eng::Color SlotTextColour(Menu* m, int child) {
        return m->ABSelectT->gameObject()->child(child)->child(0)->GetComponent<eng::Text>()->color;
    }
    std::vector<std::string> Urls() { return world.engine().Service<eng::AppService>().openedUrls(); }

    Object* root = nullptr;
    CanvasScene* hub = nullptr;
    HubProbe* hubProbe = nullptr;
    PanelProbe* panel = nullptr;
};

const eng::Color kChosen(0, 1, 1, 1), kOtherSlot(0, 0.5f, 0.5f, 1);

// ---- Opening ----

TEST_F(MenuTest, OptionalButtonsFollowTheHubsFlags) {
    // Each row opens a fresh menu with the same favourite file in slot 0. A row differs in its
    // flags and input mode, which decide the entries shown. Whether any flags are given at all
    // decides if the heart is set.
    struct Case {
        const char* name;
        std::vector<bool> flags;
        bool controller;
        std::vector<int> shown;  // entries active after the opening
        bool heartSet;
    };
    std::vector<bool> onlyGreen = Flags(10, false);
    onlyGreen[9] = true;
    // Flags 0, 2, 4 and 6 are on and 5 is off, yet the row expects {0, 2, 4, 5, 6}: with
    // isVRBoxBut false, entry 5 is shown whatever its flag says. The row with 8 flags off and the
    // controller shows that entry 5 stays hidden there.
    std::vector<bool> mixed = {true, false, true, false, true, false, true, false};
    const Case cases[] = {
        {"no flags: the template stays", {}, false, {}, false},
        {"8 on, touch", Flags(8, true), false, {0, 1, 2, 3, 4, 5, 6, 7}, true},
        {"8 mixed, touch adds recentre", mixed, false, {0, 2, 4, 5, 6}, true},
        {"8 off, controller", Flags(8, false), true, {}, true},
        {"10, green only, controller", onlyGreen, true, {9}, true},
        {"11 flags: the extra one is logged", Flags(11, true), true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
    };
    // Stored and put in the slot before the loop, so the heart can be filled at every opening. The
    // row without flags must still show it empty, which proves that the path was not looked at.
    qm::CollectPanel::OnAddCollect(true, kClip);
    EventPanelBase::TempPath[0] = kClip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opening reads this static, so it has to be set before Open.
        qm::InitSet::isVRBoxBut = c.controller;
        world.log().Clear();
        panel->calls.clear();
        Menu* m = Open(c.flags);
        ASSERT_EQ(m->enableButtonGs.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            bool expected = std::count(c.shown.begin(), c.shown.end(), i) > 0;
            EXPECT_EQ(m->enableButtonGs[i]->activeSelf(), expected) << "entry " << i;
        }
        EXPECT_EQ(Filled(m), c.heartSet);
        EXPECT_EQ(m->lastCollectPath, c.heartSet ? kClip : "");
        // Eleven flags run from index 0 to 10, while the menu has entries 0 to 9. The last flag
        // must be logged and skipped, not used as an index.
        EXPECT_EQ(world.log().Contains("no optional button 10"), c.flags.size() == 11);
        bool green = m->enableButtonGs[9]->activeSelf();
        // A shown green-screen entry makes the opening ask the panel for its state once, passing
        // the entry's first child as the indicator to update. A hidden entry sends nothing.
        EXPECT_EQ(panel->calls, green ? std::vector<std::string>{"setGMRButActive"} : std::vector<std::string>{});
        if (green) {
            EXPECT_EQ(panel->indicator.get(), m->enableButtonGs[9]->child(0));
        }
        // Takes the menu off the hub's stack, so the next row starts from an empty one.
        m->OnClose();
    }
}

TEST_F(MenuTest, OpeningStacksTheMenuAndClosingIsSafeTwice) {
    Menu* m = Open(Flags(8, true));
    Object* o = m->gameObject();
    EXPECT_EQ(o->parent(), root);
    EXPECT_EQ(m->cSceneScr.get(), hub);
    EXPECT_EQ(m->EventPanelG.get(), panel->gameObject());
    ASSERT_EQ(hub->tmpObjs.size(), 1u);
    EXPECT_EQ(hub->tmpObjs[0].get(), o);

    root->SendMessage("OnQuit");  // the back key closes the menu
    EXPECT_FALSE(o->IsAlive());
    EXPECT_TRUE(hub->tmpObjs.empty());
    // Cleared so that the check below sees just what the second close logs.
    world.log().Clear();
    // No frame passes between the two closes. The second must return early: removing the object
    // from the stack again would make the hub log an object it does not hold.
    m->OnClose();
    EXPECT_FALSE(world.log().Contains("不存在的obj"));
    EXPECT_FALSE(hub->menuScrClone);
}

TEST_F(MenuTest, AnEmptySlotHidesTheFileButtonsUntilAFileIsShown) {
    Menu* m = Open(Flags(8, true));
    EXPECT_FALSE(m->Buttons4G->activeSelf());
    EXPECT_FALSE(Filled(m));
    m->OnCollect();  // nothing shown: nothing to toggle
    EXPECT_FALSE(Filled(m));
    EXPECT_EQ(qm::CollectPanel::getTxtPathsCont(), "");

    // Passing a path both brings the file buttons back and records it as the last one looked up.
    m->DetectCollect(kClip);
    EXPECT_TRUE(m->Buttons4G->activeSelf());
    EXPECT_EQ(m->lastCollectPath, kClip);
}

TEST_F(MenuTest, BadgesGoOnceTheirKeysExist) {
    Menu* first = Open(Flags(8, true));
    EXPECT_TRUE(first->redDotG->activeSelf());
    EXPECT_TRUE(first->redDot2G->activeSelf());
    first->OnClose();

    eng::Prefs::SetInt(Menu::kSceneListBadgeKey, 5);  // only the key's presence counts
    // Opened without flags, which shows that the badges are handled apart from the optional
    // buttons.
    Menu* second = Open({});
    // The reference itself is empty: a badge whose key exists is destroyed, not just hidden, so
    // code must test redDotG before using it.
    EXPECT_FALSE(second->redDotG);
    EXPECT_TRUE(second->redDot2G->activeSelf());
    second->OnClose();

    eng::Prefs::SetInt(Menu::kSettingsBadgeKey, 1);
    Menu* third = Open({});
    EXPECT_FALSE(third->redDotG);
    EXPECT_FALSE(third->redDot2G);
}

TEST_F(MenuTest, TrackingButtonShowsAndTogglesTheHubsState) {
    Menu* m = Open(Flags(8, true));
    EXPECT_EQ(m->gyrSwiBut->sprite, m->gyrASpr);
    m->OnGyroscopeSwitch();  // nothing shown: the hub keeps tracking on
    EXPECT_TRUE(hub->isGyroscopeOn);
    EXPECT_EQ(m->gyrSwiBut->sprite, m->gyrASpr);

    // With a file in the current slot the hub accepts the switch, and the button must follow the
    // hub's new state.
    EventPanelBase::TempPath[0] = kClip;
    m->OnGyroscopeSwitch();
    EXPECT_FALSE(hub->isGyroscopeOn);
    EXPECT_EQ(m->gyrSwiBut->sprite, m->gyrBSpr);
    m->OnClose();
    Menu* again = Open({});
    EXPECT_EQ(again->gyrSwiBut->sprite, again->gyrBSpr) << "a new menu shows the hub's state";
}

// ---- Favourite heart ----

TEST_F(MenuTest, HeartShowsWholeFavouriteEntries) {
    struct Case {
        const char* name;
        std::vector<std::string> favourites;
        bool fromFavourites;  // "_isNextPlayRecords" present
        std::string shown;
        bool filled;
    };
    // The third row stores kClip + ".bak", which begins with kClip. A plain text search in the
    // stored list would find the shorter path inside it and fill the heart wrongly, so entries
    // have to be compared whole.
    const Case cases[] = {
        {"a favourite", {kOther, kClip}, false, kClip, true},
        {"not a favourite", {kOther}, false, kClip, false},
        {"a longer favourite is not this file", {kClip + ".bak"}, false, kClip, false},
        {"opened from the favourites", {}, true, kClip, true},
    };
    // One menu serves all rows, so a lookup must also empty a heart that the row before it filled,
    // as happens between the first and the second row.
    Menu* m = Open({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The favourites outlive a row, so all three paths are removed first. Removing one that is
        // not stored has to be harmless.
        for (const std::string& f : {kClip, kOther, kClip + ".bak"}) qm::CollectPanel::OnAddCollect(false, f);
        for (const std::string& f : c.favourites) qm::CollectPanel::OnAddCollect(true, f);
        // The value stored is 0 on purpose: the key's presence alone fills the heart, even though
        // this row's favourites are empty.
        if (c.fromFavourites)
            eng::Prefs::SetInt("_isNextPlayRecords", 0);
        else
            eng::Prefs::DeleteKey("_isNextPlayRecords");
        m->DetectCollect(c.shown);
        EXPECT_EQ(Filled(m), c.filled);
        m->DetectCollect(c.shown);  // asking twice gives the same heart
        EXPECT_EQ(Filled(m), c.filled);
    }
}

TEST_F(MenuTest, HeartToggleChangesTheFavourites) {
    EventPanelBase::TempPath[0] = kClip;
    qm::CollectPanel::OnAddCollect(true, kOther);
    Menu* m = Open(Flags(8, true));
    ASSERT_FALSE(Filled(m));

    m->OnCollect();
    EXPECT_TRUE(Filled(m));
    // Each entry is followed by "|", and a new one goes in front: "other|" becomes "clip|other|".
    // Removing it again must leave exactly "other|".
    EXPECT_EQ(qm::CollectPanel::getTxtPathsCont(), kClip + "|" + kOther + "|") << "added at the front";
    m->OnCollect();
    EXPECT_FALSE(Filled(m));
    EXPECT_EQ(qm::CollectPanel::getTxtPathsCont(), kOther + "|");

    // A path the favourites cannot hold: the heart does not claim it was stored.
    EventPanelBase::TempPath[0] = "/storage/emulated/0/a|b.mp4";
    // The "|" in this name is also the separator, so storing it would split one path into two
    // entries. The list must stay unchanged and the heart empty.
    m->OnCollect();
    EXPECT_FALSE(Filled(m));
    EXPECT_EQ(qm::CollectPanel::getTxtPathsCont(), kOther + "|");
}

TEST_F(MenuTest, SegmentationSceneReadsItsOwnSlots) {
    qm::CollectPanel::OnAddCollect(true, kClip);
    // The general slot holds a favourite while the segmentation slots are empty. Reading the wrong
    // array would therefore show the file buttons and a filled heart.
    EventPanelBase::TempPath = {kClip, "", ""};
    qm::EventPanelPS::TempPath = {"", "", ""};
    hub->SceneName = "MR_PS";
    Menu* m = Open(Flags(8, true));
    EXPECT_TRUE(m->isPsScene);
    EXPECT_FALSE(m->Buttons4G->activeSelf()) << "the segmentation slot is empty";
    EXPECT_FALSE(Filled(m));
    // Must do nothing here. Taking the general slot's path instead would remove kClip and leave
    // the list empty.
    m->OnCollect();
    EXPECT_EQ(qm::CollectPanel::getTxtPathsCont(), kClip + "|");
    m->OnClose();

    qm::EventPanelPS::TempPath[0] = kOther;
    m = Open(Flags(8, true));
    EXPECT_TRUE(m->Buttons4G->activeSelf());
    EXPECT_EQ(m->lastCollectPath, kOther);
    EXPECT_FALSE(Filled(m));
    m->OnCollect();
    EXPECT_EQ(qm::CollectPanel::getTxtPathsCont(), kOther + "|" + kClip + "|");
}

// ---- Slot selection ----

TEST_F(MenuTest, SlotSelectorShowsInTheDoubleLayoutsOutsideGeneralLR) {
    struct Case {
        const char* scene;
        int slot;
        bool shown;
    };
    // Slot 0 has no A or B to choose from, so the selector stays hidden. "GeneralLR" hides it even
    // with slot 1.
    const Case cases[] = {{"General", 0, false}, {"General", 1, true}, {"MR", 2, true}, {"GeneralLR", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " slot " + std::to_string(c.slot));
        hub->SceneName = c.scene;
        Menu* m = Open({}, c.slot);
        EXPECT_EQ(m->ABSelectT->gameObject()->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(SlotColour(m, c.slot - 1), kChosen);
            EXPECT_EQ(SlotTextColour(m, c.slot - 1), kChosen);
            // 2 - slot gives the other child: slot 1 leads to child 1, slot 2 to child 0.
            EXPECT_EQ(SlotColour(m, 2 - c.slot), kOtherSlot) << "the other keeps its template colour";
        }
        m->OnClose();
    }
}

TEST_F(MenuTest, SwitchABScreenMakesTheSlotCurrent) {
    // The index is the slot number: 0 for the single layout, 1 for A and 2 for B. A holds a file
    // that is not a favourite and B one that is, so the heart has to change with the switch.
    EventPanelBase::TempPath = {"", kOther, kClip};
    qm::CollectPanel::OnAddCollect(true, kClip);
    std::vector<bool> flags = Flags(10, false);
    flags[9] = true;
    Menu* m = Open(flags, 1);
    ASSERT_FALSE(Filled(m));
    // The opening has already sent setGMRButActive because entry 9 is shown. Without this the
    // counts below would include it.
    panel->calls.clear();
    world.log().Clear();

    m->SwitchABScreen(1);  // already current: nothing
    EXPECT_TRUE(panel->calls.empty());

    m->SwitchABScreen(2);
    EXPECT_EQ(EventPanelBase::currScreen, 2);
    EXPECT_EQ(SlotColour(m, 1), kChosen);
    EXPECT_EQ(SlotTextColour(m, 1), kChosen);
    EXPECT_EQ(SlotColour(m, 0), kOtherSlot);
    EXPECT_EQ(SlotTextColour(m, 0), kOtherSlot);
    // The green-screen state belongs to the slot, so a switch asks the panel again for the shown
    // entry.
    EXPECT_EQ(panel->calls, std::vector<std::string>{"setGMRButActive"});
    EXPECT_TRUE(Filled(m)) << "slot B shows a favourite";

    EventPanelBase::TempPath[1] = "";
    m->SwitchABScreen(1);  // an empty slot leaves the heart
    EXPECT_EQ(EventPanelBase::currScreen, 1);
    // The heart still shows B's favourite, since an empty path triggers no new lookup.
    EXPECT_TRUE(Filled(m));

    // Slot 0 is valid for opening a menu but not as a choice here. Each of the three values must
    // leave the current slot alone and log one line.
    for (int bad : {0, 3, -1}) {
        m->SwitchABScreen(bad);
        EXPECT_EQ(EventPanelBase::currScreen, 1);
    }
    EXPECT_EQ(world.log().Count("SwitchABScreen(): no screen slot"), 3);

    // The slot buttons carry 1 and 2.
    Btn(m, "ABSelect/B")->Press();
    EXPECT_EQ(EventPanelBase::currScreen, 2);
    Btn(m, "ABSelect/A")->Press();
    EXPECT_EQ(EventPanelBase::currScreen, 1);
}

// ---- Screens ----

TEST_F(MenuTest, SceneListPausesThePanelAndTheBadgeGoesForGood) {
    Menu* m = Open(Flags(8, true));
    // Replaces the real list, whose own messages would mix with the menu's.
    m->LoadScenePanelUIPre = eng::TemplateRef{kSceneList};
    m->OnOpen3DScenes();
    EXPECT_EQ(panel->calls, std::vector<std::string>{"OnSysUIShow true"});
    EXPECT_EQ(hubProbe->calls, std::vector<std::string>{"OnGyrPause true"});
    // The menu is entry 0 and the list lies above it as entry 1, so the back key reaches the list
    // first.
    ASSERT_EQ(hub->tmpObjs.size(), 2u);
    Object* list = hub->tmpObjs[1].live();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name(), "MenuSceneList(Clone)");
    EXPECT_EQ(list->parent(), root);
    EXPECT_TRUE(m->IsAlive()) << "the menu stays open below the list";
    EXPECT_FALSE(m->redDotG);
    EXPECT_EQ(eng::Prefs::GetInt(Menu::kSceneListBadgeKey, 0), 1);

    Menu* next = Open({});
    EXPECT_FALSE(next->redDotG);
}

TEST_F(MenuTest, AMissingScreenIsOnlyLogged) {
    Menu* m = Open(Flags(8, true));
    // Counted after the menu opened, so anything a failed opening leaves on the canvas shows up as
    // a difference.
    const int children = root->childCount();
    m->LoadScenePanelUIPre = eng::TemplateRef{kAbsent};
    m->InsidePanelPre = eng::TemplateRef{kAbsent};
    m->OnOpen3DScenes();
    m->OnImport();
    m->OnOpenCollect(eng::TemplateRef{kAbsent});
    // An empty reference must take the same path as an unknown one.
    m->OnOpenCollect(eng::TemplateRef{});
    EXPECT_TRUE(panel->calls.empty()) << "no cover message that no list would answer";
    EXPECT_TRUE(hubProbe->calls.empty());
    EXPECT_TRUE(m->redDotG);
    EXPECT_FALSE(eng::Prefs::HasKey(Menu::kSceneListBadgeKey));
    EXPECT_EQ(root->childCount(), children);
    EXPECT_EQ(hub->tmpObjs.size(), 1u);
    // One line for each of the four calls. The template has to be looked up before messages are
    // sent or the badge is cleared, or a failed press would leave the panel covered and the badge
    // gone.
    EXPECT_EQ(world.log().Count("no template"), 4);
}

// The settings and instructions screens come with their own templates; until then a press only logs.
TEST_F(MenuTest, SettingsClearItsBadgeOnlyWhenTheScreenOpens) {
    Menu* m = Open(Flags(8, true));
    const int children = root->childCount();
    m->OnOpenSetting();
    m->OnOpenInstructions();
    // The expectations follow what is registered, so the test holds with or without these two
    // templates.
    const bool settings = eng::Resources::HasTemplate("Prefabs/Settings");
    const bool instructions = eng::Resources::HasTemplate("Prefabs/Instructions");
    EXPECT_EQ(static_cast<bool>(m->redDot2G), !settings);
    EXPECT_EQ(eng::Prefs::HasKey(Menu::kSettingsBadgeKey), settings);
    // The two bools add as 0 or 1: with just the settings template present, the canvas gains one
    // child.
    EXPECT_EQ(root->childCount(), children + settings + instructions);
    EXPECT_EQ(world.log().Contains("OnOpenSetting(): no template \"Prefabs/Settings\""), !settings);
    EXPECT_EQ(world.log().Contains("OnOpenInstructions(): no template \"Prefabs/Instructions\""), !instructions);
}

// ---- Buttons ----

TEST_F(MenuTest, ButtonsSendTheirMessages) {
    EventPanelBase::TempPath[0] = kClip;
    struct Case {
        const char* button;
        std::vector<std::string> panelCalls;
        std::vector<std::string> hubCalls;
    };
    const Case cases[] = {
        {"Bar/Buttons4/Previous", {"OnNextPlay -1"}, {}},
        {"Bar/Buttons4/Next", {"OnNextPlay 1"}, {}},
        {"Bar/Buttons4/PlayPause", {"PlayAndPause"}, {}},
        {"Bar/Rotate", {"RotateShowRawImage"}, {}},
        {"Bar/GreenScreen", {"SwitchGreenMR"}, {}},
        {"Bar/Recentre", {}, {"OnCamPoint false"}},
    };
    // All ten entries are on, so the green-screen button is shown and can be pressed like the
    // others.
    Menu* m = Open(Flags(10, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        panel->calls.clear();
        hubProbe->calls.clear();
        eng::Button* b = Btn(m, c.button);
        ASSERT_NE(b, nullptr);
        b->Press();
        EXPECT_EQ(panel->calls, c.panelCalls);
        EXPECT_EQ(hubProbe->calls, c.hubCalls);
    }
    EXPECT_EQ(panel->indicator.get(), m->enableButtonGs[9]->child(0));

    Btn(m, "Bar/Store")->Press();
    EXPECT_EQ(Urls(), std::vector<std::string>{Menu::kStoreUrl});

    Btn(m, "Bar/AdjustLens")->Press();  // relayed by name to the hub, which opens its lens panel
    ASSERT_EQ(hub->tmpObjs.size(), 2u);
    EXPECT_EQ(hub->tmpObjs[1]->name(), "AdjustLensUI(Clone)");

    panel->calls.clear();
    // Pressed last because it destroys the menu, after which its buttons can no longer be looked
    // up.
    Btn(m, "Bar/Layouts/TopBottom")->Press();
    EXPECT_EQ(panel->calls, std::vector<std::string>{"SwitchToDouble 2"});
    EXPECT_FALSE(m->IsAlive()) << "a layout switch closes the menu";
    // The lens panel is still open above, so the menu has to leave the stack from underneath it
    // and not by removing the top entry.
    EXPECT_EQ(hub->tmpObjs.size(), 1u);
}

TEST_F(MenuTest, LayoutSwitchClosesEvenForTheCurrentLayoutAndRefusesOthers) {
    Menu* m = Open({});
    // An unknown layout is refused before anything happens: no message goes out and the menu stays
    // open.
    m->SwitchToDouble(5);
    EXPECT_TRUE(m->IsAlive());
    EXPECT_TRUE(panel->calls.empty());
    // Asks for the layout already in use, here 0. The message is sent again all the same, so the
    // menu must not skip the call as having no effect.
    m->SwitchToDouble(EventPanelBase::doubleType);
    EXPECT_EQ(panel->calls, std::vector<std::string>{"SwitchToDouble 0"});
    EXPECT_FALSE(m->IsAlive());
}

// Every binding of the template names a handler of the menu, and every message the menu sends reaches
// a handler taking its argument on the flat and the stereo panel (both open this menu) and on the hub,
// except these, which a panel has no handler for (the engine only logs them):
//   stereo panel, "RotateShowRawImage": turning the picture in 90-degree steps is the flat panel's.
TEST(MenuTemplate, EveryMessageReachesAHandler) {
    qmtest::TestWorld world;
    struct Panel {
        const char* name;
        const eng::ClassInfo& info;
        // Messages this panel may lack a handler for. An entry excuses a missing handler but not
        // one with the wrong argument.
        std::set<std::string> noHandler;
    };
    const Panel panels[] = {{"flat", qm::EventPanel::StaticClassInfo(), {}},
                            {"stereo", qm::EventPanel3D::StaticClassInfo(), {"RotateShowRawImage"}}};
    // Sent by the menu's code, with the argument kind it sends.
    std::map<std::string, std::string> toPanel = {{"OnNextPlay", "int"},
                                                  {"SwitchGreenMR", "object"},
                                                  {"setGMRButActive", "object"},
                                                  {"SwitchToDouble", "int"},
                                                  {"OnSysUIShow", "bool"}};
    // This map and the one above are kept by hand for messages sent from code. Names that the
    // template's buttons relay are added by the loop below, so a new message in the menu's code
    // needs a new entry here.
    std::map<std::string, std::string> toHub = {{"OnCamPoint", "bool"}, {"OnGyrPause", "bool"}};

    Object* menu = eng::Resources::Asset(eng::TemplateRef{"Prefabs/MenuButs"});
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetComponent<Menu>(), nullptr);
    int bindings = 0;
    // The argument true includes inactive objects. The optional entries are inactive in the
    // template, so their buttons would otherwise be left out of the check.
    for (eng::Button* b : menu->GetComponentsInChildren<eng::Button>(true)) {
        for (int i = 0; i < b->onClick.GetPersistentEventCount(); ++i) {
            const eng::PersistentCall& call = b->onClick.GetPersistentCall(i);
            SCOPED_TRACE(b->gameObject()->name() + " -> " + call.method);
            ASSERT_NE(dynamic_cast<Menu*>(call.component()), nullptr) << "bound to the menu";
            const eng::Handler* h = Menu::StaticClassInfo().Find(call.method);
            ASSERT_NE(h, nullptr);
            // A handler without a parameter accepts any binding. Otherwise the stored argument has
            // to be of the kind the handler takes.
            if (h->paramKind != "none") {
                EXPECT_EQ(h->paramKind, eng::ValueKindName(call.argument)) << "argument kind";
            }
            ++bindings;
            // For the two relay methods the string argument is itself the name of the message to
            // pass on. It goes out without an argument, so it is recorded as "none" and checked
            // against its receiver below.
            if (const auto* s = std::get_if<std::string>(&call.argument)) {
                if (call.method == "OnButtonClick_EventPanel") toPanel[*s] = "none";
                if (call.method == "OnButtonClick_CanvasScene") toHub[*s] = "none";
            }
        }
    }
    // Guards against an empty pass: if the search found no buttons, every check inside the loop
    // would be skipped.
    EXPECT_GE(bindings, 20);
    // Five names are listed by hand, so at least two more must come from the template.
    EXPECT_GE(toPanel.size(), 7u) << "the template's own panel messages were found";

    // Gives an empty string when the message fits, otherwise the reason. A handler that takes an
    // int but is sent nothing gives "takes int, sent none".
    auto check = [](const eng::ClassInfo& info, const std::string& name, const std::string& kind) {
        const eng::Handler* h = info.Find(name);
        if (!h) return std::string("no handler");
        if (h->paramKind != "none" && h->paramKind != kind) return "takes " + h->paramKind + ", sent " + kind;
        return std::string();
    };
    for (const Panel& p : panels)
        for (const auto& [name, kind] : toPanel) {
            SCOPED_TRACE(std::string(p.name) + " panel: " + name);
            std::string problem = check(p.info, name, kind);
            // Skips just the listed gaps. If such a handler is added later with the wrong
            // argument, the problem text differs and the check runs.
            if (problem != "no handler" || !p.noHandler.count(name)) {
                EXPECT_EQ(problem, "");
            }
        }
    // The hub has no exceptions: every relay sent to it needs a fitting handler.
    for (const auto& [name, kind] : toHub) {
        SCOPED_TRACE("hub: " + name);
        EXPECT_EQ(check(CanvasScene::StaticClassInfo(), name, kind), "");
    }
}

// ---- The scene list's small menu ----

class MenuLSTest : public MenuTest {
protected:
    // Makes the menu and puts it on the hub's stack by hand. No frame has run when it returns, so
    // a test can still change the menu before its start.
    qm::MenuLS* OpenLS() {
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/MenuButsLS"), root->transform());
        hub->ObjsManage(true, o);  // the scene list pushes it
        return o ? o->GetComponent<qm::MenuLS>() : nullptr;
    }
};

TEST_F(MenuLSTest, StartsWithItsButtonsAndClosesOffTheStack) {
    qm::MenuLS* m = OpenLS();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->enableButtonGs.size(), 3u);
    // The entries are off until the menu's start switches them on in the first frame.
    for (auto& e : m->enableButtonGs) EXPECT_FALSE(e->activeSelf());
    world.Step();
    for (auto& e : m->enableButtonGs) EXPECT_TRUE(e->activeSelf());

    m->enableButtonGs[2]->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(Urls(), std::vector<std::string>{Menu::kStoreUrl});

    root->SendMessage("OnQuit");
    EXPECT_FALSE(m->IsAlive());
    EXPECT_TRUE(hub->tmpObjs.empty());
    // As with the screen menu, the log is cleared so that a second removal from the stack by the
    // repeated close would be seen.
    world.log().Clear();
    m->OnClose();
    EXPECT_FALSE(world.log().Contains("不存在的obj"));
}

TEST_F(MenuLSTest, MissingEntriesAreLoggedNotTouched) {
    qm::MenuLS* m = OpenLS();
    ASSERT_NE(m, nullptr);
    // Shortened before the start runs. The start goes through indexes 0 to 2 whatever the list's
    // length, so it has to log 1 and 2 as missing instead of reading past the end, and still show
    // entry 0.
    m->enableButtonGs.resize(1);
    world.Step();
    EXPECT_TRUE(m->enableButtonGs[0]->activeSelf());
    EXPECT_TRUE(world.log().Contains("MenuLS: no button 1"));
    EXPECT_TRUE(world.log().Contains("MenuLS: no button 2"));
}

}  // namespace
