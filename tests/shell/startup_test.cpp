// Start-up: the start scene's timeline and back key, the control-method panel, the per-scene start-up
// with the app configuration, the open-menu switches, the string table's coverage and the developer
// components.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/ComBoScript.h"
#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/LocalizationChange.h"
#include "shell/NoButtonOpenMenuPanel.h"
#include "shell/OperateSetting.h"
#include "shell/PlatformTypeSet.h"
#include "shell/PromptMsgButton.h"
#include "shell/SetLanAR.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using eng::Prefs;
using qm::InitSet;
using qm::StartScene;
using PT = qm::PlatformTypeSet::PlatformType;

// The phone's language as both the localisation facility and the app see it; "" = unknown.
void SetPhoneLanguage(eng::Engine& e, const std::string& code) {
    // Both views must be set together: the localisation facility takes the code itself, while the
    // app service takes the enum worked out below.
    eng::LocalizationSettings::SetSystemLanguage(code);
    // The prefix test treats "zh-CN" and "zh-Hans" alike as simplified Chinese. Any other
    // non-empty code, not just "en", becomes English, and "" becomes Unknown.
    eng::SystemLanguage l = code.empty()            ? eng::SystemLanguage::Unknown
                            : code.rfind("zh", 0) == 0 ? eng::SystemLanguage::ChineseSimplified
                                                       : eng::SystemLanguage::English;
    e.Service<eng::AppService>().SetSystemLanguage(l);
}

// The real scenes may not be there yet; the tests only need their names to load.
void EnsureScene(const std::string& name, eng::SceneBuilder build = [] {}) {
    // A name that is already registered keeps its own builder, and the one passed in is dropped,
    // so repeated calls are harmless.
    if (eng::Scenes::Find(name)) return;
    // The search for a free build index starts at 990 and moves up, so a second made-up scene gets
    // the next unused number rather than a clash.
    int i = 990;
    while (eng::Scenes::Find(i)) ++i;
    eng::Scenes::Register(name, i, std::move(build));
}

// Returns a placeholder holding the path instead of failing, so a mismatch in the caller's
// EXPECT_EQ shows which child was looked for. A null root is accepted.
std::string TextOf(Object* root, const std::string& path) {
    eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
    eng::Text* text = t ? t->gameObject()->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "<no text at " + path + ">";
}

// Unlike TextOf, this needs a non-null root. It gives null when either the path or the Button
// component is missing, so callers must check or be sure of the prefab.
eng::Button* ButtonAt(Object* root, const std::string& path) {
    eng::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
}

// For a handle whose object may be gone by the time it is read. A dead handle gives "<no text>",
// which differs from the "" of a text that was blanked.
std::string OwnText(const eng::Ref<Object>& o) {
    eng::Text* text = o ? o->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "<no text>";
}

// Counts direct children only, and skips destroyed ones. It is needed where several clones share a
// name, since a lookup by path yields just one of them.
int LivingChildren(Object* parent, const std::string& name) {
    int n = 0;
    for (int i = 0; i < parent->childCount(); ++i)
        if (Object* c = parent->child(i); c && c->IsAlive() && c->name() == name) ++n;
    return n;
}

// An object that can still be found but is already destroyed counts as absent, so tests can
// compare the result with nullptr. The parent must not be null.
Object* ChildNamed(Object* parent, const std::string& name) {
    eng::Transform* t = parent->transform()->Find(name);
    return t && t->gameObject()->IsAlive() ? t->gameObject() : nullptr;
}

// The message text of a prompt dialog.
std::string PromptText(Object* prompt) {
    // There are two ways to get the placeholder: the object is null or has no PromptMsgButton, or
    // its showMsgText is not set.
    auto* p = prompt ? prompt->GetComponent<qm::PromptMsgButton>() : nullptr;
    return p && p->showMsgText ? p->showMsgText->text : "<no prompt>";
}

// ---- The start scene ----

struct StartObjects {
    Object* root = nullptr;
    StartScene* start = nullptr;
};

// Puts the channel component and the start component on one root. With enabled = false the start
// routine does not run, so a test can call LoadScene itself or use the root merely as the panel's
// parent.
StartObjects BuildStart(qmtest::TestWorld& w, PT channel = PT::web, bool enabled = true) {
    StartObjects s;
    w.Build([&] {
        s.root = Object::CreateUI("StartScene");
        auto* pts = s.root->AddComponent<qm::PlatformTypeSet>();
        // The channel is set and linked inside the build callback, so the start routine finds it
        // in place when it copies the channel to PlatformMark.
        pts->SetPF = channel;
        s.start = s.root->AddComponent<StartScene>();
        s.start->platformTypeSet = pts;
        s.start->SetEnabled(enabled);
    });
    return s;
}

// SceneGeneral has to be registered because LoadScene goes there once a control method is stored.
class StartSceneTest : public qmtest::WorldTest {
protected:
    void SetUp() override { EnsureScene("SceneGeneral"); }
    eng::ScreenService& screen() { return world.engine().Service<eng::ScreenService>(); }
    eng::AppService& app() { return world.engine().Service<eng::AppService>(); }
};

// Walks the routine stage by stage: 0.1 s wait, localisation ready, then sleep timeout, language
// flag and channel mark, 0.04 s later the frame rate, and 0.1 s after that the panel or the scene
// load. Each check sits just before or just after one of these points.
TEST_F(StartSceneTest, StartWaitsForTheFirstWaitsAndForLocalisation) {
    eng::LocalizationSettings::SetInitializationDelayFrames(-1);  // held back until released
    BuildStart(world, PT::huawei);
    world.Run(0.09);
    EXPECT_EQ(screen().sleepTimeout(), eng::SleepTimeout::SystemSetting) << "before 0.1 s";
    world.Run(2.0);
    EXPECT_EQ(screen().sleepTimeout(), eng::SleepTimeout::SystemSetting) << "localisation is not ready";
    // The channel built here is huawei, so "web" shows that the mark is not copied until
    // localisation is ready.
    EXPECT_EQ(InitSet::PlatformMark, "web");

    // Replacing -1 with a delay of one frame lets the initialisation finish, and two steps are
    // enough for the routine to go on.
    eng::LocalizationSettings::SetInitializationDelayFrames(1);
    world.Step(2);
    EXPECT_EQ(screen().sleepTimeout(), eng::SleepTimeout::NeverSleep);
    EXPECT_TRUE(StartScene::isSelectLanCN);
    EXPECT_EQ(InitSet::PlatformMark, "huawei");
    EXPECT_EQ(screen().targetFrameRate(), -1) << "the frame rate comes 0.04 s later";
    world.Run(0.05);
    EXPECT_EQ(screen().targetFrameRate(), 100);
    EXPECT_EQ(Object::Find("OperateSetting(Clone)"), nullptr) << "the panel comes 0.1 s later";
    // 0.11 s just passes the 0.1 s wait. No control method is stored, so the routine ends with the
    // panel instead of a scene load.
    world.Run(0.11);
    EXPECT_NE(Object::Find("OperateSetting(Clone)"), nullptr);
}

// Runs the routine once per phone language, each time in a fresh world so that stored keys and
// locales do not carry over. The flag is true only for the locale zh-CN: a phone set to zh-Hans is
// Chinese too, yet gets false.
TEST(StartSceneRoutine, LanguageFlagChannelAndBrightness) {
    struct Case {
        std::string system;  // phone language; selects the locale of that code
        PT channel;
        std::optional<float> stored;  // "Screenbrightness"
        bool flag;
        float brightness;
    };
    const std::vector<Case> cases = {
        {"zh-CN", PT::web, std::nullopt, true, 0.5f},
        {"zh-Hans", PT::xiaomi, 0.8f, false, 0.8f},
        {"en", PT::baidu, 0.25f, false, 0.25f},
    };
    for (const Case& c : cases) {
        qmtest::TestWorld w;
        // A second Chinese locale is added before the language is set, so that "zh-Hans" has a
        // locale of its own code to resolve to.
        eng::LocalizationSettings::AddLocale({"Chinese (Simplified)", "zh-Hans"});
        SetPhoneLanguage(w.engine(), c.system);
        if (c.stored) Prefs::SetFloat("Screenbrightness", *c.stored);
        // Full brightness is neither the 0.5 default nor one of the stored values, so the check
        // below passes only if the routine sets it.
        w.engine().Service<eng::ScreenService>().SetBrightness(1.f);
        // Starts from the opposite value, so a routine that left the flag alone would fail.
        StartScene::isSelectLanCN = !c.flag;
        BuildStart(w, c.channel);
        // 0.5 s covers the waits of 0.1 s and 0.04 s that come before the last value checked, the
        // frame rate.
        w.Run(0.5);
        auto& screen = w.engine().Service<eng::ScreenService>();
        EXPECT_EQ(StartScene::isSelectLanCN, c.flag) << c.system;
        EXPECT_EQ(InitSet::PlatformMark, qm::PlatformTypeSet::PlatformTypeName(c.channel)) << c.system;
        EXPECT_FLOAT_EQ(screen.brightness(), c.brightness) << c.system;
        EXPECT_EQ(screen.targetFrameRate(), 100) << c.system;
        EXPECT_EQ(screen.sleepTimeout(), eng::SleepTimeout::NeverSleep) << c.system;
    }
}

// With no "operationmethod" key the routine opens the panel under the start scene's root and stays
// there until the user chooses.
TEST_F(StartSceneTest, FirstRunShowsTheControlPanelInChinese) {
    StartObjects s = BuildStart(world);
    world.Run(0.5);
    Object* panel = ChildNamed(s.root, "OperateSetting(Clone)");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel, "Gaze/Text"), "触屏和凝视操控");
    EXPECT_EQ(TextOf(panel, "Done/Text"), "完成");
    EXPECT_EQ(world.engine().sceneName(), "") << "no scene load on the first run";
}

TEST_F(StartSceneTest, FirstRunWithoutChineseBlanksThePanelThenFillsItFromTheTable) {
    SetPhoneLanguage(world.engine(), "en");
    // The start component is kept off because its routine would set isSelectLanCN from the locale
    // and call LoadScene in its own time. Here both are done by hand.
    StartObjects s = BuildStart(world, PT::web, /*enabled=*/false);
    StartScene::isSelectLanCN = false;
    s.start->LoadScene();
    Object* panel = ChildNamed(s.root, "OperateSetting(Clone)");
    ASSERT_NE(panel, nullptr);
    // This must be checked before any step: the texts are blank only until the table's strings
    // arrive. Passing true includes texts on inactive objects, such as marks that are off.
    for (eng::Text* t : panel->GetComponentsInChildren<eng::Text>(true)) EXPECT_EQ(t->text, "") << t->name();
    // The strings are filled in later rather than within LoadScene, so a few frames have to pass.
    world.Step(3);
    EXPECT_EQ(TextOf(panel, "Gaze/Text"), "Touch and gaze");
    EXPECT_EQ(TextOf(panel, "Controller/Text"), "Headset controller buttons");
    EXPECT_EQ(TextOf(panel, "Title"), "Choose a control method");
}

// A stored method means the choice was made on an earlier run: 2 turns isVRBoxBut on and 1 turns
// it off, and bottomCursor follows its own key. The flags are set at once, but the scene load
// waits for a timer.
TEST(StartSceneLoad, LaterRunSetsTheControlFlagsAndLoadsSceneGeneralAfter50ms) {
    struct Case {
        int method;
        bool bottom;
    };
    for (Case c : {Case{2, true}, Case{1, false}}) {
        qmtest::TestWorld w;
        EnsureScene("SceneGeneral");
        Prefs::SetInt("operationmethod", c.method);
        if (c.bottom) Prefs::SetInt("bottomcursor", 1);
        // Both flags start as the opposite of what is expected, so each case proves that LoadScene
        // wrote them.
        InitSet::isVRBoxBut = c.method != 2;
        InitSet::bottomCursor = !c.bottom;
        StartObjects s = BuildStart(w, PT::web, /*enabled=*/false);
        // Sent by name, as the panel's Done button does, so this also checks that the handler is
        // reachable as a message.
        s.root->SendMessage("LoadScene");
        EXPECT_EQ(InitSet::isVRBoxBut, c.method == 2);
        EXPECT_EQ(InitSet::bottomCursor, c.bottom);
        EXPECT_EQ(ChildNamed(s.root, "OperateSetting(Clone)"), nullptr);
        // One step is 1/64 s, so the 0.05 s timer falls between the third step (0.047 s) and the
        // fourth (0.0625 s).
        w.Step(3);  // 0.047 s
        EXPECT_NE(w.engine().sceneName(), "SceneGeneral");
        w.Step(1);  // 0.0625 s: the timer fired, the load happens at the frame's end
        EXPECT_EQ(w.engine().sceneName(), "SceneGeneral");
    }
}

TEST_F(StartSceneTest, LaterRunGoesStraightOnFromTheStartRoutine) {
    Prefs::SetInt("operationmethod", 1);
    BuildStart(world);
    // The waits add up to about 0.29 s: 0.1, 0.04 and 0.1 s in the routine, then 0.05 s before the
    // load.
    world.Run(0.5);
    EXPECT_EQ(world.engine().sceneName(), "SceneGeneral");
    EXPECT_FALSE(InitSet::isVRBoxBut);
    EXPECT_FALSE(InitSet::bottomCursor);
}

// The window is measured from one key release to the next. A press inside it quits, while a press
// after it counts as a first press again and shows another toast.
TEST_F(StartSceneTest, BackKeyTwiceWithinTwoSecondsQuits) {
    StartObjects s = BuildStart(world);
    auto& input = world.engine().Service<eng::InputService>();
    auto press = [&] {
        input.TapKey(eng::KeyCode::Escape);
        world.Step(2);  // released in the second frame
    };
    press();
    Object* toast = ChildNamed(s.root, "PromptBlackBox(Clone)");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(TextOf(toast, "Text"), "再按一次返回键退出") << "the same text in every language";
    // Two different counters: this one belongs to the start scene and goes up with the first
    // press, while app().quitCount() counts real requests to quit.
    EXPECT_EQ(s.start->quitCount, 1);

    // The press below adds two frames of its own, so the releases are 135 frames apart: 135 / 64 =
    // 2.11 s, just outside the two seconds.
    world.Step(135 - 2);  // 2.11 s after the first release
    press();
    EXPECT_EQ(app().quitCount(), 0) << "the window had closed";
    // The first toast is still there because a toast stays for three seconds, longer than the quit
    // window.
    EXPECT_EQ(LivingChildren(s.root, "PromptBlackBox(Clone)"), 2) << "a second toast";

    // 121 / 64 = 1.89 s from release to release, just inside the window opened by the second
    // press.
    world.Step(121 - 2);  // 1.89 s after the second release
    press();
    EXPECT_EQ(app().quitCount(), 1);
    EXPECT_TRUE(world.log().Contains("已退出软件"));
}

TEST_F(StartSceneTest, BackKeyToastGoesAfterThreeSeconds) {
    StartObjects s = BuildStart(world);
    world.engine().Service<eng::InputService>().TapKey(eng::KeyCode::Escape);
    world.Step(2);
    // Held as a handle, which turns false once the object is destroyed; a raw pointer could not
    // show that.
    eng::Ref<Object> toast = ChildNamed(s.root, "PromptBlackBox(Clone)");
    ASSERT_TRUE(toast);
    // With the two frames above this is about 2.93 s after the key press, and the next run takes
    // it to about 3.13 s, so the two checks lie on either side of three seconds.
    world.Run(2.9);
    EXPECT_TRUE(toast);
    world.Run(0.2);
    EXPECT_FALSE(toast);
}

// ---- The control-method panel ----

class OperateSettingTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        EnsureScene("SceneGeneral");
        // The start routine does not run in these tests, so the flag is set by hand. The prompts
        // below are compared in Chinese.
        StartScene::isSelectLanCN = true;
    }
    // In the start scene: under a start component that does not run its own start.
    qm::OperateSetting* OpenInStartScene() {
        start_ = BuildStart(world, PT::web, /*enabled=*/false);
        return Open(start_.root);
    }
    // Loads the prefab under the given parent. The step is needed because the panel reads the
    // stored choice in its start, so the marks mean nothing before it.
    qm::OperateSetting* Open(Object* parent) {
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/OperateSetting"), parent->transform());
        world.Step();  // its start
        return o ? o->GetComponent<qm::OperateSetting>() : nullptr;
    }
    void Press(qm::OperateSetting* p, const std::string& button) {
        eng::Button* b = ButtonAt(p->gameObject(), button);
        // A fatal assertion leaves only this helper, not the test that called it; the test goes on
        // with the button unpressed.
        ASSERT_NE(b, nullptr) << button;
        b->Press();
    }
    StartObjects start_;
};

// Marks 0, 1 and 2 stand for gaze, controller and bottom cursor. With no stored method neither
// mode is marked, while the cursor mark depends on its own key alone.
TEST_F(OperateSettingTest, MarksStartFromTheStoredChoice) {
    struct Case {
        std::optional<int> method;
        bool bottom;
        bool gaze, controller;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false, false, false}, {1, true, true, false}, {2, false, false, true}};
    Object* host = Object::CreateUI("Host");
    for (const Case& c : cases) {
        // The cases share one world, so a key left by the case before must be deleted, not just
        // left unset.
        if (c.method) Prefs::SetInt("operationmethod", *c.method);
        else Prefs::DeleteKey("operationmethod");
        if (c.bottom) Prefs::SetInt("bottomcursor", 1);
        else Prefs::DeleteKey("bottomcursor");
        qm::OperateSetting* p = Open(host);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->cmgs[0]->activeSelf(), c.gaze);
        EXPECT_EQ(p->cmgs[1]->activeSelf(), c.controller);
        EXPECT_EQ(p->cmgs[2]->activeSelf(), c.bottom);
    }
}

TEST_F(OperateSettingTest, DoneWithoutAModePromptsAndSavesNothing) {
    Prefs::SetInt("bottomcursor", 1);
    qm::OperateSetting* p = OpenInStartScene();
    ASSERT_NE(p, nullptr);
    // Pressing toggles the mark only; the key is written or deleted by Done. As Done refuses
    // without a mode, the old key must still be there afterwards.
    Press(p, "BottomCursor");  // mark off, but nothing may be saved
    Press(p, "Done");
    Object* prompt = ChildNamed(p->gameObject(), "PromptMsgButton(Clone)");
    EXPECT_EQ(PromptText(prompt), "请选择一种操控方式！");
    EXPECT_FALSE(Prefs::HasKey("operationmethod"));
    EXPECT_TRUE(Prefs::HasKey("bottomcursor"));
    // Four times the 0.05 s load delay, so a load started by mistake would have happened by now.
    world.Run(0.2);
    EXPECT_NE(world.engine().sceneName(), "SceneGeneral");
}

// Done stores 1 for gaze or 2 for the controller and updates the flags at once. A cursor that is
// on is stored as 1, and one that is off is stored by deleting the key.
TEST(OperateSettingDone, SavesTheModeAndTheBottomCursor) {
    struct Case {
        const char* option;  // button pressed
        bool cursorOn;
        int method;
        bool vrBox;
    };
    const std::vector<Case> cases = {
        {"Gaze", false, 1, false}, {"Controller", true, 2, true}, {"Gaze", true, 1, false}};
    for (const Case& c : cases) {
        qmtest::TestWorld w;
        EnsureScene("SceneGeneral");
        StartScene::isSelectLanCN = true;
        // The flags, and the key below, start as the opposite of the wanted result, so each case
        // proves that Done changed them.
        InitSet::isVRBoxBut = !c.vrBox;
        InitSet::bottomCursor = !c.cursorOn;
        if (!c.cursorOn) Prefs::SetInt("bottomcursor", 1);  // to be deleted
        StartObjects s = BuildStart(w, PT::web, /*enabled=*/false);
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/OperateSetting"), s.root->transform());
        w.Step();
        auto* p = o->GetComponent<qm::OperateSetting>();
        // In the "Controller" case the same option is pressed twice and must stay chosen, so the
        // mode buttons select rather than toggle.
        ButtonAt(o, "Controller")->Press();  // the other option first: the last choice wins
        ButtonAt(o, c.option)->Press();
        // Exactly one of the two modes is marked, whichever order they were pressed in.
        EXPECT_NE(p->cmgs[0]->activeSelf(), p->cmgs[1]->activeSelf());
        // The cursor button is a toggle, so it is pressed only if the mark differs from the wanted
        // state. In the first case the stored key has it on, and one press turns it off.
        if (c.cursorOn != p->cmgs[2]->activeSelf()) ButtonAt(o, "BottomCursor")->Press();
        ButtonAt(o, "Done")->Press();

        EXPECT_EQ(Prefs::GetInt("operationmethod"), c.method) << c.option;
        EXPECT_EQ(InitSet::isVRBoxBut, c.vrBox) << c.option;
        EXPECT_EQ(InitSet::bottomCursor, c.cursorOn);
        EXPECT_EQ(Prefs::HasKey("bottomcursor"), c.cursorOn);
        if (c.cursorOn) {
            EXPECT_EQ(Prefs::GetInt("bottomcursor"), 1);
        }
        // In the start scene Done sends "LoadScene": SceneGeneral follows 0.05 s later.
        w.Step(3);
        EXPECT_NE(w.engine().sceneName(), "SceneGeneral");
        w.Step(1);
        EXPECT_EQ(w.engine().sceneName(), "SceneGeneral") << c.option;
    }
}

// The user has to finish the first-run choice with Done, so the panel is still alive a frame after
// Close.
TEST_F(OperateSettingTest, CloseDoesNothingInTheStartScene) {
    qm::OperateSetting* p = OpenInStartScene();
    eng::Ref<Object> panel = p->gameObject();
    Press(p, "Close");
    world.Step();
    EXPECT_TRUE(panel);
}

// Opens the same panel over a settings screen, with a CanvasScene whose tmpObjs is the stack of
// open screens. Here Done and Close must take the panel off that stack, and Done must not load a
// scene.
class OperateSettingFromSettingsTest : public OperateSettingTest {
protected:
    // A probe for the settings screen below the panel on the stack.
    class SettingsProbe : public eng::Component {
        QM_COMPONENT(SettingsProbe, eng::Component)
    public:
        // Binding the method by name lets the hub reach it as a message; the count then shows that
        // the back key arrived at this screen.
        static void Bind(eng::ClassBinder<SettingsProbe>& b) { b.Method("OnClose", &SettingsProbe::OnClose); }
        void OnClose() { ++closes; }
        int closes = 0;
    };

    void SetUp() override {
        OperateSettingTest::SetUp();
        world.Build([&] {
            Object* root = Object::CreateUI("CanvasScene");
            hub = root->AddComponent<qm::CanvasScene>();
            settings = Object::CreateUI("Settings(Clone)", root);
            probe = settings->AddComponent<SettingsProbe>();
        });
        // Settings goes on the stack first. The panel adds itself when it starts inside Open, so
        // the order is settings below and panel on top.
        hub->ObjsManage(true, settings);
        panel = Open(settings);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the panel
        // without checking it again.
        ASSERT_NE(panel, nullptr);
    }
    qm::CanvasScene* hub = nullptr;
    Object* settings = nullptr;
    SettingsProbe* probe = nullptr;
    qm::OperateSetting* panel = nullptr;
};

TEST_F(OperateSettingFromSettingsTest, DoneLeavesTheStackThenPromptsAndTheNextBackGoesToSettings) {
    eng::Ref<Object> g = panel->gameObject();
    ASSERT_EQ(hub->tmpObjs.size(), 2u);
    EXPECT_EQ(hub->tmpObjs.back(), g);
    Press(panel, "Controller");
    Press(panel, "Done");
    // The panel is gone as soon as Done returns, with no step in between, so the handle g is used
    // from here on and not the panel pointer.
    EXPECT_FALSE(g);
    ASSERT_EQ(hub->tmpObjs.size(), 1u);
    EXPECT_EQ(hub->tmpObjs[0], eng::Ref<Object>(settings));
    EXPECT_EQ(PromptText(hub->ShowingMsgClone.live()), "设置成功，重新加载后生效！");
    EXPECT_EQ(Prefs::GetInt("operationmethod"), 2);
    EXPECT_TRUE(InitSet::isVRBoxBut);
    // This log text reports an obj that does not exist; its absence shows that the panel was not
    // taken off the stack a second time.
    EXPECT_FALSE(world.log().Contains("不存在的obj"));

    // The prompt has to be closed first, so that the next back action is meant for the settings
    // screen.
    hub->ShowingMsgClone->GetComponent<qm::PromptMsgButton>()->OnClose();
    world.Step();
    hub->OnQuit();
    EXPECT_EQ(probe->closes, 1);
    world.Run(0.2);
    EXPECT_NE(world.engine().sceneName(), "SceneGeneral") << "no scene load from the settings screen";
}

// Two closes must remove one entry: the stack goes from 2 to 1, and settings stays on it.
TEST_F(OperateSettingFromSettingsTest, CloseLeavesTheStackOnce) {
    eng::Ref<Object> g = panel->gameObject();
    panel->OnClose();
    panel->OnClose();
    EXPECT_FALSE(g);
    EXPECT_EQ(hub->tmpObjs.size(), 1u);
    EXPECT_FALSE(world.log().Contains("不存在的obj"));
}

// ---- Per-scene start-up ----

// The objects of the test content scene, kept as handles so destroyed and hidden ones can be told apart.
struct Content {
    eng::Ref<Object> root, startPanel, vrBox, vrBoxShow, cursor, cursorShow, startText;
    std::vector<eng::Ref<Object>> openers;
    eng::Ref<InitSet> init;
};
// A scene builder takes no arguments and returns nothing, so it hands its objects to the tests
// through this global. Each load of the content scene fills it anew.
Content g_content;

void BuildContentScene() {
    Content& c = g_content;
    // Clearing first matters for openers, which is appended to: without it a second load would
    // leave six handles, three of them from the old scene.
    c = {};
    Object* root = Object::CreateUI("CanvasScene");
    root->AddComponent<qm::ComBoScript>();
    auto* init = root->AddComponent<InitSet>();
    init->ReadAppConfig();
    auto make = [root](const char* name, bool active) {
        Object* o = Object::CreateUI(name, root);
        o->SetActive(active);
        return o;
    };
    c.root = root;
    c.init = init;
    // Each chained assignment gives the same object to the component's field and to the test's
    // handle. These objects start active, so a removal can be told from merely being hidden.
    init->StartPanelG = c.startPanel = make("StartPanel", true);
    init->VRBoxButtonG = c.vrBox = make("VRBoxButton", true);
    init->VRBoxButtonShowG = c.vrBoxShow = make("VRBoxButtonShow", true);
    init->bottomcursorG = c.cursor = make("bottomcursor", true);
    init->bottomcursorShowG = c.cursorShow = make("bottomcursorShow", true);
    for (int i = 0; i < 3; ++i) {
        // The openers, like the start text below, start inactive, so finding one active later
        // proves that InitSet switched it on.
        Object* o = make(("OpenMenu" + std::to_string(i)).c_str(), false);
        c.openers.emplace_back(o);
        init->OpenMenuGs[i] = o;
    }
    Object* text = make("StartText", false);
    text->AddComponent<eng::Text>()->text = "双击屏幕选择媒体";
    c.startText = text;
    init->StartTextT = text->transform();
}

const char* kContentScene = "StartupTest.Content";

// The two configurations differ in all eight values, so a test can tell which one was copied.
const char* kConfigA = R"({"url": "http://127.0.0.1:1/a/", "urlb": "http://127.0.0.1:2/b/", "urlqorv": "http://127.0.0.1:3/q/",
  "urlus": "http://127.0.0.1:4/u/", "accId": "ID-A", "accSecret": "SECRET-A", "wad": "WAD-A", "wst": "WST-A"})";
const char* kConfigB = R"({"url": "http://127.0.0.1:5/a/", "urlb": "http://127.0.0.1:6/b/", "urlqorv": "http://127.0.0.1:7/q/",
  "urlus": "http://127.0.0.1:8/u/", "accId": "ID-B", "accSecret": "SECRET-B", "wad": "WAD-B", "wst": "WST-B"})";

// The order matters: tests compare the whole list and also read index 0 (url) and index 7 (wst).
std::vector<std::string> Configuration() {
    return {InitSet::url, InitSet::urlb, InitSet::urlqorv, InitSet::urlus,
            InitSet::accId, InitSet::accSecret, InitSet::wad, InitSet::wst};
}

class InitSetTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        EnsureScene(kContentScene, &BuildContentScene);
        EnsureScene("StartScene");
        StartScene::isSelectLanCN = true;
    }
    void LoadContent() {
        ASSERT_TRUE(world.engine().LoadSceneNow(kContentScene));
        // 0.3 s is well past the start-up waits, so the start panel is gone and InitSet has
        // removed itself when this returns.
        world.Run(0.3);
    }
};

// isInit guards the work: while it is true, a content scene copies the configuration, starts the
// update check and clears it. Later scenes then do neither until something sets it again. LoadText
// must come before the load that is to use it.
TEST_F(InitSetTest, ConfigurationAndUpdateCheckOncePerProcessAndAgainAfterSignOut) {
    eng::AppConfig::LoadText(kConfigA);
    LoadContent();
    const std::vector<std::string> a = {"http://127.0.0.1:1/a/", "http://127.0.0.1:2/b/", "http://127.0.0.1:3/q/",
                                        "http://127.0.0.1:4/u/", "ID-A", "SECRET-A", "WAD-A", "WST-A"};
    EXPECT_EQ(Configuration(), a);
    EXPECT_FALSE(InitSet::isInit);
    EXPECT_EQ(qm::ComBoScript::handleUpdateStarts, 1);

    eng::AppConfig::LoadText(kConfigB);
    LoadContent();
    EXPECT_EQ(Configuration(), a) << "a second content scene copies nothing";
    EXPECT_EQ(qm::ComBoScript::handleUpdateStarts, 1);

    InitSet::isInit = true;  // as sign-out leaves it
    LoadContent();
    EXPECT_EQ(Configuration()[0], "http://127.0.0.1:5/a/");
    EXPECT_EQ(Configuration()[7], "WST-B");
    EXPECT_FALSE(InitSet::isInit);
    EXPECT_EQ(qm::ComBoScript::handleUpdateStarts, 2);
}

TEST_F(InitSetTest, UpdateCheckStartsAfterTheFirstWaits) {
    ASSERT_TRUE(world.engine().LoadSceneNow(kContentScene));
    world.Step(4);  // 0.0625 s: past 0.02 s and the end of frame, not past the further 0.05 s
    // The flag is already clear while no check has started, so the configuration is copied before
    // the second wait and the update check begins after it.
    EXPECT_FALSE(InitSet::isInit);
    EXPECT_EQ(qm::ComBoScript::handleUpdateStarts, 0);
    world.Run(0.1);
    EXPECT_EQ(qm::ComBoScript::handleUpdateStarts, 1);
}

// Openers stay only with gaze control and no "_dis" key; the controller buttons stay only with
// controller control. The bottom cursor objects depend on bottomCursor alone. Whatever is not kept
// is destroyed, not hidden.
TEST_F(InitSetTest, MenuOpenersAndCursorsFollowTheControlMethod) {
    struct Case {
        bool vrBox, hideOpeners, bottom;
    };
    const std::vector<Case> cases = {
        {false, false, true}, {false, true, false}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        // The flags and the key are read while the scene starts, so they must be set before
        // LoadContent.
        InitSet::isVRBoxBut = c.vrBox;
        InitSet::bottomCursor = c.bottom;
        if (c.hideOpeners) Prefs::SetInt("noButShowMenuOpenMenu_dis", 1);
        else Prefs::DeleteKey("noButShowMenuOpenMenu_dis");
        LoadContent();
        const Content& g = g_content;
        std::string what = std::string(c.vrBox ? "controller" : "gaze") + (c.hideOpeners ? ", openers off" : "");
        for (const auto& o : g.openers) {
            // For example {false, true, false} is gaze with the key stored: kept is false and the
            // three openers must be gone. In the two controller cases they go whatever the key
            // says.
            bool kept = !c.vrBox && !c.hideOpeners;
            ASSERT_EQ(static_cast<bool>(o), kept) << what;
            if (kept) {
                EXPECT_TRUE(o->activeSelf()) << what;
            }
        }
        EXPECT_EQ(static_cast<bool>(g.vrBox), c.vrBox) << what;
        EXPECT_EQ(static_cast<bool>(g.vrBoxShow), c.vrBox) << what;
        EXPECT_EQ(static_cast<bool>(g.cursor), c.bottom) << what;
        EXPECT_EQ(static_cast<bool>(g.cursorShow), c.bottom) << what;
    }
}

TEST_F(InitSetTest, HeadShakeFollowsItsKey) {
    for (bool off : {true, false}) {
        if (off) Prefs::SetInt("shakeHeadOpenMenu_dis", 1);
        else Prefs::DeleteKey("shakeHeadOpenMenu_dis");
        // Set to the opposite of the expected result. The key means "disabled", so a stored key
        // must turn the flag from true to false.
        InitSet::isShakeMenu = off;
        LoadContent();
        EXPECT_EQ(InitSet::isShakeMenu, !off);
    }
}

TEST_F(InitSetTest, EndRemovesTheStartPanelShowsTheStartTextAndRemovesItself) {
    LoadContent();
    const Content& g = g_content;
    EXPECT_FALSE(g.startPanel);
    ASSERT_TRUE(g.startText);
    EXPECT_TRUE(g.startText->activeSelf());
    EXPECT_EQ(OwnText(g.startText), "双击屏幕选择媒体");
    EXPECT_FALSE(g.init);
    // Only the component goes; its object stays alive, because the rest of the scene hangs under
    // it.
    EXPECT_EQ(g.root->GetComponent<InitSet>(), nullptr);
}

TEST_F(InitSetTest, StartTextIsBlankedWithoutChinese) {
    StartScene::isSelectLanCN = false;
    LoadContent();
    EXPECT_EQ(OwnText(g_content.startText), "");
}

TEST_F(InitSetTest, LoadStartSceneLoadsTheStartScene) {
    LoadContent();
    // The scene's own InitSet is gone after start-up, so a new one is put on another object and
    // its handler is called by name. The load takes effect in the step that follows.
    Object::Create("Button")->AddComponent<InitSet>()->CallHandler("LoadStartScene");
    world.Step();
    EXPECT_EQ(world.engine().sceneName(), "StartScene");
}

// The hint needs both conditions at once: the phone's language is unknown and the selected locale
// is English. Showing it stores "_fingerAniG", which stops it from then on.
TEST(InitSetFingerHint, OnlyWithUnknownLanguageAndEnglishAndOncePerInstallation) {
    struct Case {
        std::string system;  // "" = unknown
        std::string select;  // locale to select, or "" to keep the resolved one
        bool shown;
    };
    const std::vector<Case> cases = {
        {"", "", true},        // unknown: falls back to the first locale, English
        {"en", "", false},     // English, but the phone names its language
        {"", "zh-CN", false},  // unknown, but Chinese selected
    };
    for (const Case& c : cases) {
        qmtest::TestWorld w;
        EnsureScene(kContentScene, &BuildContentScene);
        SetPhoneLanguage(w.engine(), c.system);
        // Done after the phone language is set, so it overrides the locale that was resolved. In
        // the third case the language stays unknown while Chinese is selected.
        if (!c.select.empty())
            eng::LocalizationSettings::SetSelectedLocale(eng::LocalizationSettings::FindLocale(c.select));
        ASSERT_TRUE(w.engine().LoadSceneNow(kContentScene));
        w.Run(0.3);
        Object* hint = ChildNamed(g_content.startText.get(), "zFingerAni(Clone)");
        EXPECT_EQ(hint != nullptr, c.shown) << "system \"" << c.system << "\" " << c.select;
        EXPECT_EQ(Prefs::HasKey("_fingerAniG"), c.shown);
        if (!c.shown) continue;
        EXPECT_TRUE(hint->GetComponent<eng::Animator>()->IsInState("FingerTap"));
        // The second load is in the same world, so the key from the first is still stored and the
        // hint must not return.
        ASSERT_TRUE(w.engine().LoadSceneNow(kContentScene));
        w.Run(0.3);
        EXPECT_EQ(ChildNamed(g_content.startText.get(), "zFingerAni(Clone)"), nullptr) << "once per installation";
    }
}

// ---- The open-menu switches ----

class NoButtonOpenMenuPanelTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        StartScene::isSelectLanCN = true;
        // The switches show their prompts through a CanvasScene, so one must exist before the
        // panel is opened.
        world.Build([&] { hub = Object::CreateUI("CanvasScene")->AddComponent<qm::CanvasScene>(); });
    }
    qm::NoButtonOpenMenuPanel* Open() {
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/NoButtonOpenMenuPanel"), hub->transform());
        world.Step();
        return o ? o->GetComponent<qm::NoButtonOpenMenuPanel>() : nullptr;
    }
    // Takes the latest prompt's text and closes it.
    std::string TakePrompt() {
        std::string text = PromptText(hub->ShowingMsgClone.live());
        if (hub->ShowingMsgClone) eng::Destroy(hub->ShowingMsgClone.get());
        world.Step();
        return text;
    }
    qm::CanvasScene* hub = nullptr;
};

// The keys mean "disabled", so the marks are their inverse: the stored key turns off mark 0 (head
// shake), and mark 1 (openers) is on because its key is missing.
TEST_F(NoButtonOpenMenuPanelTest, MarksStartFromTheKeys) {
    Prefs::SetInt("shakeHeadOpenMenu_dis", 1);
    qm::NoButtonOpenMenuPanel* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->markGs[0]->activeSelf());
    EXPECT_TRUE(p->markGs[1]->activeSelf());
}

// Both switches start on, so each pair of steps turns one off, which stores 1, and on again, which
// deletes the key. The head shake changes isShakeMenu at once and just reports success; the
// openers are built with the scene, so their prompt asks for a reload.
TEST_F(NoButtonOpenMenuPanelTest, SwitchesSaveTheirKeysAndPrompt) {
    qm::NoButtonOpenMenuPanel* p = Open();
    ASSERT_NE(p, nullptr);
    Object* root = p->gameObject();
    struct Step {
        const char* button;
        int inx;
        bool markOn;
        const char* prompt;
    };
    const std::vector<Step> steps = {
        {"OpenMenuPoints", 1, false, "设置成功，重新加载后生效！"},
        {"OpenMenuPoints", 1, true, "设置成功，重新加载后生效！"},
        {"ShakeHead", 0, false, "设置成功！"},
        {"ShakeHead", 0, true, "设置成功！"},
    };
    for (const Step& s : steps) {
        ButtonAt(root, s.button)->Press();
        EXPECT_EQ(p->markGs[s.inx]->activeSelf(), s.markOn) << s.button;
        if (s.inx == 1) {
            EXPECT_EQ(Prefs::HasKey("noButShowMenuOpenMenu_dis"), !s.markOn);
        }
        if (s.inx == 0) {
            EXPECT_EQ(Prefs::HasKey("shakeHeadOpenMenu_dis"), !s.markOn);
            EXPECT_EQ(InitSet::isShakeMenu, s.markOn);
        }
        if (!s.markOn) {
            EXPECT_EQ(Prefs::GetInt(s.inx == 1 ? "noButShowMenuOpenMenu_dis" : "shakeHeadOpenMenu_dis"), 1);
        }
        EXPECT_EQ(TakePrompt(), s.prompt) << s.button;
    }
    p->OnClick(2);  // no such switch
    // TakePrompt removed the last prompt in the loop, so one found here could come only from this
    // call.
    EXPECT_FALSE(hub->ShowingMsgClone);
}

// This panel stays alive and hidden, unlike the control-method panel, which is destroyed. The test
// itself put it on the stack, and that entry must remain.
TEST_F(NoButtonOpenMenuPanelTest, CloseHidesWithoutTouchingTheStack) {
    qm::NoButtonOpenMenuPanel* p = Open();
    hub->ObjsManage(true, p->gameObject());
    ButtonAt(p->gameObject(), "Close")->Press();
    EXPECT_TRUE(p->gameObject()->IsAlive());
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(hub->tmpObjs.size(), 1u);
}

// ---- The string table ----

TEST(StartupStrings, EveryShownChineseTextHasAnEntry) {
    qmtest::TestWorld w;
    // The prompts are set from code and do not appear in the prefabs, so they are listed by hand;
    // a new prompt has to be added here.
    std::vector<std::string> keys = {"请选择一种操控方式！", "设置成功，重新加载后生效！", "设置成功！"};
    for (const char* path : {"Prefabs/OperateSetting", "Prefabs/NoButtonOpenMenuPanel"}) {
        Object* asset = eng::Resources::Asset(eng::Resources::Load(path));
        ASSERT_NE(asset, nullptr) << path;
        // The keys come from the prefab assets themselves, inactive objects included, so a text
        // added to either prefab is checked without changing this test.
        for (auto* t : asset->GetComponentsInChildren<qm::TemplateText>(true)) keys.push_back(t->key);
    }
    auto table = [](const char* code) {
        auto text = eng::Resources::LoadText(std::string("Localizations/StringTables/MyStringTableVary/") + code);
        // Exceptions are turned off, so broken JSON gives a discarded value and a missing file a
        // null one. Neither is an object, and the assertions below report both.
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    };
    nlohmann::json en = table("en"), zh = table("zh-CN");
    ASSERT_TRUE(en.is_object());
    ASSERT_TRUE(zh.is_object());
    for (const std::string& k : keys) {
        // contains must come first: on a non-const json, en[k] would insert a null entry for a
        // missing key.
        EXPECT_TRUE(en.contains(k) && en[k].is_string() && !en[k].get<std::string>().empty()) << k;
        // The key is the Chinese text itself, so the Chinese table must map each key to the same
        // string.
        EXPECT_TRUE(zh.contains(k) && zh[k] == k) << k;
    }
}

// ---- Developer components ----

TEST_F(StartSceneTest, LocalizationChangeListsTheLocalesAndSwitches) {
    eng::LocalizationSettings::AddLocale({"Chinese (Simplified)", "zh-Hans"});
    qm::LocalizationChange* lc = nullptr;
    world.Build([&] { lc = Object::Create("Dev")->AddComponent<qm::LocalizationChange>(); });
    world.Step(3);
    EXPECT_TRUE(world.log().Contains("English (en)"));
    EXPECT_TRUE(world.log().Contains("Chinese (Simplified) (zh-CN)"));
    // Two locales share the name "Chinese (Simplified)", and the component must pick the one with
    // the code zh-Hans, not zh-CN.
    EXPECT_EQ(lc->_chineseLocale.code, "zh-Hans");
    EXPECT_EQ(lc->_englishLocale.code, "en");

    lc->OnEnglish();
    EXPECT_EQ(eng::LocalizationSettings::SelectedLocale().ToString(), "English (en)");
    lc->OnChinese();
    EXPECT_EQ(eng::LocalizationSettings::SelectedLocale().ToString(), "Chinese (Simplified) (zh-Hans)");
    // Cleared so that the lines checked below come from the space key and not from the locale list
    // logged at the start.
    world.log().Clear();
    world.engine().Service<eng::InputService>().TapKey(eng::KeyCode::Space);
    world.Step(2);
    ASSERT_FALSE(world.log().Lines().empty());
    EXPECT_NE(world.log().Lines().back().find("Chinese (Simplified)"), std::string::npos);
    // The key logs the name without the code, unlike the list at the start, which has both.
    EXPECT_FALSE(world.log().Contains("(zh-Hans)"));
}

TEST_F(StartSceneTest, SetLanARReversesItsTextOnceAndCopiesIt) {
    qm::SetLanAR* s = nullptr;
    world.Build([&] {
        s = Object::Create("Dev")->AddComponent<qm::SetLanAR>();
        // Set inside the build callback, so the text is in place when the component runs; the
        // result is there without a step.
        s->str = "abc中文";
    });
    // Reversed by character, not by byte: each Chinese character takes three bytes in UTF-8, and
    // turning those round would break it.
    EXPECT_EQ(s->str, "文中cba");
    EXPECT_EQ(eng::Clipboard::Get(), "文中cba");
    // The component switches itself off after the work; a second run would turn the text back to
    // "abc中文".
    EXPECT_FALSE(s->enabled());
}

}  // namespace
