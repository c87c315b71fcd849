// The scene list and the item info card: the cover and pause the list answers when it closes (once),
// the overlays it opened leaving the stack with it, switching scenes through the hub (and a scene that
// is not built in), the new-scene badge, the card's stack entry, cover, badge and links, and the two
// scrolling contents driven by drag events against the engine's clock; and the list inside the view,
// whose body the gaze cursor passes over from its first frame.
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiImage.h"
#include "scenes/GazeCursor.h"
#include "online/ContactUsScr.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/ItemInfoCard.h"
#include "shell/LoadScenes.h"
#include "shell/LoadScenesWorld_Content.h"
#include "shell/LocRect.h"
#include "shell/ScrollViewPatch.h"
#include "shell/StartScene.h"
#include "shell/ViewContents.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"
#include "vrview/WorldCursor.h"

namespace {

using eng::Object;
using eng::Vector2;
using qm::CanvasScene;
using qm::ItemInfoCard;
using qm::LoadScenes;
using qm::LocRect;

// The playback panel at child 0: counts covers and hears the hub's scene-switch notice.
class CoverProbe : public eng::Component {
    QM_COMPONENT(CoverProbe, eng::Component)
public:
    static void Bind(eng::ClassBinder<CoverProbe>& b) {
        b.Method("OnSysUIShow", &CoverProbe::OnSysUIShow).Method("OnLoadScenes", &CoverProbe::OnLoadScenes);
    }
    int shown = 0, hidden = 0, loadScenes = 0;
    void OnSysUIShow(bool on) { ++(on ? shown : hidden); }
    void Reset() { shown = hidden = loadScenes = 0; }
    void OnLoadScenes() { ++loadScenes; }
};

// Beside the hub on the scene canvas: records the tracking pause relay.
class PauseProbe : public eng::Component {
    QM_COMPONENT(PauseProbe, eng::Component)
public:
    static void Bind(eng::ClassBinder<PauseProbe>& b) { b.Method("OnGyrPause", &PauseProbe::OnGyrPause); }
    std::vector<bool> calls;
    void OnGyrPause(bool p) { calls.push_back(p); }
};

// An overlay that keeps the stack protocol.
class KeptPanel : public eng::Component {
    QM_COMPONENT(KeptPanel, eng::Component)
public:
    static void Bind(eng::ClassBinder<KeptPanel>& b) { b.Method("OnClose", &KeptPanel::OnClose); }
    void OnClose() {
        if (auto* hub = transform()->root()->gameObject()->GetComponent<CanvasScene>()) hub->ObjsManage(false, gameObject());
        eng::Destroy(gameObject());
    }
};

Object* BuildKeptPanel() {
    Object* o = Object::CreateUI("KeptPanel");
    o->AddComponent<KeptPanel>();
    return o;
}
// One that answers nothing: it would stay on the stack after its holder went.
Object* BuildMutePanel() { return Object::CreateUI("MutePanel"); }

QM_REGISTER_TEMPLATE("Prefabs/SceneListTestKept", &BuildKeptPanel);
QM_REGISTER_TEMPLATE("Prefabs/SceneListTestMute", &BuildMutePanel);

const char* kTargetScene = "SceneSceneListTarget";

class SceneListTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        qm::StartScene::isSelectLanCN = true;
        world.Build([&] {
            root = Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            hub = root->AddComponent<CanvasScene>();
            pause = root->AddComponent<PauseProbe>();
            panel = Object::CreateUI("EventPanel", root)->AddComponent<CoverProbe>();
            worldCanvas = Object::Create("CanvasWorld");
            auto* cw = worldCanvas->AddComponent<qm::CanvasWorld>();
            cw->canSceneScr = hub;
            hub->canWorldScr = cw;
        });
        world.Step();
    }

    // What the screen menu does when it opens the list.
    LoadScenes* OpenScreenList() {
        panel->gameObject()->SendMessage("OnSysUIShow", true);
        root->SendMessage("OnGyrPause", true);
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/LoadScenePanelUI"), root->transform());
        hub->ObjsManage(true, o);
        return o->GetComponent<LoadScenes>();
    }
    // The world variant, made by hand: its template belongs to the world menu.
    LoadScenes* OpenWorldList() {
        Object* o = Object::CreateUI("LoadScenesWorld", worldCanvas);
        auto* list = o->AddComponent<LoadScenes>();
        list->isWorld = true;
        return list;
    }
    Object* Entry(Object* list, const std::string& shortName) { return Object::CreateUI(shortName, list); }
    Object* Tile(LoadScenes* list, const std::string& name) {
        return list->transform()->Find("Box/Scroll View/Content/" + name)->gameObject();
    }
    eng::AppService& app() { return world.engine().Service<eng::AppService>(); }

    Object* root = nullptr;
    CanvasScene* hub = nullptr;
    PauseProbe* pause = nullptr;
    CoverProbe* panel = nullptr;
    Object* worldCanvas = nullptr;
};

// ---- Closing the list ----

TEST_F(SceneListTest, ClosingTheScreenListAnswersTheMenuOnceAndEmptiesTheStack) {
    struct Case {
        const char* name;
        bool byBackKey;
        std::vector<const char*> overlays;  // opened from the list before it closes
    };
    const std::vector<Case> cases = {
        {"close button", false, {}},
        {"back key", true, {}},
        {"with the small menu and a form", false, {"Prefabs/SceneListTestKept", "Prefabs/SceneListTestKept"}},
        {"with an overlay that ignores OnClose", false, {"Prefabs/SceneListTestMute"}},
        {"with the template's own small menu", false, {""}},  // "": the path the list comes with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->Reset();
        pause->calls.clear();
        LoadScenes* list = OpenScreenList();
        Object* listObj = list->gameObject();
        std::vector<Object*> opened;
        for (const char* path : c.overlays) {
            if (*path) list->MenuButsLSPre = {path};
            list->OnOpenMenu();
            opened.push_back(listObj->child(listObj->childCount() - 1));
        }
        ASSERT_EQ(hub->tmpObjs.size(), 1 + c.overlays.size());

        if (c.byBackKey) {
            root->SendMessage("OnQuit");
        } else {
            list->OnClose();
            list->OnClose();  // a second press in the same frame
        }
        EXPECT_TRUE(hub->tmpObjs.empty());
        EXPECT_FALSE(listObj->IsAlive());
        for (Object* o : opened) EXPECT_FALSE(o->IsAlive());
        EXPECT_EQ(panel->shown, 1);
        EXPECT_EQ(panel->hidden, 1);
        EXPECT_EQ(pause->calls, (std::vector<bool>{true, false}));
        EXPECT_FALSE(world.log().Contains("不存在的obj"));
        world.Step();
    }
}

TEST_F(SceneListTest, TheBackKeyClosesTheSmallMenuBeforeTheList) {
    LoadScenes* list = OpenScreenList();
    list->MenuButsLSPre = {"Prefabs/SceneListTestKept"};
    list->OnOpenMenu();
    root->SendMessage("OnQuit");
    ASSERT_EQ(hub->tmpObjs.size(), 1u);
    EXPECT_EQ(hub->tmpObjs[0].get(), list->gameObject());
    EXPECT_EQ(panel->hidden, 0);
    root->SendMessage("OnQuit");
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(panel->hidden, 1);
}

TEST_F(SceneListTest, AListDestroyedWithoutItsCloseStillAnswersTheCover) {
    LoadScenes* list = OpenScreenList();
    list->MenuButsLSPre = {"Prefabs/SceneListTestKept"};
    list->OnOpenMenu();
    eng::Destroy(list->gameObject());
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(panel->hidden, 1);
    world.Step();
    EXPECT_EQ(panel->hidden, 1);
}

TEST_F(SceneListTest, TheWorldListSendsNothingAndOpensNothingWithoutAHub) {
    LoadScenes* list = OpenWorldList();
    list->MenuButsLSPre = {"Prefabs/SceneListTestKept"};
    Object* listObj = list->gameObject();
    list->OnOpenMenu();
    list->OnContactUs();
    EXPECT_EQ(listObj->childCount(), 0);
    EXPECT_TRUE(world.log().Contains("ddd LoadScenes: no CanvasScene at the root; MenuLS not opened"));
    list->OnClose();
    EXPECT_FALSE(listObj->IsAlive());
    EXPECT_EQ(panel->hidden, 0);
    EXPECT_TRUE(pause->calls.empty());
    EXPECT_TRUE(hub->tmpObjs.empty());
}

TEST_F(SceneListTest, TheContactEntryOpensTheContactFormOnTheStack) {
    LoadScenes* list = OpenScreenList();
    const int children = list->gameObject()->childCount();
    list->OnContactUs();
    ASSERT_EQ(list->gameObject()->childCount(), children + 1);
    Object* form = list->gameObject()->child(children);
    EXPECT_NE(form->GetComponent<qm::ContactUsScr>(), nullptr);
    ASSERT_FALSE(hub->tmpObjs.empty());
    EXPECT_EQ(hub->tmpObjs.back(), eng::Ref<Object>(form));
}

// ---- Scene switch ----

TEST_F(SceneListTest, ATileAsksTheHubForItsScene) {
    OpenScreenList();
    eng::UiDriver ui;
    Object* hit = ui.Click("CanvasScene/LoadScenePanelUI(Clone)/Box/Scroll View/Content/General");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "General");
    // The hub's switch has begun: it stops the panel's video before it loads "SceneGeneral".
    EXPECT_EQ(panel->loadScenes, 1);
}

TEST_F(SceneListTest, AnEntrySwitchesScenesThroughTheHubInBothVariants) {
    if (!eng::Scenes::Find(kTargetScene))
        eng::Scenes::Register(kTargetScene, 9201, [] { Object::Create("SceneListTargetMarker"); });
    for (bool isWorld : {false, true}) {
        SCOPED_TRACE(isWorld ? "world" : "screen");
        if (isWorld) SetUp();  // the first switch took the old scene away
        LoadScenes* list = isWorld ? OpenWorldList() : OpenScreenList();
        eng::Ref<Object> oldCanvas(root);
        Object* entry = Entry(list->gameObject(), "SceneListTarget");
        list->OnLoadScenes(entry->transform());
        EXPECT_EQ(panel->loadScenes, 1);
        world.Run(0.125);
        EXPECT_FALSE(oldCanvas);
        EXPECT_EQ(world.engine().sceneName(), kTargetScene);
        EXPECT_NE(Object::Find("SceneListTargetMarker"), nullptr);
    }
}

TEST_F(SceneListTest, AnEntryWithoutABuiltSceneOnlyLogs) {
    LoadScenes* list = OpenScreenList();
    const std::string before = world.engine().sceneName();
    list->OnLoadScenes(Entry(list->gameObject(), "NoSuchPlace")->transform());
    world.Run(0.25);
    EXPECT_TRUE(world.log().Contains("ddd LoadScenes.OnLoadScenes(): no scene SceneNoSuchPlace in this build"));
    EXPECT_EQ(panel->loadScenes, 0);
    EXPECT_EQ(world.engine().sceneName(), before);
    EXPECT_TRUE(list->IsAlive());
}

// ---- New-scene badge ----

TEST_F(SceneListTest, DisNewGDismissesOnlyAShownBadge) {
    struct Case {
        const char* name;
        bool present, active, dismissed;
    };
    const std::vector<Case> cases = {
        {"shown", true, true, true},
        {"hidden", true, false, false},
        {"absent", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Prefs::DeleteKey(LoadScenes::kNewBadgeKey);
        LoadScenes* list = OpenScreenList();
        Object* badge = list->NewG.get();
        if (!c.present) eng::Destroy(badge);
        if (c.present && !c.active) badge->SetActive(false);
        list->DisNewG();
        EXPECT_EQ(eng::Prefs::HasKey(LoadScenes::kNewBadgeKey), c.dismissed);
        if (c.present) {
            EXPECT_EQ(badge->IsAlive(), !c.dismissed);
        }
        list->OnClose();
        world.Step();
    }
}

// ---- Item info card ----

const char* kCardPath = "Prefabs/ItemInfoCard_MR";

TEST_F(SceneListTest, TheCardOpensOnTheSceneCanvasFromBothVariants) {
    for (bool isWorld : {false, true}) {
        SCOPED_TRACE(isWorld ? "world" : "screen");
        LoadScenes* list = isWorld ? OpenWorldList() : OpenScreenList();
        Object* entry = Entry(list->gameObject(), "MR");
        auto* loc = entry->AddComponent<LocRect>();
        const std::size_t below = hub->tmpObjs.size();
        panel->Reset();
        loc->OnIllustrate(eng::TemplateRef{kCardPath});

        ASSERT_EQ(hub->tmpObjs.size(), below + 1);
        Object* cardObj = hub->tmpObjs.back().get();
        EXPECT_EQ(cardObj->parent(), root);
        auto* card = cardObj->GetComponent<ItemInfoCard>();
        EXPECT_EQ(card->canScr.get(), hub);
        EXPECT_TRUE(cardObj->GetComponent<eng::UiImage>()->enabled());
        EXPECT_TRUE(cardObj->child(0)->activeSelf());
        EXPECT_TRUE(card->SampleResTextG->activeInHierarchy());
        EXPECT_EQ(panel->shown, 1);

        card->OnClose();
        card->OnClose();
        EXPECT_EQ(hub->tmpObjs.size(), below);
        EXPECT_FALSE(cardObj->IsAlive());
        EXPECT_EQ(panel->hidden, 1);
        list->OnClose();
        world.Step();
    }
}

TEST_F(SceneListTest, TheEntryBadgeGoesForGoodOnceItsCardWasOpened) {
    LoadScenes* list = OpenScreenList();
    Object* tile = Tile(list, "MR");
    eng::Ref<Object> badge = tile->GetComponent<LocRect>()->redDotG;
    world.Step();  // the entry's start shows the badge
    EXPECT_TRUE(badge->activeSelf());
    eng::UiDriver ui;
    ui.Click(tile->transform()->Find("InfoButton")->gameObject());
    EXPECT_EQ(eng::Prefs::GetInt(LocRect::BadgeKey("MR")), 1);
    EXPECT_FALSE(badge);
    ASSERT_EQ(hub->tmpObjs.size(), 2u);
    EXPECT_EQ(hub->tmpObjs.back()->name(), "ItemInfoCard_MR(Clone)");
    root->SendMessage("OnQuit");  // the card first
    root->SendMessage("OnQuit");
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(panel->shown, 2);
    EXPECT_EQ(panel->hidden, 2);
    world.Step();

    // A later list, and the entry of the same name in the view, start without it.
    LoadScenes* again = OpenScreenList();
    Object* worldEntry = Entry(OpenWorldList()->gameObject(), "MR");
    Object* worldBadge = Object::CreateUI("RedDot", worldEntry);
    worldBadge->SetActive(false);
    worldEntry->AddComponent<LocRect>()->redDotG = worldBadge;
    world.Step();
    EXPECT_FALSE(Tile(again, "MR")->GetComponent<LocRect>()->redDotG->activeSelf());
    EXPECT_FALSE(worldBadge->activeSelf());
    EXPECT_TRUE(Tile(again, "GeneralLR")->GetComponent<LocRect>()->redDotG->activeSelf());
}

TEST_F(SceneListTest, WithoutAHubTheCardDoesNothingHarmful) {
    // An entry in no scene canvas: nothing opens and the badge stays.
    Object* stray = Object::CreateUI("Stray");
    Object* entry = Entry(stray, "MR");
    Object* badge = Object::CreateUI("RedDot", entry);
    auto* loc = entry->AddComponent<LocRect>();
    loc->redDotG = badge;
    loc->OnIllustrate(eng::TemplateRef{kCardPath});
    EXPECT_EQ(stray->childCount(), 1);
    EXPECT_TRUE(badge->IsAlive());
    EXPECT_FALSE(eng::Prefs::HasKey(LocRect::BadgeKey("MR")));

    // A card made somewhere without a hub shows its content and closes cleanly.
    Object* cardObj = eng::Resources::Instantiate(eng::Resources::Load(kCardPath), stray->transform());
    auto* card = cardObj->GetComponent<ItemInfoCard>();
    card->Init();
    EXPECT_TRUE(cardObj->child(0)->activeSelf());
    card->OnClose();
    EXPECT_FALSE(cardObj->IsAlive());
    EXPECT_EQ(panel->shown + panel->hidden, 0);
    EXPECT_TRUE(hub->tmpObjs.empty());
}

TEST_F(SceneListTest, TheLinksOpenTheConfiguredSampleAndTheStorePage) {
    LoadScenes* list = OpenScreenList();
    Tile(list, "GeneralLR")->GetComponent<LocRect>()->OnIllustrate(eng::TemplateRef{"Prefabs/ItemInfoCard_GeneralLR"});
    auto* card = hub->tmpObjs.back()->GetComponent<ItemInfoCard>();

    card->OnClick3();  // not configured
    EXPECT_TRUE(app().openedUrls().empty());
    EXPECT_TRUE(world.log().Contains("ddd ItemInfoCard.OnClick3(): no sampleResourcesUrl in the configuration"));

    const std::string sample = "http://127.0.0.1:18088/s/share?pwd=ab12";
    ASSERT_TRUE(eng::AppConfig::LoadText(R"({"sampleResourcesUrl": ")" + sample + R"("})"));
    eng::UiDriver ui;
    ui.Click("CanvasScene/ItemInfoCard_GeneralLR(Clone)/Content/SampleResText/LinkButton");
    card->OnClose();
    list->OtherLink();  // bound to nothing useful: no effect
    ui.Click("CanvasScene/LoadScenePanelUI(Clone)/Box/StoreButton");
    EXPECT_EQ(app().openedUrls(), (std::vector<std::string>{sample, "market://details?id=com.tolvik.Quelmora"}));
    EXPECT_FALSE(world.log().Contains(sample));
}

// ---- Nested list content ----

class ScrollViewPatchTest : public qmtest::WorldTest {
protected:
    // An outer sideways view 400 high whose content carries the patch.
    void Make(float contentHeight) {
        world.Build([&] {
            Object* view = Object::CreateUI("View");
            view->rectTransform()->SetSizeDelta({800, 400});
            outer = view->AddComponent<eng::ScrollRect>();
            outer->vertical = false;
            outer->inertia = false;
            Object* content = Object::CreateUI("Content", view);
            rect = content->rectTransform();
            rect->SetSizeDelta({2000, contentHeight});
            outer->content = rect;
            patch = content->AddComponent<qm::ScrollViewPatch>();
            patch->scrollViewMy = outer;
        });
    }
    float Y() const { return rect->anchoredPosition().y; }
    eng::PointerEventData At(float y) {
        eng::PointerEventData e;
        e.position = {100, y};
        return e;
    }

    eng::ScrollRect* outer = nullptr;
    eng::RectTransform* rect = nullptr;
    qm::ScrollViewPatch* patch = nullptr;
};

TEST_F(ScrollViewPatchTest, TheRangeIsTakenAfterTheLayoutSettles) {
    Make(600);
    world.Step(7);  // started in frame 1: 0.094 s of its 0.1 s wait
    EXPECT_EQ(patch->maxPosY, 0);
    world.Step();
    EXPECT_EQ(patch->maxPosY, 200);
}

TEST_F(ScrollViewPatchTest, AnOwnDragMovesTheContentAndEndsInASidewaysFling) {
    Make(600);
    world.Run(0.125);
    auto e = At(500);
    patch->OnBeginDrag(e);
    for (float y : {530.f, 560.f, 580.f}) {
        e = At(y);
        patch->OnDrag(e);
    }
    EXPECT_EQ(Y(), 80);
    EXPECT_EQ(patch->InertiaSpeed, 20);
    EXPECT_FALSE(outer->dragging());
    patch->OnEndDrag(e);
    EXPECT_EQ(outer->velocity().x, 20 * qm::ScrollViewPatch::kFlingFactor);
    EXPECT_EQ(outer->velocity().y, 0);
}

TEST_F(ScrollViewPatchTest, TheFirstStepOutsideHandsTheRestOfTheDragOver) {
    struct Case {
        const char* name;
        float height, startY;
        std::vector<float> steps;  // the finger's y from where it began
        float ownY;                // where the content stays once the drag went over
    };
    const std::vector<Case> cases = {
        {"from the top end", 600, 200, {30, 60, 0}, 230},  // back inside, still the outer view's
        {"from the bottom end", 600, 0, {-30, -60, 0}, -30},
        {"no taller than the view", 300, 0, {10, 20, -10}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.height);
        world.Run(0.125);
        rect->SetAnchoredPosition({0, c.startY});
        const float base = rect->position().y;
        auto e = At(base);
        patch->OnBeginDrag(e);
        for (float d : c.steps) {
            e = At(base + d);
            patch->OnDrag(e);
        }
        EXPECT_EQ(Y(), c.ownY);  // one own step, then only the outer view moved it
        EXPECT_TRUE(patch->isPaBeginDrag);
        EXPECT_TRUE(outer->dragging());
        // Back inside the range, the rest of the drag still belongs to the outer view.
        rect->SetAnchoredPosition({0, 0});
        e = At(base + 50);
        patch->OnDrag(e);
        EXPECT_EQ(Y(), 0);
        patch->OnEndDrag(e);
        EXPECT_FALSE(patch->isPaBeginDrag);
        EXPECT_FALSE(outer->dragging());
        EXPECT_EQ(outer->velocity().x, 0);  // no fling after a handed-over drag
    }
}

TEST_F(ScrollViewPatchTest, TheSidewaysPlaceIsKeptAcrossOpenings) {
    Make(600);
    world.Run(0.125);
    rect->SetAnchoredPosition({-340, 50});
    patch->gameObject()->SetActive(false);
    EXPECT_EQ(eng::Prefs::GetFloat(qm::ScrollViewPatch::kScrollPosKey), -340);
    Make(600);
    world.Run(0.125);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-340, 600));  // y: the content's height
}

// ---- Self-contained list ----

class ViewContentsTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        world.Build([&] {
            Object* o = Object::CreateUI("Body");
            rect = o->rectTransform();
            rect->SetAnchoredPosition({30, 50});
            list = o->AddComponent<qm::ViewContents>();
            list->maxPosY = 100;
        });
        world.Step();
    }
    float Y() const { return rect->anchoredPosition().y; }
    void Down(float y) {
        eng::PointerEventData e;
        e.position = {0, y};
        list->OnPointerDown(e);
    }
    void DragTo(float y) {
        eng::PointerEventData e;
        e.position = {0, y};
        list->OnDrag(e);
    }
    void Up() {
        eng::PointerEventData e;
        list->OnPointerUp(e);
    }
    // Steps until the content moved; returns the move.
    float NextMove() {
        const float before = Y();
        for (int i = 0; i < 8 && Y() == before; ++i) world.Step();
        return Y() - before;
    }

    eng::RectTransform* rect = nullptr;
    qm::ViewContents* list = nullptr;
};

TEST_F(ViewContentsTest, TheContentFollowsTheFingerWithoutLimitsAndGlidesOn) {
    Down(0);
    DragTo(-100);
    DragTo(200);  // far past maxPosY while the finger is down
    EXPECT_EQ(Y(), 250);
    DragTo(20);
    DragTo(30);
    EXPECT_EQ(Y(), 80);
    EXPECT_EQ(list->InertiaSpeed, 10);
    Up();
    Up();  // the glide is never armed twice
    // Each call lowers the speed by the frame time x 3, then moves by it.
    const float first = 10 - 10 * (3.f / 64);
    EXPECT_FLOAT_EQ(NextMove(), first);
    EXPECT_FLOAT_EQ(NextMove(), first - first * (3.f / 64));
    // It leaves the range gliding and stops there, without a spring-back.
    world.Run(1);
    EXPECT_GT(Y(), 100);
    EXPECT_FALSE(list->IsInvoking("InertiaMove"));
    EXPECT_FALSE(list->IsInvoking("ToLimitRange"));
    const float stopped = Y();
    world.Run(0.5);
    EXPECT_EQ(Y(), stopped);
}

TEST_F(ViewContentsTest, TheReleasePlaceDecidesBetweenGlideAndSpringBack) {
    struct Case {
        const char* name;
        float releaseY;
        bool springs;
        float endY;
    };
    const std::vector<Case> cases = {
        {"exactly at the end", 100, false, 100},
        {"just past the end", 100.5f, true, 100},
        {"below the start", -40, true, 0},
        {"inside", 60, false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rect->SetAnchoredPosition({30, 0});
        Down(0);
        DragTo(c.releaseY);
        DragTo(c.releaseY);  // a still finger: speed 0
        Up();
        EXPECT_EQ(list->IsInvoking("ToLimitRange"), c.springs);
        EXPECT_EQ(list->IsInvoking("InertiaMove"), !c.springs);
        world.Run(1);
        EXPECT_FALSE(list->IsInvoking());
        EXPECT_EQ(Y(), c.endY);
        EXPECT_EQ(rect->anchoredPosition().x, c.springs ? 0 : 30);
    }
}

TEST_F(ViewContentsTest, APressDuringTheSpringBackStopsItWhereItIs) {
    Down(0);
    DragTo(100);  // 150
    Up();
    world.Run(0.1);
    const float held = Y();
    EXPECT_GT(held, 100);
    EXPECT_LT(held, 150);
    Down(0);
    world.Run(0.5);
    EXPECT_EQ(Y(), held);
    Up();  // still past the end: springs back again
    world.Run(1.5);
    EXPECT_EQ(Y(), 100);
}

TEST_F(ViewContentsTest, AReleaseWithAGivenSpeedGlides) {
    Down(0);
    DragTo(300);  // past the end, spring-back armed at the release below
    Up();
    world.Step(3);
    rect->SetAnchoredPosition({0, 90});
    list->OnPointerUp2(-4);
    EXPECT_FALSE(list->IsInvoking("ToLimitRange"));
    EXPECT_FLOAT_EQ(NextMove(), -4 + 4 * (3.f / 64));
    world.Run(2);
    EXPECT_FALSE(list->IsInvoking());
    EXPECT_GT(Y(), 0);  // the glide died out inside the range
}

// ---- The list inside the view ----

// The list's body right under the gaze cursor, made in the middle of a session as the world menu makes
// it: in gaze mode the cursor passes over it from the first frame, since trigger enters are reported
// before pending starts run; with the controller it keeps its name.
TEST(SceneListInView, TheBodyIsPassedOverFromItsFirstFrameInGazeMode) {
    for (bool controller : {false, true}) {
        SCOPED_TRACE(controller ? "controller" : "gaze");
        qmtest::TestWorld world;
        qm::InitSet::isVRBoxBut = controller;
        qm::WorldCursor* cursor = nullptr;
        Object* canvas = nullptr;
        world.Build([&] {
            Object* head = Object::Create("Head");
            canvas = Object::CreateUI("CanvasWorld");
            canvas->AddComponent<eng::Canvas>()->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
            canvas->transform()->SetLocalPosition({0, 0, 10});
            canvas->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
            auto* cw = canvas->AddComponent<qm::CanvasWorld>();
            cursor = qm::scenes::AddGazeCursor(head->transform(), cw);
        });
        cursor->gameObject()->SetActive(true);  // as the world canvas shows it with the menu
        world.Step(2);

        Object* content = nullptr;
        world.Build([&] {
            Object* list = Object::CreateUI("LoadScenesWorld", canvas);
            content = Object::CreateUI("Content", list);
            content->rectTransform()->SetSizeDelta({880, 320});
            content->AddComponent<eng::BoxCollider>()->size = {880, 320, 1};
            content->AddComponent<qm::LoadScenesWorld_Content>();
        });
        world.Step();
        EXPECT_EQ(content->name(), controller ? "Content" : "Panel");
        EXPECT_FALSE(cursor->IsInvoking("LoadingGFalse")) << "a dwell on the list's own body";
        EXPECT_FALSE(cursor->progressBarG->activeSelf());
    }
}

}  // namespace
