// The mixed-reality camera background: its timeline on the moving pattern, the permission prompts,
// the orientation check and its lifecycle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "media/scenes/MiniCamCustom.h"
#include "platform/device/Application.h"
#include "platform/device/Permission.h"
#include "platform/device/Screen.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/media/WebCamTexture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "shell/CanvasScene.h"
#include "shell/PromptMsgButton.h"
#include "support/TestWorld.h"

namespace {

using namespace eng;
using qm::MiniCamCustom;

// Runs MiniCamCustom in a small hand-built world and checks it against the game clock. Build wires
// a hub, a preview image and an aspect fitter into the component; RunTo then steps frames, and the
// tests read the outcome from the preview's texture, the fitter's ratio and the prompt held by the
// hub. Permissions, camera devices and scripted answers live in services of the world's engine. A
// test that sets a permission state or a device list does so before Build, because the component's
// timeline starts running with the first steps.
class CameraBackground : public qmtest::WorldTest {
protected:
    // Without the hub the component's cSceneScr stays unset, though the hub object itself is still
    // in the scene.
    void Build(bool withHub = true) {
        world.Build([&] {
            Object* root = Object::CreateUI("CanvasScene");
            root->AddComponent<Canvas>();
            hub = root->AddComponent<qm::CanvasScene>();
            Object* p = Object::CreateUI("PreviewPanel", root);
            preview = p->AddComponent<RawImage>();
            fitter = p->AddComponent<AspectRatioFitter>();
            // A start ratio of 1 differs from the 1280/720 of the pattern, so the tests can tell
            // whether the fit has run.
            fitter->SetAspectRatio(1);
            cam = Object::Create("MiniCamCustom")->AddComponent<MiniCamCustom>();
            if (withHub) cam->cSceneScr = hub;
            cam->PreviewPanel = preview;
            cam->previewAspectFitter = fitter;
        });
    }
    PermissionService& perm() { return world.engine().Service<PermissionService>(); }
    // Runs until the game clock reaches `t`.
    void RunTo(double t) {
        while (Time::time() < t - 1e-9) world.Step();
    }
    // Looks the prompt up again on each call, so a prompt that has gone since reads as null rather
    // than as an old pointer.
    qm::PromptMsgButton* Prompt() {
        Object* o = hub->ShowingMsgClone2.live();
        return o ? o->GetComponent<qm::PromptMsgButton>() : nullptr;
    }
    // Gives an empty string when no prompt is up, so a text comparison fails cleanly instead of
    // dereferencing null.
    std::string PromptText() {
        qm::PromptMsgButton* p = Prompt();
        return p ? p->tranStr : "";
    }
    // A failed ASSERT here returns from this helper only; the calling test carries on after it.
    void PressAction() {
        ASSERT_NE(Prompt(), nullptr);
        Prompt()->FuncButton->SendMessage("Press");
    }
    // A texture that plays is not enough: the preview must also be showing one.
    bool Running() { return cam->webcamTexture && cam->webcamTexture->isPlaying() && preview->texture; }

    qm::CanvasScene* hub = nullptr;
    RawImage* preview = nullptr;
    AspectRatioFitter* fitter = nullptr;
    MiniCamCustom* cam = nullptr;
};

TEST_F(CameraBackground, GrantedCameraPlaysAfterThreeShortWaitsAndFitsASecondLater) {
    perm().SetState(Permission::Camera, PermissionState::Granted);
    Build();
    // The three waits end at about 0.3 s, so 0.28 and 0.33 bracket the start. RunTo stops on the
    // first frame at or after its time, which is why the checks keep some distance from the exact
    // moment.
    RunTo(0.28);
    EXPECT_FALSE(preview->texture) << "not before the three 0.1-s waits";
    RunTo(0.33);
    ASSERT_TRUE(Running());
    EXPECT_EQ(preview->color, Color(1, 1, 1, 1));
    EXPECT_EQ(Prompt(), nullptr);
    RunTo(0.36);
    EXPECT_EQ(cam->webcamTexture->width(), 1280) << "the real size with the first frame";
    // The camera starts near 0.3 s and the ratio is read one second later, near 1.3 s: at 1.28 it
    // is still the 1 from Build, at 1.34 it is 1280/720, about 1.78.
    RunTo(1.28);
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 1.f) << "the ratio is read 1 s after the start";
    RunTo(1.34);
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 1280.f / 720.f);
    EXPECT_EQ(perm().requestCount(), 0);
}

// The prompt flow: what the user answers and where the scene ends up.
struct FlowCase {
    const char* name;
    bool systemAllows;
    bool goToSettings;  // press "去开启" on the refusal prompt
    // Only read when goToSettings is set.
    bool allowInSettings;
    bool running;       // at the end
    // Describes the moment 1.5 s after the first press, before any visit to the settings.
    bool refusalShown;
};
class PromptFlow : public CameraBackground, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PromptFlow, EndsWhereTheUserLeadsIt) {
    const FlowCase& c = GetParam();
    perm().QueueAnswer(c.systemAllows);
    perm().SetAnswerDelayFrames(40);  // the dialog is up far longer than a fixed 0.5 s
    Build();
    RunTo(0.2);
    EXPECT_EQ(PromptText(), MiniCamCustom::kExplainText);
    // Taken before the press, so the later times count from the press itself and not from the
    // nominal 0.2 s.
    const double pressed = Time::time();
    PressAction();
    // The request is due 0.5 s after the press; 0.45 and 0.53 bracket it. The 40-frame dialog must
    // then outlast the checks at 1.0 s and be answered before those at 1.5 s.
    RunTo(pressed + 0.45);
    EXPECT_EQ(perm().requestCount(), 0) << "0.5 s after the answer";
    RunTo(pressed + 0.53);
    EXPECT_EQ(perm().requestCount(), 1);
    RunTo(pressed + 1.0);
    EXPECT_FALSE(Running()) << "the dialog is still up";
    EXPECT_EQ(Prompt(), nullptr) << "no refusal while the system dialog is up";
    RunTo(pressed + 1.5);
    // Compares two booleans, so the allowed case also proves that the refusal text is absent.
    EXPECT_EQ(PromptText() == MiniCamCustom::kRefusedText, c.refusalShown);
    if (c.goToSettings) {
        // Has to be queued before the press, since the press is what starts the settings visit
        // that applies it.
        if (c.allowInSettings) perm().QueueSettingsChange(Permission::Camera, PermissionState::Granted);
        PressAction();
        EXPECT_TRUE(cam->isOpeningPermission);
        RunTo(Time::time() + 1.5);
        EXPECT_FALSE(cam->isOpeningPermission);
        EXPECT_EQ(Prompt(), nullptr) << "coming back shows nothing new";
    }
    RunTo(Time::time() + 0.5);
    EXPECT_EQ(Running(), c.running);
    // Still one after a settings visit: a permission granted there is picked up without a second
    // request.
    EXPECT_EQ(perm().requestCount(), 1) << "the system is asked once";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PromptFlow,
    ::testing::Values(FlowCase{"AskedAndAllowed", true, false, false, true, false},
                      FlowCase{"AskedAndRefused", false, false, false, false, true},
                      FlowCase{"SentToSettingsAndAllowedThere", false, true, true, true, true},
                      FlowCase{"SentToSettingsCameBackWithoutAllowing", false, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraBackground, BackOnTheExplanationLoadsTheStartScene) {
    // Gives the engine a different scene name first, so "StartScene" below can only come from
    // closing the prompt.
    world.engine().LoadSceneNow("SceneGeneral");
    Build();
    RunTo(0.2);
    ASSERT_NE(Prompt(), nullptr);
    Prompt()->OnClose();  // "返回"
    RunTo(0.4);
    EXPECT_EQ(world.engine().sceneName(), "StartScene");
}

TEST_F(CameraBackground, NoCameraNoPictureNoMessage) {
    perm().SetState(Permission::Camera, PermissionState::Granted);
    // With the permission granted and the device list empty, the missing camera is the only thing
    // left to stop the picture.
    world.engine().Service<WebCamService>().SetDevices({});
    Build();
    RunTo(2);
    EXPECT_FALSE(cam->webcamTexture);
    EXPECT_FALSE(preview->texture);
    EXPECT_EQ(Prompt(), nullptr);
}

TEST_F(CameraBackground, OrientationTurnsThePreviewWithinASecond) {
    perm().SetState(Permission::Camera, PermissionState::Granted);
    Build();
    RunTo(1.5);
    auto angle = [&] { return preview->transform()->localEulerAngles().z; };
    struct Case {
        ScreenOrientation o;
        float z;
    } cases[] = {{ScreenOrientation::LandscapeRight, 180}, {ScreenOrientation::Portrait, 180},
                 {ScreenOrientation::LandscapeLeft, 0}, {ScreenOrientation::PortraitUpsideDown, 0}};
    // The rows run one after another in the same scene, and each portrait row expects the angle
    // that the landscape row before it left: 180 stays 180, 0 stays 0.
    for (const Case& c : cases) {
        Screen::SetOrientation(c.o);
        // A little more than one second, so a check that runs once a second falls inside the wait
        // whatever its phase.
        RunTo(Time::time() + 1.02);
        EXPECT_NEAR(angle(), c.z, 0.01) << static_cast<int>(c.o);
    }
}

TEST_F(CameraBackground, DisableStopsEnablePlaysWithoutAskingAgain) {
    perm().SetState(Permission::Camera, PermissionState::Granted);
    Build();
    RunTo(1.5);
    ASSERT_TRUE(Running());
    // Both switches are checked without a step in between: stopping and playing happen inside
    // SetActive.
    cam->gameObject()->SetActive(false);
    EXPECT_FALSE(cam->webcamTexture->isPlaying());
    world.Step();
    cam->gameObject()->SetActive(true);
    EXPECT_TRUE(cam->webcamTexture->isPlaying());
    EXPECT_EQ(perm().requestCount(), 0);
}

struct LoadScenesCase {
    const char* name;
    // Game time of the message. With a start near 0.3 s and the fit near 1.3 s, 0.05 falls before
    // the camera, 0.6 between the two and 1.6 after both.
    double at;
    bool cameraAfter;  // "OnLoadScenes" before the camera exists does nothing: it starts later
    // A ratio of 1 means that the fit never took place.
    float ratio;       // at 2.5 s
};
class LoadScenesAt : public CameraBackground, public ::testing::WithParamInterface<LoadScenesCase> {};

TEST_P(LoadScenesAt, FreesTheCameraAndKeepsTheTimer) {
    const LoadScenesCase& c = GetParam();
    perm().SetState(Permission::Camera, PermissionState::Granted);
    Build();
    RunTo(c.at);
    cam->SendMessage("OnLoadScenes");
    EXPECT_FALSE(cam->webcamTexture);
    EXPECT_FALSE(preview->texture) << "the preview lets go of the freed camera";
    RunTo(2.5);
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), c.ratio);
    EXPECT_EQ(Running(), c.cameraAfter);
    EXPECT_TRUE(cam->IsInvoking("ScreenOrientationDetect")) << "the timer survives";
    // Lets the destruction of the freed texture finish before the live ones are counted.
    world.Step(2);
    EXPECT_EQ(world.engine().Service<WebCamService>().liveTextures().size(), c.cameraAfter ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Times, LoadScenesAt,
    ::testing::Values(LoadScenesCase{"BeforeTheCamera", 0.05, true, 1280.f / 720.f},
                      LoadScenesCase{"DuringTheOneSecondWait", 0.6, false, 1.f},
                      LoadScenesCase{"WhenRunning", 1.6, false, 1280.f / 720.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraBackground, WithoutAHubNothingIsAskedAndTheSceneStays) {
    world.engine().LoadSceneNow("SceneGeneral");
    Build(false);
    RunTo(1);
    EXPECT_EQ(world.engine().sceneName(), "SceneGeneral");
    EXPECT_EQ(perm().requestCount(), 0);
}

}  // namespace
