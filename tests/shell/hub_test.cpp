// The scene hub: the open-panel stack and the back key with its double-press exit, the prompt
// dialogs (also with text-as-key lookup), the loading and error overlays, the gaze slot, the relays to
// head tracking, the screen menu opener, the identity text and the scene switch.
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/playback/EventPanelBase.h"
#include "media/scenes/MiniCamCustom.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/Menu.h"
#include "shell/ObjsManageNull.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"
#include "vrview/gyroscope.h"
#include "vrview/gyroscope3D.h"

namespace {

namespace fs = std::filesystem;
using eng::Object;
using qm::CanvasScene;
using qm::EventPanelBase;

// The exact line the hub logs when the top stack entry is a destroyed object. Tests count its
// occurrences, so the text must match character for character.
const char* kQuitError = "ddd Error: OnQuit(): tmpObjs[^1] = null";

// Stands in for the playback panel at child 0: records what the hub sends it.
class PanelProbe : public eng::Component {
    QM_COMPONENT(PanelProbe, eng::Component)
public:
    // Registers the handlers under the names that messages use. A handler left out here would not
    // be reached by name, and calls would stay empty.
    static void Bind(eng::ClassBinder<PanelProbe>& b) {
        b.Method("OnGyroscopeSwitch", &PanelProbe::OnGyroscopeSwitch).Method("OnLoadScenes", &PanelProbe::OnLoadScenes);
    }
    // One list for both handlers, so a test can check the order and the absence of calls in a
    // single comparison.
    std::vector<std::string> calls;
    void OnGyroscopeSwitch(bool on) { calls.push_back(on ? "OnGyroscopeSwitch true" : "OnGyroscopeSwitch false"); }
    void OnLoadScenes() { calls.push_back("OnLoadScenes"); }
};

// A stacked panel that follows the protocol: on "OnClose" it removes itself and destroys its object.
class StackPanel : public eng::Component {
    QM_COMPONENT(StackPanel, eng::Component)
public:
    static void Bind(eng::ClassBinder<StackPanel>& b) { b.Method("OnClose", &StackPanel::OnClose); }
    // Counts closes, so a test can tell one close from several and see which panel was meant.
    int closes = 0;
    void OnClose() {
        ++closes;
        // Finds the hub through the root of its own tree, so the panel must sit under the hub's
        // canvas. It leaves the stack before it is destroyed; otherwise the hub would keep an
        // entry for a dead object.
        gameObject()->transform()->root()->gameObject()->GetComponent<CanvasScene>()->ObjsManage(false, gameObject());
        eng::Destroy(gameObject());
    }
};

// Plain pointers into the world that BuildHub filled. They own nothing and are stale once that
// scene is replaced, after which the hub has to be built again.
struct Hub {
    Object* root = nullptr;
    CanvasScene* hub = nullptr;
    PanelProbe* panel = nullptr;
    Object* badge = nullptr;
    qm::CanvasWorld* canvasWorld = nullptr;
    std::array<Object*, 3> anchors{};
};

// A scene canvas as a content scene lays it out: the hub at the root, the panel at child 0, a badge,
// and a world canvas with one anchor per screen slot.
Hub BuildHub(qmtest::TestWorld& world) {
    Hub h;
    // Everything is made and wired in one Build call, so the hub already has its badge and anchors
    // when it first runs. The removal of the badge at creation depends on this.
    world.Build([&] {
        h.root = Object::CreateUI("CanvasScene");
        h.root->AddComponent<eng::Canvas>();
        h.hub = h.root->AddComponent<CanvasScene>();
        // The panel must be the first child made under the root, because the hub addresses child
        // 0. The badge follows as child 1.
        h.panel = Object::CreateUI("EventPanel", h.root)->AddComponent<PanelProbe>();
        h.badge = Object::CreateUI("RedDot", h.root);
        Object* w = Object::Create("CanvasWorld");
        h.canvasWorld = w->AddComponent<qm::CanvasWorld>();
        // Each anchor has its own x: 0, 100 and 200. An overlay placed at the wrong one would
        // therefore be visible in its position as well as in its parent.
        for (int i = 0; i < 3; ++i) {
            h.anchors[i] = Object::Create("MenuWorldParent" + std::to_string(i), w);
            h.anchors[i]->transform()->SetLocalPosition({100.f * i, 0, 300});
            h.hub->MenuWorldParentTs[i] = h.anchors[i]->transform();
        }
        h.hub->SceneName = "General";
        h.hub->redDotG = h.badge;
        h.hub->canWorldScr = h.canvasWorld;
    });
    return h;
}

// Children with this name that are alive. A destroyed object can still be listed under its parent
// for a while, so it is filtered out and does not inflate the counts.
std::vector<Object*> LiveChildren(Object* parent, const std::string& name) {
    std::vector<Object*> out;
    for (int i = 0; i < parent->childCount(); ++i)
        if (Object* c = parent->child(i); c && c->IsAlive() && c->name() == name) out.push_back(c);
    return out;
}

// The object must carry a Text component; the result is not checked for null.
std::string TextOf(Object* o) { return o->GetComponent<eng::Text>()->text; }

class HubTest : public qmtest::WorldTest {
protected:
    // These are static members that outlive the world, so each test sets them back before it
    // builds its hub. A slot or file left by an earlier test would otherwise change the outcome.
    void SetUp() override {
        qm::StartScene::isSelectLanCN = true;
        EventPanelBase::TempPath = {"", "", ""};
        EventPanelBase::currScreen = 0;
        EventPanelBase::doubleType = 0;
        h = BuildHub(world);
    }
    // Makes a panel under the root and puts it on the stack, so the panel pushed last is the one
    // the next back press reaches.
    StackPanel* Push(const std::string& name) {
        Object* o = Object::CreateUI(name, h.root);
        auto* p = o->AddComponent<StackPanel>();
        h.hub->ObjsManage(true, o);
        return p;
    }
    // Goes through the message name, as other components do, so the hub's registration of OnQuit
    // is tested along with the method.
    void Back() { h.root->SendMessage("OnQuit"); }
    // Instantiated templates get "(Clone)" after their name, which is how the exit toasts are
    // found among the root's children.
    std::vector<Object*> Toasts() { return LiveChildren(h.root, "PromptBlackBox(Clone)"); }
    int Quits() { return world.engine().Service<eng::AppService>().quitCount(); }

    Hub h;
};

// ---- Finding the hub, and the close step ----

// Records the cover messages a receiver gets.
class CoverProbe : public eng::Component {
    QM_COMPONENT(CoverProbe, eng::Component)
public:
    static void Bind(eng::ClassBinder<CoverProbe>& b) { b.Method("OnSysUIShow", &CoverProbe::OnSysUIShow); }
    // Keeps each message in order, so a second lift would show up as an extra false.
    std::vector<bool> shown;
    void OnSysUIShow(bool show) { shown.push_back(show); }
};

TEST_F(HubTest, OfFollowsTheReachOfEachKindOfComponent) {
    using Reach = CanvasScene::Reach;
    Object* screen = Object::CreateUI("Screen", Object::CreateUI("Panel", h.root));
    // Within this test the name world means this object and hides the fixture's world.
    Object* world = Object::Create("WorldPanel", h.canvasWorld->gameObject());
    Object* stray = Object::Create("Stray");
    // The world canvas has a root of its own, so a panel on it finds the hub through this link and
    // not by climbing to the root.
    h.canvasWorld->canSceneScr = h.hub;
    struct Case {
        const char* what;
        Object* o;
        Reach reach;
        CanvasScene* want;
    } cases[] = {
        {"screen panel", screen, Reach::Root, h.hub},
        {"screen panel, world reach", screen, Reach::World, h.hub},
        {"world panel, root reach", world, Reach::Root, nullptr},
        {"world panel through its canvas", world, Reach::World, h.hub},
        {"stray object", stray, Reach::World, nullptr},
        {"stray object by name", stray, Reach::Named, h.hub},
        {"no component", nullptr, Reach::Root, nullptr},
        {"no component by name", nullptr, Reach::Named, h.hub},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null component is allowed: by Root it gives null, and by Named it still finds the hub,
        // since that lookup does not start from the component.
        EXPECT_EQ(CanvasScene::Of(c.o ? c.o->transform() : nullptr, c.reach), c.want);
    }
    // With the link removed the same world panel finds nothing, which shows that the World reach
    // has no hidden fallback to a search by name.
    h.canvasWorld->canSceneScr = nullptr;
    EXPECT_EQ(CanvasScene::Of(world->transform(), Reach::World), nullptr);
}

TEST_F(HubTest, PanelCloseLeavesAndLiftsOnceHoweverOftenItRuns) {
    Object* receiver = Object::CreateUI("Receiver", h.root);
    auto* probe = receiver->AddComponent<CoverProbe>();
    Object* panel = Object::CreateUI("Panel", h.root);
    Object* other = Object::CreateUI("Other", h.root);
    h.hub->ObjsManage(true, other);
    h.hub->ObjsManage(true, panel);
    h.hub->ObjsManage(true, panel);  // pushed twice: one close takes one entry
    qm::PanelClose close;
    // Sends true to the receiver and remembers it, so that CloseAll can later send false to the
    // same object.
    close.Cover(receiver);
    EXPECT_TRUE(close.covering());
    EXPECT_TRUE(close.CloseAll(h.hub, panel));
    // The second call reports that there was nothing to close. Neither it nor the Leave and Lift
    // after it may take another entry or send another message.
    EXPECT_FALSE(close.CloseAll(h.hub, panel));
    close.Leave(h.hub, panel);
    close.Lift();
    EXPECT_TRUE(close.closed());
    EXPECT_FALSE(close.covering());
    EXPECT_EQ(probe->shown, (std::vector<bool>{true, false}));
    // The stack was Other, Panel, Panel. One entry of Panel went, which leaves Other and Panel.
    ASSERT_EQ(h.hub->tmpObjs.size(), 2u);
    EXPECT_EQ(h.hub->tmpObjs[1].get(), panel);
    // A repeated leave that still reached the hub would have logged an object that is not on the
    // stack.
    EXPECT_FALSE(world.log().Contains("不存在的obj"));

    // A cover another component put, lifted at a given receiver; a close without a hub still marks.
    qm::PanelClose picker;
    EXPECT_TRUE(picker.Close());
    // With no hub there is nothing to leave, and the step must stay available for the later call
    // that has one.
    picker.Leave(nullptr, other);
    // This picker covered nothing itself, yet lifting at a named receiver sends one false. The
    // second call sends nothing, so the list grows by exactly one.
    picker.Lift(receiver);
    picker.Lift(receiver);
    EXPECT_EQ(probe->shown, (std::vector<bool>{true, false, false}));
    picker.Leave(h.hub, other);  // the hub found later: the leave was not spent
    EXPECT_FALSE(h.hub->IsOnStack(other));
}

// ---- Open-panel stack and back key ----

TEST_F(HubTest, BackKeyClosesOnlyTheLiveTopEntry) {
    StackPanel* a = Push("A");
    StackPanel* b = Push("B");
    Back();
    EXPECT_EQ(b->closes, 1);
    EXPECT_EQ(a->closes, 0);
    ASSERT_EQ(h.hub->tmpObjs.size(), 1u);
    EXPECT_EQ(h.hub->tmpObjs[0].get(), a->gameObject());
    EXPECT_EQ(h.hub->quitCount, 0);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(HubTest, RemovingAnObjectNotOnTheStackOnlyLogs) {
    Push("A");
    Object* stranger = Object::CreateUI("Stranger", h.root);
    // An unknown object must leave the existing entry alone; the log line carries the name of the
    // object.
    h.hub->ObjsManage(false, stranger);
    EXPECT_EQ(h.hub->tmpObjs.size(), 1u);
    EXPECT_TRUE(world.log().Contains("ObjsManage(): 不存在的obj: Stranger"));
}

TEST_F(HubTest, BackKeyDoesNothingWhileAHubPromptIsOpen) {
    // Both prompt kinds are remembered in separate fields, and either one has to block the back
    // key.
    for (bool two : {false, true}) {
        SCOPED_TRACE(two ? "two-button prompt" : "one-button prompt");
        StackPanel* p = Push("Below");
        if (two)
            h.hub->OnPromptMsgButton2("即将变更账号", "取消", "继续");
        else
            h.hub->OnPromptMsgButton("设置成功！");
        Object* prompt = (two ? h.hub->ShowingMsgClone2 : h.hub->ShowingMsgClone).live();
        ASSERT_NE(prompt, nullptr);
        // Several presses in a row, because a press that got through would close the panel, and
        // further ones would reach the exit toast and raise quitCount.
        for (int i = 0; i < 3; ++i) Back();
        EXPECT_EQ(p->closes, 0);
        EXPECT_EQ(h.hub->quitCount, 0);
        EXPECT_TRUE(Toasts().empty());
        prompt->GetComponent<qm::PromptMsgButton>()->OnClose();
        Back();
        EXPECT_EQ(p->closes, 1);
        // The panel below is closed and the stack empty, so the second round starts from the same
        // state as the first.
        EXPECT_TRUE(h.hub->tmpObjs.empty());
    }
}

TEST_F(HubTest, UnrememberedPromptDoesNotBlockTheBackKey) {
    // Made from the template directly, not through the hub, so neither of its prompt fields refers
    // to this one. The block depends on those fields and not on what is on screen.
    eng::Resources::Instantiate(eng::Resources::Load("Prefabs/PromptMsgButton_NoClose"), h.root->transform());
    StackPanel* p = Push("Below");
    Back();
    EXPECT_EQ(p->closes, 1);
}

TEST_F(HubTest, DestroyedTopEntryEmptiesTheStackAndLogs) {
    StackPanel* a = Push("A");
    StackPanel* b = Push("B");
    // Skips the step in which a panel takes itself off, so the hub finds an entry whose object is
    // dead.
    eng::Destroy(b->gameObject());  // gone without taking itself off
    Back();
    EXPECT_TRUE(h.hub->tmpObjs.empty());
    EXPECT_EQ(world.log().Count(kQuitError), 1);
    // Panel A is dropped from the stack together with the dead entry, but it is not closed.
    EXPECT_EQ(a->closes, 0);
    EXPECT_EQ(h.hub->quitCount, 0);  // that press does nothing more
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(HubTest, PanelPushedTwiceNeedsTwoPressesAndLogsOnce) {
    StackPanel* p = Push("Twice");
    h.hub->ObjsManage(true, p->gameObject());
    Back();
    EXPECT_EQ(p->closes, 1);
    // The close takes one entry for the panel and then destroys it, so the entry that is left has
    // nothing behind it.
    EXPECT_EQ(h.hub->tmpObjs.size(), 1u);  // the second entry now refers to a destroyed object
    // This press meets the dead entry: it clears the stack and logs, and neither closes anything
    // nor counts towards the exit.
    Back();
    EXPECT_TRUE(h.hub->tmpObjs.empty());
    EXPECT_EQ(world.log().Count(kQuitError), 1);
    EXPECT_EQ(p->closes, 1);
    Back();  // the stack is empty now: the exit toast
    EXPECT_EQ(h.hub->quitCount, 1);
    EXPECT_EQ(Toasts().size(), 1u);
}

TEST_F(HubTest, FirstPressShowsTheToastForThreeSeconds) {
    for (bool cn : {true, false}) {
        SCOPED_TRACE(cn ? "Chinese" : "other language");
        qm::StartScene::isSelectLanCN = cn;
        Back();
        ASSERT_EQ(Toasts().size(), 1u);
        // A Ref tests false once its object is destroyed, so it can be read after the toast has
        // gone, which a plain pointer could not.
        eng::Ref<Object> toast = Toasts()[0];
        EXPECT_EQ(TextOf(toast->child(0)), cn ? "再按一次返回键退出" : "Press the back button again to exit.");
        EXPECT_EQ(h.hub->quitCount, 1);
        // One frame short of the end: 191 / 64 is 2.984 s, and 192 / 64 is 3 s. The press counter
        // ran out at 2 s, so toast and counter have separate timers.
        world.Step(191);  // 2.984 s
        EXPECT_TRUE(toast);
        EXPECT_EQ(h.hub->quitCount, 0);  // the 2-s window has passed
        world.Step(1);                    // 3 s
        EXPECT_FALSE(toast);
        world.Step(1);
    }
    EXPECT_EQ(Quits(), 0);
}

struct WindowCase {
    int frames;  // 1/64-s frames between the two presses
    bool quits;
};

class BackKeyWindow : public HubTest, public ::testing::WithParamInterface<WindowCase> {};

// The window starts again at every press and ends when "Quit2" fires: its timer runs before the next
// press in the same frame, so exactly 2 s apart is too late.
TEST_P(BackKeyWindow, SecondPressQuitsOnlyWithinTwoSeconds) {
    Back();
    world.Step(GetParam().frames);
    Back();
    EXPECT_EQ(Quits(), GetParam().quits ? 1 : 0);
    EXPECT_EQ(world.log().Contains("已退出软件"), GetParam().quits);
    // A press that quits shows no further toast. In the late cases the gap is at most 2.109 s, so
    // the first toast, which lasts 3 s, is still there beside the second.
    EXPECT_EQ(Toasts().size(), GetParam().quits ? 1u : 2u);
}

// The two middle cases stand on either side of the limit: 127 / 64 is 1.984 s and 128 / 64 is
// exactly 2 s. The lambda names each case by its frames.
INSTANTIATE_TEST_SUITE_P(Gaps, BackKeyWindow,
                         ::testing::Values(WindowCase{122, true},    // 1.906 s
                                           WindowCase{127, true},    // 1.984 s
                                           WindowCase{128, false},   // 2.000 s
                                           WindowCase{135, false}),  // 2.109 s
                         [](const auto& info) { return "frames" + std::to_string(info.param.frames); });

TEST_F(HubTest, PressesMoreThanTwoSecondsApartNeverQuit) {
    for (int i = 0; i < 4; ++i) {
        Back();
        // 135 frames are 2.109 s, so each press finds the counter back at 0 and counts as a first
        // press again.
        world.Step(135);
    }
    EXPECT_EQ(Quits(), 0);
}

TEST_F(HubTest, ObjsManageNullPushesOnEveryEnableAndOnlyHidesOnClose) {
    Object* g = nullptr;
    world.Build([&] {
        // Enabling the object during the build already pushes it, which is why the stack has one
        // entry without any call here.
        g = Object::CreateUI("Shown", h.root);
        g->AddComponent<qm::ObjsManageNull>();
    });
    ASSERT_EQ(h.hub->tmpObjs.size(), 1u);
    Back();
    EXPECT_TRUE(h.hub->tmpObjs.empty());
    EXPECT_TRUE(g->IsAlive());
    // The close hides the object and keeps it alive, so it can be shown again and pushed again.
    EXPECT_FALSE(g->activeSelf());
    g->GetComponent<qm::ObjsManageNull>()->OnClose();  // a second close is harmless
    EXPECT_FALSE(world.log().Contains("不存在的obj"));
    g->SetActive(true);
    g->SetActive(false);
    g->SetActive(true);
    // Each enable added an entry, and the plain disable between them took none away, so one object
    // is on the stack twice.
    EXPECT_EQ(h.hub->tmpObjs.size(), 2u);
}

// ---- Prompt dialogs ----

TEST_F(HubTest, PromptsAreRememberedPerKindAndTheActionButtonCloses) {
    h.hub->OnPromptMsgButton("设置成功！");
    // Saved here because the next call of the same kind replaces what the hub remembers.
    Object* first = h.hub->ShowingMsgClone.live();
    h.hub->OnPromptMsgButton("设置成功！");
    EXPECT_NE(h.hub->ShowingMsgClone.live(), first);  // the newer one is remembered,
    EXPECT_TRUE(first->IsAlive());                     // the older stays on screen
    auto* p = first->GetComponent<qm::PromptMsgButton>();
    EXPECT_EQ(p->showMsgText->text, "设置成功！");
    EXPECT_EQ(p->buttonText->text, "确定");  // an empty caption keeps the template's

    int clicks = 0;
    // Returns the button on which the caller hangs its action. It is the dialog's FuncButton, so
    // the listener is added after the prompt is already open.
    eng::Button* action = h.hub->OnPromptMsgButton2("即将变更账号", "取消", "继续");
    ASSERT_NE(action, nullptr);
    Object* dialog = h.hub->ShowingMsgClone2.live();
    auto* p2 = dialog->GetComponent<qm::PromptMsgButton>();
    EXPECT_EQ(p2->FuncButton.get(), action);
    EXPECT_EQ(p2->showMsgText->text, "即将变更账号");
    EXPECT_EQ(p2->buttonText->text, "取消");
    EXPECT_EQ(p2->buttonText2->text, "继续");
    action->onClick.AddListener(h.hub, [&] { ++clicks; });
    // One press does both: it runs the caller's listener and closes the dialog.
    action->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(dialog->IsAlive());
    // The remembered reference goes empty along with the dialog, which is what lets the back key
    // work again.
    EXPECT_FALSE(h.hub->ShowingMsgClone2);
}

// A resources folder with two locales and the text-as-key table.
class HubL10nTest : public HubTest {
protected:
    // The files are written before the resource root is pointed at them, and the language is set
    // before the hub is built. The base SetUp turns the Chinese flag on, so it is turned off after
    // that call.
    void SetUp() override {
        root_ = fs::path(world.folder()) / "res";
        Write("Localizations/Locales.json",
              R"j([{"name": "Chinese (Simplified)", "code": "zh-CN"}, {"name": "English", "code": "en"}])j");
        Write("Localizations/StringTables/MyStringTableVary/en.json",
              R"({"网络小差，请重试！": "Network hiccup, please retry!", "取消": "Cancel", "确定": "OK"})");
        Write("Localizations/StringTables/MyStringTableVary/zh-CN.json",
              R"({"网络小差，请重试！": "网络小差，请重试！", "取消": "取消", "确定": "确定"})");
        eng::Resources::SetRoot(root_.string());
        eng::LocalizationSettings::SetSystemLanguage("en");
        HubTest::SetUp();
        qm::StartScene::isSelectLanCN = false;
    }
    // Creates the parent folders first, since opening an output file does not create them. Binary
    // mode writes the UTF-8 text unchanged.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    fs::path root_;
};

TEST_F(HubL10nTest, PromptLooksItsTextsUpAndFallsBackToThem) {
    h.hub->OnPromptMsgButton2("网络小差，请重试！", "取消", "继续");
    auto* p = h.hub->ShowingMsgClone2->GetComponent<qm::PromptMsgButton>();
    // The text stays empty until the table has loaded, so a user of another language does not see
    // the key flash up.
    EXPECT_EQ(p->showMsgText->text, "");  // no Chinese while the table is on its way
    // The key is kept apart from the shown text, so it can be looked up again later.
    EXPECT_EQ(p->tranStr, "网络小差，请重试！");
    world.Step(3);
    EXPECT_EQ(p->showMsgText->text, "Network hiccup, please retry!");
    EXPECT_EQ(p->buttonText->text, "Cancel");
    EXPECT_EQ(p->buttonText2->text, "继续");  // no entry: the text itself

    h.hub->OnPromptMsgButton("设置成功！");
    auto* p1 = h.hub->ShowingMsgClone->GetComponent<qm::PromptMsgButton>();
    world.Step(3);
    // This message has no entry in the table, so after the lookup the key itself is shown and not
    // an empty text.
    EXPECT_EQ(p1->showMsgText->text, "设置成功！");
    EXPECT_EQ(p1->buttonText->text, "OK");  // the template's own caption is a key too
}

TEST_F(HubL10nTest, PromptFollowsLanguageChangesUntilDisabled) {
    h.hub->OnPromptMsgButton2("网络小差，请重试！", "取消", "继续");
    auto* p = h.hub->ShowingMsgClone2->GetComponent<qm::PromptMsgButton>();
    world.Step(3);
    ASSERT_EQ(p->showMsgText->text, "Network hiccup, please retry!");

    // No new prompt is made: the open one has to look up its kept keys again for the new locale.
    eng::LocalizationSettings::SetSelectedLocale(eng::LocalizationSettings::FindLocale("zh-CN"));
    world.Step(3);
    EXPECT_EQ(p->showMsgText->text, "网络小差，请重试！");
    EXPECT_EQ(p->buttonText->text, "取消");

    // A disabled prompt no longer follows the language, so it keeps the Chinese text although
    // English is selected again.
    p->SetEnabled(false);
    eng::LocalizationSettings::SetSelectedLocale(eng::LocalizationSettings::FindLocale("en"));
    world.Step(3);
    EXPECT_EQ(p->showMsgText->text, "网络小差，请重试！");
}

// ---- Loading and error overlays ----

TEST_F(HubTest, LoadingAndErrorOverlaySequence) {
    // Slot 1 is current, so the overlays have to appear at the second anchor.
    EventPanelBase::currScreen = 1;
    Object* anchor = h.anchors[1];
    // The position of the view inside the template, read before anything is shown. Moving the view
    // to an anchor must keep this local position and not its place in the world.
    eng::Vector3 viewLocal =
        eng::Resources::Asset(eng::Resources::Load("Prefabs/LoadingVoide"))->child(0)->transform()->localPosition();

    h.hub->LoadingVoideoShow(false, false, "");  // nothing to hide: harmless
    EXPECT_FALSE(h.hub->LoadingVoideoClone);

    h.hub->LoadingVoideoShow(true, false, "");
    // The overlay comes in two parts: this object stays under the root, while its view is moved to
    // the anchor of the current slot. Both have to be removed on hiding.
    Object* shown = h.hub->LoadingVoideoClone.live();
    ASSERT_NE(shown, nullptr);
    Object* view = h.hub->LoadingVoideoCameraClone.live();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parent(), anchor);
    EXPECT_EQ(view->transform()->localPosition(), viewLocal);

    h.hub->LoadingVoideoShow(true, false, "处理中");  // again: the same overlay, with the text
    EXPECT_EQ(h.hub->LoadingVoideoClone.live(), shown);
    EXPECT_EQ(TextOf(view->child(0)), "处理中");
    // Looks at the scene as well as the field, so a second overlay that had been made and
    // forgotten would be found.
    EXPECT_EQ(LiveChildren(h.root, "LoadingVoide(Clone)").size(), 1u);

    // The second argument asks for the error overlay. It takes the place of the loading one, both
    // parts of which are gone after this call.
    h.hub->LoadingVoideoShow(false, true, "");  // error, empty text: the template's own
    Object* error = h.hub->FormatErrorClone.live();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->parent(), anchor);
    EXPECT_EQ(TextOf(error), "Loading Error!");
    EXPECT_FALSE(h.hub->LoadingVoideoClone);
    EXPECT_FALSE(shown->IsAlive());
    EXPECT_FALSE(view->IsAlive());

    // Hiding the loading overlay must not wipe an error the user has yet to read.
    h.hub->LoadingVoideoShow(false, false, "");  // a plain hide keeps the error
    EXPECT_TRUE(error->IsAlive());
    std::string named = "Loading Error!\n<color=#CACACA>a.mp4</color>";
    h.hub->LoadingVoideoShow(false, true, named);  // no second error overlay, new text
    EXPECT_EQ(h.hub->FormatErrorClone.live(), error);
    EXPECT_EQ(TextOf(error), named);
    EXPECT_EQ(LiveChildren(anchor, "FormatError(Clone)").size(), 1u);

    // A new load makes the old error obsolete, so showing the overlay clears it first-hand,
    // without a separate call.
    h.hub->LoadingVoideoShow(true, false, "");  // the next show removes the error
    EXPECT_FALSE(error->IsAlive());
    EXPECT_TRUE(h.hub->LoadingVoideoClone);
    h.hub->LoadingVoideoShow(false, false, "");
    EXPECT_FALSE(h.hub->LoadingVoideoClone);
    EXPECT_FALSE(h.hub->LoadingVoideoCameraClone);
    EXPECT_FALSE(h.hub->FormatErrorClone);
}

// ---- Gaze slot ----

struct GazeCase {
    // Goes into doubleType, which selects the axis that is compared: x for 1, y for 2, none for 0.
    int layout;
    eng::Vector2 ray;  // local x, y of the gaze in the markers' frame; the borders sit at (10, 20)
    int expected;      // currScreen afterwards, from 0
};

class GazeSlot : public HubTest, public ::testing::WithParamInterface<GazeCase> {};

TEST_P(GazeSlot, ComparesLocalCoordinatesOfTheMarkersFrame) {
    Object* frame = Object::Create("ABFrame");
    // Shift, half turn and scale make world and local order disagree. Local x 9 maps to 5 - 18 =
    // -13 and the border at 10 maps to 5 - 20 = -15, so the gaze is below the border locally but
    // above it in world space.
    frame->transform()->SetPosition({5, -3, 1});
    frame->transform()->SetLocalRotation(eng::Quaternion(0, 0, 1, 0));  // half a turn: world x and y flip
    frame->transform()->SetLocalScale({2, 2, 2});
    auto marker = [&](const char* name, eng::Vector3 p) {
        Object* o = Object::Create(name, frame);
        o->transform()->SetLocalPosition(p);
        return o->transform();
    };
    h.hub->ABPosLRT = marker("ABPosLR", {10, 20, 0});
    h.hub->ABPosUDT = marker("ABPosUD", {10, 20, 0});
    h.hub->CameraRayPosT = marker("CameraRayPos", {0, 0, 0});
    Object* ray = Object::Create("CameraRay");
    // Turns the local gaze into a world position. Its depth of 4 differs from the markers' 0 and
    // must have no influence.
    eng::Vector3 gaze = frame->transform()->TransformPoint({GetParam().ray.x, GetParam().ray.y, 4});
    ray->transform()->SetPosition(gaze);
    h.hub->CameraRayT = ray->transform();

    EventPanelBase::doubleType = static_cast<std::uint8_t>(GetParam().layout);
    EventPanelBase::currScreen = 0;
    h.hub->SetCurrScreenForWorld();
    // The hub moves its marker onto the gaze, which is how it gets the gaze in the markers' frame.
    EXPECT_EQ(h.hub->CameraRayPosT->position(), gaze);
    EXPECT_EQ(EventPanelBase::currScreen, GetParam().expected);
}

// Layout 1 gives slot 1 for x below 10 and slot 2 from 10 up. Layout 2 gives slot 2 for y below 20
// and slot 1 from 20 up. In both, the border itself belongs to the upper side; layout 0 leaves the
// slot at 0.
INSTANTIATE_TEST_SUITE_P(Layouts, GazeSlot,
                         ::testing::Values(GazeCase{1, {9, 0}, 1}, GazeCase{1, {10, 0}, 2}, GazeCase{1, {11, 0}, 2},
                                           GazeCase{2, {0, 19}, 2}, GazeCase{2, {0, 20}, 1}, GazeCase{2, {0, 21}, 1},
                                           GazeCase{0, {9, 19}, 0}));

// ---- Relays ----

struct Tracking {
    Object* g;
    qm::gyroscope3D* g3 = nullptr;
    qm::gyroscope* g2 = nullptr;
};

// Adds one of the two trackers and leaves the other pointer null. The hub's gyroscopeG is
// replaced, so a second call in a test switches the hub to the new object.
Tracking AddTracking(CanvasScene* hub, bool threeD) {
    Tracking t{Object::Create("Gyroscope")};
    if (threeD) t.g3 = t.g->AddComponent<qm::gyroscope3D>();
    t.g2 = threeD ? nullptr : t.g->AddComponent<qm::gyroscope>();
    hub->gyroscopeG = t.g;
    return t;
}

TEST_F(HubTest, CamPointRecentresOutsideTheFlatScene) {
    // A mixed-reality rig with type-2 tracking: its recentre places the world canvas by the marker,
    // upright when isLockRotateX came through.
    eng::Prefs::SetInt("GyroType", 2);
    qm::InitSet::isVRBoxBut = true;  // no recentre of its own at start
    Tracking t = AddTracking(h.hub, true);
    Object* marker = Object::Create("ScreenDirection");
    marker->transform()->SetRotation(eng::Quaternion::Euler(20, 50, 10));
    Object* canvas = Object::Create("WorldCanvas");
    Object* countdown = Object::Create("Calibration");
    // Starts inactive, so the check after the message would notice a countdown that had been
    // switched on.
    countdown->SetActive(false);
    t.g3->isMRScene = true;
    t.g3->ScreenDirectionT = marker->transform();
    t.g3->CanvasWorldT = canvas->transform();
    t.g3->calibrationG = countdown;
    world.Step();

    h.root->SendMessage("OnCamPoint", true);
    EXPECT_FALSE(countdown->activeSelf());  // no countdown
    world.Run(0.2);
    EXPECT_FALSE(t.g3->_CamPoint);
    // The marker is turned by 20, 50 and 10 degrees. The canvas takes the 50 about y and stays
    // upright, with the other two at 0.
    eng::Vector3 e = canvas->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 50, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_TRUE(h.panel->calls.empty());
}

TEST_F(HubTest, CamPointInTheFlatSceneResetsThePanelZoom) {
    // The scene registry can outlive a test, so the name is registered just when it is not there
    // yet.
    if (!eng::Scenes::Find("SceneGeneral")) eng::Scenes::Register("SceneGeneral", 9100, [] {});
    world.engine().LoadSceneNow("SceneGeneral");
    // Loading the scene replaced the one with the first hub, so the fixture's pointers are filled
    // again before use.
    h = BuildHub(world);
    Tracking t = AddTracking(h.hub, true);
    h.hub->isGyroscopeOn = false;
    h.hub->OnCamPoint(true);
    EXPECT_FALSE(t.g3->_CamPoint);
    // The message carries the hub's own isGyroscopeOn, set to false above, and the 3D tracker is
    // left untouched.
    EXPECT_EQ(h.panel->calls, std::vector<std::string>{"OnGyroscopeSwitch false"});
}

TEST_F(HubTest, GyrPauseReachesTheDispatcherOrTheFlatPanner) {
    Tracking t3 = AddTracking(h.hub, true);
    auto* blackHole = Object::Create("BlackHoleQuad")->AddComponent<eng::Animator>();
    t3.g3->BlackHoleQuadG = blackHole->gameObject();
    h.root->SendMessage("OnGyrPause", true);
    // The pause is seen at the far end: the 3D tracker passes it on to the animator, whose speed
    // drops to 0.
    EXPECT_EQ(blackHole->speed(), 0.f);

    Tracking t2 = AddTracking(h.hub, false);
    h.hub->OnGyrPause(true);
    // The flat panner is paused by disabling its component, and enabled again when the pause ends.
    EXPECT_FALSE(t2.g2->enabled());
    h.hub->OnGyrPause(false);
    EXPECT_TRUE(t2.g2->enabled());
}

TEST_F(HubTest, GyroscopeSwitchTogglesOnlyWhileTheCurrentSlotShowsAFile) {
    Tracking t3 = AddTracking(h.hub, true);
    world.Run(2.1);  // the dispatcher takes the switch only after a scene's first 2 s
    EventPanelBase::TempPath = {"/storage/emulated/0/a.mp4", "", ""};
    EventPanelBase::currScreen = 1;  // the current slot is empty
    // With no file in the current slot the call changes nothing and returns the state as it is,
    // which is on.
    EXPECT_TRUE(h.hub->OnGyroscopeSwitch(false));
    EXPECT_TRUE(t3.g3->isGyroscopeOn);

    EventPanelBase::currScreen = 0;
    // The argument true asks for the state and false toggles it. The return value is the state
    // after the call, so the two toggles below give false and then true.
    EXPECT_TRUE(h.hub->OnGyroscopeSwitch(true));  // asking changes nothing
    EXPECT_TRUE(t3.g3->isGyroscopeOn);
    EXPECT_FALSE(h.hub->OnGyroscopeSwitch(false));
    EXPECT_FALSE(t3.g3->isGyroscopeOn);
    EXPECT_TRUE(h.hub->OnGyroscopeSwitch(false));
    EXPECT_TRUE(t3.g3->isGyroscopeOn);
    EXPECT_TRUE(h.panel->calls.empty());

    // From here the hub has the flat tracker. It then keeps the state in its own isGyroscopeOn and
    // tells the panel about it, which it did not do for the 3D tracker.
    AddTracking(h.hub, false);  // the flat scene: the panel is told
    EXPECT_FALSE(h.hub->OnGyroscopeSwitch(false));
    EXPECT_EQ(h.panel->calls, std::vector<std::string>{"OnGyroscopeSwitch false"});
    EXPECT_FALSE(h.hub->isGyroscopeOn);
}

// ---- Identity text ----

TEST_F(HubTest, IdentityTextIsBase64OfTheUtf8Fields) {
    auto& info = world.engine().Service<eng::SystemInfoService>();
    // Identifier and name are fixed, so the expected texts do not depend on the machine. The name
    // is not ASCII, which makes the step to UTF-8 count.
    info.SetDeviceUniqueIdentifier("abcdef0123");
    info.SetDeviceName("小米的手机");
    struct Case {
        const char* account;  // null: signed out
        bool ishandls;
        const char* sn;
        const char* expected;
    };
    const Case cases[] = {
        {"13800138000", true, "", "MTM4MDAxMzgwMDAsYWJjZGVmMDEyMw=="},
        {"13800138000", false, "ABScreen", "MTM4MDAxMzgwMDAsQUJTY3JlZW4sYWJjZGVmMDEyMyzlsI/nsbPnmoTmiYvmnLo="},
        {nullptr, true, "", "LGFiY2RlZjAxMjM="},
        {nullptr, false, "MRGreenmr", "LE1SR3JlZW5tcixhYmNkZWYwMTIzLOWwj+exs+eahOaJi+acug=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Signing out is the absence of the key. It has to be deleted for the null cases, because
        // the account stored by the case before is still there.
        if (c.account)
            eng::Prefs::SetString("phoneNumber", c.account);
        else
            eng::Prefs::DeleteKey("phoneNumber");
        EXPECT_EQ(h.hub->pnname(c.ishandls, c.sn), c.expected);
    }
}

// ---- Screen menu ----

TEST_F(HubTest, OpenMenuClearsTheBadgeAndMakesANewMenuEachCall) {
    h.hub->enableButs = std::vector<bool>(10, false);
    // The one flag that is on, so its way from the hub to the menu can be told from the entry that
    // is shown regardless.
    h.hub->enableButs[9] = true;
    ASSERT_TRUE(h.badge->IsAlive());
    h.root->SendMessage("OnOpenMenu", 2);
    EXPECT_FALSE(h.badge->IsAlive());
    // The stored key is what keeps the badge away from hubs created later.
    EXPECT_EQ(eng::Prefs::GetInt("Menu_RedDot_04", 0), 1);
    EXPECT_EQ(EventPanelBase::currScreen, 2);
    // Opening a screen menu also closes the menu on the world canvas, once per call.
    EXPECT_EQ(h.canvasWorld->menuWorldCloseCount, 1);
    qm::Menu* first = h.hub->menuScrClone.live();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->parent(), h.root);
    EXPECT_EQ(first->cSceneScr.get(), h.hub);
    EXPECT_EQ(first->EventPanelG.get(), h.panel->gameObject());
    // The hub's flags reach the menu's optional buttons; entry 5 is always offered with touch control.
    ASSERT_EQ(first->enableButtonGs.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first->enableButtonGs[i]->activeSelf(), i == 9 || i == 5) << i;
    EXPECT_FALSE(first->isPsScene);

    h.hub->SceneName = "MR_PS";
    // The first menu is not closed by this: it stays alive, and the hub just remembers the newer
    // one.
    h.hub->OnOpenMenu(1);
    qm::Menu* second = h.hub->menuScrClone.live();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->IsAlive());
    // The scene name is read when the menu is opened, so changing it between two calls affects the
    // second menu alone.
    EXPECT_TRUE(second->isPsScene);
    EXPECT_EQ(EventPanelBase::currScreen, 1);
}

TEST_F(HubTest, BadgeGoesAtCreationWhenItsKeyExists) {
    eng::Prefs::SetInt("Menu_RedDot_04", 7);  // only the key's presence counts
    // A second hub in the same world, created after the key was stored; the fixture's hub was
    // created before.
    Hub again = BuildHub(world);
    EXPECT_FALSE(again.badge->IsAlive());
    EXPECT_TRUE(h.badge->IsAlive());  // the hub made before the key keeps its badge
    // Flags that were not set come out as eight times false, not as an empty list.
    EXPECT_EQ(again.hub->getEnableButs(), std::vector<bool>(8, false));
    EXPECT_EQ(again.hub->MenuWorldParentTs.size(), 3u);
    EXPECT_FALSE(again.hub->getObjs());
    EXPECT_EQ(again.hub->AdjustLensV, 1.f);
    EXPECT_EQ(again.hub->adjProportion, 1100.f);
}

// ---- Scene switch ----

const char* kTarget = "SceneHubTestTarget";

void RegisterTarget() {
    // The marker object is made by the scene's own builder, so finding it later shows that the
    // builder ran and not just that the scene name changed.
    if (!eng::Scenes::Find(kTarget)) eng::Scenes::Register(kTarget, 9101, [] { Object::Create("TargetMarker"); });
}

TEST_F(HubTest, LoadScenesTellsThePanelWaitsAndLoads) {
    RegisterTarget();
    // A running total, so the test compares with the value before the switch.
    int unloads = eng::Resources::unloadUnusedAssetsCount();
    h.root->SendMessage("OnLoadScenes", std::string(kTarget));
    EXPECT_EQ(h.panel->calls, std::vector<std::string>{"OnLoadScenes"});
    // The wait lies between 6 / 64 = 0.094 s and 7 / 64 = 0.109 s. Until it is over, the old scene
    // stays and no assets are released.
    world.Step(6);  // 0.094 s
    EXPECT_NE(world.engine().sceneName(), kTarget);
    EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), unloads);
    world.Step(1);  // 0.109 s: released, then loaded at the end of that frame
    EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), unloads + 1);
    EXPECT_EQ(world.engine().sceneName(), kTarget);
    EXPECT_NE(Object::Find("TargetMarker"), nullptr);
}

TEST_F(HubTest, LoadScenesInAMixedRealitySceneTellsOnlyTheCamera) {
    RegisterTarget();
    auto* cam = Object::Create("MRCamera")->AddComponent<qm::MiniCamCustom>();
    // Having this camera makes the hub tell it, and not the panel, about the switch.
    h.hub->mcc = cam;
    h.hub->OnLoadScenes(kTarget);
    EXPECT_EQ(cam->loadScenesCount, 1);
    EXPECT_TRUE(h.panel->calls.empty());
    // The wait is longer here: nothing has happened after 12 / 64 = 0.1875 s, and the scene is
    // loaded after 13 / 64 = 0.203 s.
    world.Step(12);  // 0.1875 s
    EXPECT_NE(world.engine().sceneName(), kTarget);
    world.Step(1);
    EXPECT_EQ(world.engine().sceneName(), kTarget);
}

}  // namespace
