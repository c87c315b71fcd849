// Eye viewports: the start placement from the screen and the saved separation, the per-family keys,
// the lens panel (live change, save, reset, close) and the colour panel (eye colours, screen brightness
// saved only after a change), on a scene canvas laid out as the content scenes lay it out.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorAdjustShader.h"
#include "platform/render/LensDistortShader.h"
#include "platform/render/Material.h"
#include "platform/render/RenderService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/EyeRig.h"
#include "resources/Prefabs/Kit.h"
#include "shell/AdjustLensUI.h"
#include "shell/BrightnessAdjUI.h"
#include "shell/CanvasScene.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"
#include "vrview/ColorAdjustEffect.h"
#include "vrview/VRDistortSetting.h"

namespace {

using eng::Object;
using eng::Prefs;
using qm::CanvasScene;

const char* kKey = "_AdjustLensV";
const char* kKeyLR = "_AdjustLensVSceneGeneralLR";

class LensTest : public qmtest::WorldTest {
protected:
    void SetUp() override { qm::StartScene::isSelectLanCN = true; }

    // A content scene's canvas on a w x h screen, with the panel at child 0 and the eye rig; run past
    // the hub's start placement.
    void Make(int w, int h, const std::string& sceneName = "General") {
        world.engine().Service<eng::ScreenService>().SetSize(w, h);
        world.engine().Service<eng::RenderService>().SetScreenSize(w, h);
        world.Build([&] {
            root = qm::kit::CanvasRoot("CanvasScene");
            hub = root->AddComponent<CanvasScene>();
            hub->SceneName = sceneName;
            Object::CreateUI("EventPanel", root);
            rig = qm::scenes::AddEyeRig(hub);
        });
        world.Step(3);  // past the 0.02-s wait
    }
    static float ScreenX(const eng::Ref<eng::RectTransform>& r) { return r->position().x; }
    template <class T>
    T* Panel(const std::string& name) {
        for (int i = root->childCount() - 1; i >= 0; --i)
            if (Object* c = root->child(i); c && c->IsAlive() && c->name() == name) return c->GetComponent<T>();
        return nullptr;
    }

    Object* root = nullptr;
    CanvasScene* hub = nullptr;
    qm::scenes::EyeRig rig;
};

void ExpectRect(const eng::Rect& got, const eng::Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.5f);
    EXPECT_NEAR(got.y, want.y, 0.5f);
    EXPECT_NEAR(got.width, want.width, 0.5f);
    EXPECT_NEAR(got.height, want.height, 0.5f);
}

// ---- Placement ----

struct PlaceCase {
    const char* name;
    int w, h;
    std::optional<float> saved;  // "_AdjustLensV" before the scene starts
    float separation;
    eng::Rect left, right;  // pixel rectangles of the eye cameras
};

class Placement : public LensTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, StartPlacesTheSquaresTheMarkersAndTheMasks) {
    const PlaceCase& c = GetParam();
    if (c.saved) Prefs::SetFloat(kKey, *c.saved);
    Make(c.w, c.h);
    EXPECT_NEAR(hub->AdjustLensV, c.separation, 1e-4f);
    EXPECT_EQ(hub->screenRect, eng::Vector2(c.w, c.h));
    EXPECT_EQ(hub->centerpoint, eng::Vector2(c.w / 2.f, c.h / 2.f));
    ExpectRect(rig.camL->pixelRect(), c.left);
    ExpectRect(rig.camR->pixelRect(), c.right);

    // The markers sit at the centres of the squares: 1100 marker units are half the screen height.
    EXPECT_NEAR(ScreenX(hub->LensRecControlL), c.left.x + c.left.width / 2, 0.5f);
    EXPECT_NEAR(ScreenX(hub->LensRecControlR), c.right.x + c.right.width / 2, 0.5f);
    const float k = std::min(c.separation, 1.f);
    EXPECT_EQ(hub->LensControlT->localScale(), eng::Vector3(k, k, k));
    for (auto [mark, marker] : {std::pair{hub->LensRecL, hub->LensRecControlL}, std::pair{hub->LensRecR, hub->LensRecControlR}}) {
        EXPECT_NEAR(eng::Vector3::Distance(mark->position(), marker->position()), 0.f, 1e-3f);
        EXPECT_EQ(mark->localScale(), hub->LensControlT->localScale());
    }
    // Each mask covers half the screen.
    for (auto* mask : {hub->LensLMask.live(), hub->LensRMask.live()}) {
        EXPECT_NEAR(mask->rect().width, root->rectTransform()->rect().width / 2, 1e-3f);
        EXPECT_NEAR(mask->WorldRect().width, c.w / 2.f, 0.5f);
    }
    if (!c.saved) {
        EXPECT_FALSE(Prefs::HasKey(kKey));  // the start never writes the key
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(
        // Wide screen, no key: the start value 1 stays.
        PlaceCase{"Wide", 2400, 1080, std::nullopt, 1.f, {120, 0, 1080, 1080}, {1200, 0, 1080, 1080}},
        // Narrower than 2:1: the separation is half the width over the height.
        PlaceCase{"Narrow", 2000, 1200, std::nullopt, 1000.f / 1200, {0, 100, 1000, 1000}, {1000, 100, 1000, 1000}},
        // A saved 1.5 is capped to 1200/1080; each square then sits in the middle of its half.
        PlaceCase{"CappedSaved", 2400, 1080, 1.5f, 1200.f / 1080, {60, 0, 1080, 1080}, {1260, 0, 1080, 1080}},
        // A saved value is taken as it is on a narrow screen too, when it fits.
        PlaceCase{"SavedNarrow", 2000, 1200, 0.6f, 0.6f, {280, 240, 720, 720}, {1000, 240, 720, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LensTest, PlacementIsContinuousAtOne) {
    Make(2400, 1080);
    auto place = [&](float v) {
        root->SendMessage("OnAdjustLens", v);
        return std::pair{rig.camL->pixelRect(), rig.camR->pixelRect()};
    };
    auto [l1, r1] = place(1.f);
    auto [l2, r2] = place(std::nextafter(1.f, 2.f));
    ExpectRect(l2, l1);
    ExpectRect(r2, r1);
    EXPECT_NEAR(ScreenX(hub->LensRecL), 660, 0.5f);
    auto [l3, r3] = place(1.05f);  // apart: full height, centred on the markers
    ExpectRect(l3, {660 - 0.05f * 540 - 540, 0, 1080, 1080});
    ExpectRect(r3, {1740 + 0.05f * 540 - 540, 0, 1080, 1080});
    EXPECT_EQ(hub->LensControlT->localScale(), eng::Vector3(1, 1, 1));
}

TEST_F(LensTest, ASeparationThatIsNotAPositiveNumberIsIgnored) {
    Make(2400, 1080);
    eng::Rect before = rig.camL->pixelRect();
    for (float v : {0.f, -1.f, std::nanf("")}) hub->OnAdjustLens(v);
    EXPECT_EQ(hub->AdjustLensV, 1.f);
    ExpectRect(rig.camL->pixelRect(), before);
    EXPECT_EQ(world.log().Count("ddd OnAdjustLens(): separation"), 3);
}

// A hub without lens objects or cameras (a scene that has none) places nothing and does not fail.
TEST_F(LensTest, HubWithoutLensObjectsOnlyKeepsTheNumbers) {
    world.Build([&] {
        root = Object::CreateUI("CanvasScene");
        hub = root->AddComponent<CanvasScene>();
    });
    world.Step(3);
    EXPECT_NEAR(hub->AdjustLensV, 1920.f / 2 / 1080, 1e-5f);
    hub->OnAdjustLens(1.2f);
    EXPECT_NEAR(hub->AdjustLensV, 1920.f / 2 / 1080, 1e-5f);
}

// ---- Keys per scene family ----

struct FamilyCase {
    const char* scene;
    const char* key;    // the key this family reads and writes
    const char* other;  // the key it leaves alone
};

class Families : public LensTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(Families, EachFamilyReadsSavesAndResetsOnlyItsOwnKey) {
    const FamilyCase& c = GetParam();
    Prefs::SetFloat(c.key, 1.05f);
    Prefs::SetFloat(c.other, 1.08f);
    Make(2400, 1080, c.scene);
    EXPECT_FLOAT_EQ(hub->AdjustLensV, 1.05f);

    hub->OnOpenAdjustLens();
    auto* panel = Panel<qm::AdjustLensUI>("AdjustLensUI(Clone)");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->adKey, c.key);
    EXPECT_TRUE(panel->SavedTextG->activeSelf());
    panel->_slider->SetValue(1.1f);
    panel->OnSave();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(c.key), 1.1f);
    panel->OnRetry();
    EXPECT_FALSE(Prefs::HasKey(c.key));
    EXPECT_FLOAT_EQ(Prefs::GetFloat(c.other), 1.08f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Families,
                         ::testing::Values(FamilyCase{"GeneralLR", kKeyLR, kKey}, FamilyCase{"General", kKey, kKeyLR},
                                           FamilyCase{"MR", kKey, kKeyLR}),
                         [](const auto& info) { return std::string(info.param.scene); });

// ---- Lens panel ----

TEST_F(LensTest, LensPanelChangesLiveSavesAndResets) {
    Make(2400, 1080);
    root->SendMessage("OnOpenAdjustLens");
    auto* panel = Panel<qm::AdjustLensUI>("AdjustLensUI(Clone)");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(hub->tmpObjs.empty());
    EXPECT_EQ(hub->tmpObjs.back().get(), panel->gameObject());
    EXPECT_EQ(panel->cSceneScr.get(), hub);
    EXPECT_FLOAT_EQ(panel->_slider->value(), 1.f);
    EXPECT_EQ(panel->_text->text, "1");
    EXPECT_FALSE(panel->SavedTextG->activeSelf());

    panel->_slider->SetValue(1.05f);  // the slider's change event drives the viewports
    EXPECT_FLOAT_EQ(hub->AdjustLensV, 1.05f);
    EXPECT_EQ(panel->_text->text, "1.05");
    ExpectRect(rig.camL->pixelRect(), {660 - 0.05f * 540 - 540, 0, 1080, 1080});
    EXPECT_FALSE(Prefs::HasKey(kKey));  // only a save writes

    panel->_slider->SetValue(1.5f);  // beyond what the screen holds: the hub caps it
    EXPECT_NEAR(hub->AdjustLensV, 1200.f / 1080, 1e-5f);
    panel->OnSave();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(kKey), 1.5f);  // the slider's value is what is saved
    EXPECT_TRUE(panel->SavedTextG->activeSelf());

    panel->OnRetry();
    EXPECT_FALSE(Prefs::HasKey(kKey));
    EXPECT_FLOAT_EQ(panel->_slider->value(), 1.f);
    EXPECT_EQ(hub->AdjustLensV, 1.f);
    ExpectRect(rig.camL->pixelRect(), {120, 0, 1080, 1080});
    EXPECT_FALSE(panel->SavedTextG->activeSelf());

    eng::Ref<Object> o = panel->gameObject();
    root->SendMessage("OnQuit");  // the back key closes it
    EXPECT_FALSE(o);
    EXPECT_TRUE(hub->tmpObjs.empty());
    panel->OnClose();  // a second close is harmless
    EXPECT_FALSE(world.log().Contains("不存在的obj"));
}

TEST_F(LensTest, OpeningAndClosingThePanelsWritesNothing) {
    Make(2000, 1200);
    const float placed = hub->AdjustLensV;
    const eng::Rect left = rig.camL->pixelRect();
    eng::Screen::SetBrightness(0.3f);

    hub->OnOpenAdjustLens();
    auto* lens = Panel<qm::AdjustLensUI>("AdjustLensUI(Clone)");
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->_text->text, "0.8333333");
    lens->OnClose();
    hub->OnOpenColorAdjust();
    auto* colour = Panel<qm::BrightnessAdjUI>("BrightnessAdjUI(Clone)");
    ASSERT_NE(colour, nullptr);
    EXPECT_FALSE(colour->isChangeBri);
    colour->OnClose();

    EXPECT_FALSE(Prefs::HasKey(kKey));
    EXPECT_FALSE(Prefs::HasKey("Screenbrightness"));
    EXPECT_FLOAT_EQ(eng::Screen::brightness(), 0.3f);
    EXPECT_EQ(hub->AdjustLensV, placed);
    ExpectRect(rig.camL->pixelRect(), left);
    EXPECT_TRUE(hub->tmpObjs.empty());
}

TEST_F(LensTest, UnsavedSeparationLastsOnlyForTheScene) {
    Make(2400, 1080);
    hub->OnOpenAdjustLens();
    auto* panel = Panel<qm::AdjustLensUI>("AdjustLensUI(Clone)");
    panel->_slider->SetValue(0.7f);
    panel->OnClose();
    EXPECT_FLOAT_EQ(hub->AdjustLensV, 0.7f);
    Make(2400, 1080);  // the next scene start
    EXPECT_EQ(hub->AdjustLensV, 1.f);
}

// ---- Colour panel ----

TEST_F(LensTest, ColourPanelEnablesBothEffectsAndStartsFromTheLeftOne) {
    Make(2400, 1080);
    ASSERT_FALSE(rig.colourL->enabled());  // off until the panel is opened
    ASSERT_FALSE(rig.colourR->enabled());
    rig.colourL->brightness = 1.4f;
    rig.colourL->contrast = 0.8f;
    rig.colourL->saturation = 0.5f;
    eng::Screen::SetBrightness(0.7f);

    root->SendMessage("OnOpenColorAdjust");
    auto* panel = Panel<qm::BrightnessAdjUI>("BrightnessAdjUI(Clone)");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(hub->tmpObjs.back().get(), panel->gameObject());
    EXPECT_EQ(panel->caeL.get(), rig.colourL);
    EXPECT_EQ(panel->caeR.get(), rig.colourR);
    EXPECT_TRUE(rig.colourL->enabled());
    EXPECT_TRUE(rig.colourR->enabled());
    Object* box = panel->gameObject()->child(0);
    const float want[3] = {1.4f, 0.8f, 0.5f};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(box->child(i)->GetComponent<eng::Slider>()->value(), want[i]);
    EXPECT_EQ(panel->brightnessText->text, "1.4");
    EXPECT_FLOAT_EQ(panel->sli_Brightness->value(), 0.7f);
    EXPECT_EQ(panel->brightnessSysText->text, "0.7");
    EXPECT_EQ(rig.colourR->brightness, 1.f);  // nothing is copied until a slider moves

    root->SendMessage("OnQuit");
    EXPECT_TRUE(rig.colourL->enabled());  // they stay on
    EXPECT_TRUE(hub->tmpObjs.empty());
}

TEST_F(LensTest, ColourSlidersSetBothEffects) {
    Make(2400, 1080);
    hub->OnOpenColorAdjust();
    auto* panel = Panel<qm::BrightnessAdjUI>("BrightnessAdjUI(Clone)");
    ASSERT_NE(panel, nullptr);
    Object* box = panel->gameObject()->child(0);
    struct Case {
        int child;
        float qm::ColorAdjustEffect::*value;
        eng::Ref<eng::Text> qm::BrightnessAdjUI::*text;
    };
    const Case cases[] = {{0, &qm::ColorAdjustEffect::brightness, &qm::BrightnessAdjUI::brightnessText},
                          {1, &qm::ColorAdjustEffect::contrast, &qm::BrightnessAdjUI::contrastText},
                          {2, &qm::ColorAdjustEffect::saturation, &qm::BrightnessAdjUI::saturationText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        box->child(c.child)->GetComponent<eng::Slider>()->SetValue(1.25f);
        EXPECT_FLOAT_EQ(rig.colourL->*c.value, 1.25f);
        EXPECT_FLOAT_EQ(rig.colourR->*c.value, 1.25f);
        EXPECT_EQ((panel->*c.text)->text, "1.25");
    }
    panel->OnClose();
    EXPECT_FALSE(Prefs::HasKey("Screenbrightness"));  // colours are never saved
}

TEST_F(LensTest, ScreenBrightnessIsSavedOnCloseOnlyAfterAChange) {
    Make(2400, 1080);
    eng::Screen::SetBrightness(0.5f);
    hub->OnOpenColorAdjust();
    auto* panel = Panel<qm::BrightnessAdjUI>("BrightnessAdjUI(Clone)");
    ASSERT_NE(panel, nullptr);
    panel->sli_Brightness->SetValue(0.8f);
    EXPECT_FLOAT_EQ(eng::Screen::brightness(), 0.8f);
    EXPECT_EQ(panel->brightnessSysText->text, "0.8");
    EXPECT_TRUE(panel->isChangeBri);
    EXPECT_FALSE(Prefs::HasKey("Screenbrightness"));  // not while the panel is open
    root->SendMessage("OnQuit");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Screenbrightness"), 0.8f);

    // A later panel that changes nothing leaves the saved value alone, though the screen moved on.
    eng::Screen::SetBrightness(0.2f);
    hub->OnOpenColorAdjust();
    Panel<qm::BrightnessAdjUI>("BrightnessAdjUI(Clone)")->OnClose();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Screenbrightness"), 0.8f);
}

// ---- The rig ----

TEST_F(LensTest, RigKeepsGivenCamerasAndTheirEffects) {
    eng::Camera *left = nullptr, *right = nullptr;
    qm::ColorAdjustEffect* own = nullptr;
    world.Build([&] {
        Object* head = Object::Create("Head");
        left = Object::Create("EyeL", head)->AddComponent<eng::Camera>();
        right = Object::Create("EyeR", head)->AddComponent<eng::Camera>();
        own = left->gameObject()->AddComponent<qm::ColorAdjustEffect>();
        root = qm::kit::CanvasRoot("CanvasScene");
        hub = root->AddComponent<CanvasScene>();
        Object::CreateUI("EventPanel", root);
        rig = qm::scenes::AddEyeRig(hub, {.camL = left, .camR = right, .distortion = true});
    });
    EXPECT_EQ(hub->camL.get(), left);
    EXPECT_EQ(hub->camR.get(), right);
    EXPECT_EQ(rig.colourL, own);
    EXPECT_EQ(left->gameObject()->GetComponents<qm::ColorAdjustEffect>().size(), 1u);
    EXPECT_EQ(rig.colourR->shader, eng::ColorAdjustShader());
    ASSERT_NE(rig.distortR, nullptr);
    ASSERT_NE(rig.distortR->mat, nullptr);
    EXPECT_EQ(rig.distortR->mat->shaderName(), eng::kLensDistortShaderName);
    EXPECT_EQ(root->child(0)->name(), "EventPanel");  // the panel stays child 0
    EXPECT_EQ(Object::Find("CameraL"), nullptr);
}

TEST_F(LensTest, SceneGeneralCarriesTheRig) {
    world.engine().LoadSceneNow("SceneGeneral");
    world.Step(3);
    Object* canvas = Object::Find("CanvasScene");
    ASSERT_NE(canvas, nullptr);
    auto* h = canvas->GetComponent<CanvasScene>();
    ASSERT_TRUE(h->camL && h->camR && h->LensControlT && h->LensRecL && h->LensLMask);
    ExpectRect(h->camL->pixelRect(), {0, 60, 960, 960});  // 1920 x 1080: separation 960/1080
    ExpectRect(h->camR->pixelRect(), {960, 60, 960, 960});
    EXPECT_NE(h->camL->gameObject()->GetComponent<qm::ColorAdjustEffect>(), nullptr);
}

}  // namespace
