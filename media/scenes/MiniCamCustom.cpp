/*
 * Starts the device camera once permission is settled and shows its picture on a raw image.
 * StartCam does the whole start-up as one coroutine; it is entered from Start and again when focus
 * returns after the settings page was opened. The webcamTexture reference is the shared state: the
 * enable, disable and release paths act only while it is live, so they do nothing before the
 * camera is created or after it is freed. Objects can go while the coroutine is suspended, so
 * references are looked up again after the waits.
 */
#include "media/scenes/MiniCamCustom.h"

#include "platform/device/Gallery.h"
#include "platform/device/Permission.h"
#include "platform/device/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/media/WebCamTexture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "shell/CanvasScene.h"

namespace qm {

void MiniCamCustom::Bind(eng::ClassBinder<MiniCamCustom>& b) {
    // InvokeRepeating in StartCam finds its target by name, so the timer's name here and there
    // must stay the same.
    b.Method("OnLoadScenes", &MiniCamCustom::OnLoadScenes)
        .Method("ScreenOrientationDetect", &MiniCamCustom::ScreenOrientationDetect)
        .Method("StartCam", &MiniCamCustom::StartCam);
}

void MiniCamCustom::Start() { StartCoroutine(StartCam()); }

eng::Routine MiniCamCustom::StartCam() {
    co_await eng::WaitForSeconds(0.1f);
    if (eng::Permission::HasUserAuthorizedPermission(eng::Permission::Camera)) {
        co_await eng::WaitForSeconds(0.1f);
    } else {
        // StartCam can run more than once on the same component, so a yes left from an earlier run
        // must not answer this question.
        answerYes_ = false;
        CanvasScene* hub = cSceneScr.live();
        if (!hub) {
            eng::Log::Warning("ddd MiniCamCustom: no hub to ask for the camera through; no camera picture");
            co_return;
        }
        eng::Ref<eng::Button> action = hub->OnPromptMsgButton2(kExplainText, kExplainBack, kExplainAsk);
        if (eng::Button* b = action.live()) {
            eng::Ref<MiniCamCustom> self(this);
            // The listener captures a reference instead of the bare pointer: a click that arrives
            // after the component is destroyed finds nothing and is ignored.
            b->onClick.AddListener(self, [self] {
                if (MiniCamCustom* s = self.live()) s->answerYes_ = true;
            });
        }
        // Either button closes the dialog; the action button going away ends the question.
        eng::WaitAwaiter dialogGone = eng::WaitWhile([action] { return static_cast<bool>(action); });
        co_await dialogGone;
        // Anything that removes the dialog without a click on the action button ends here, not
        // only the back button.
        if (!answerYes_) {
            eng::SceneManager::LoadScene(0);
            co_return;
        }
        co_await eng::WaitForSeconds(0.5f);
        eng::Permission::RequestUserPermission(eng::Permission::Camera);
        // The system's dialog answers when the user does, not after a fixed time: wait for it.
        eng::WaitAwaiter answered = eng::WaitWhile([] { return eng::Permission::IsAsking(eng::Permission::Camera); });
        co_await answered;
        if (!eng::Permission::HasUserAuthorizedPermission(eng::Permission::Camera)) {
            // The hub is looked up again because it may have gone during the waits; without it the
            // routine ends with no refusal prompt.
            if (CanvasScene* hub = cSceneScr.live()) {
                eng::Ref<MiniCamCustom> self(this);
                if (eng::Button* b = hub->OnPromptMsgButton2(kRefusedText, kRefusedClose, kRefusedAction))
                    b->onClick.AddListener(self, [self] {
                        // Raised before the settings open, so that OnApplicationFocus already
                        // finds it when the user comes back.
                        if (MiniCamCustom* s = self.live()) s->isOpeningPermission = true;
                        eng::Gallery::OpenSettings();
                    });
            }
            co_return;
        }
        co_await eng::WaitForSeconds(0.1f);
    }

    if (eng::WebCamTexture::devices().empty()) co_return;  // no camera: no picture
    webcamTexture = eng::WebCamTexture::Create();
    co_await eng::WaitForSeconds(0.1f);
    eng::WebCamTexture* cam = webcamTexture.live();
    if (!cam) co_return;  // freed by a scene switch meanwhile
    eng::RawImage* preview = PreviewPanel.live();
    if (preview) {
        preview->texture = cam;
        preview->color = eng::Color(1, 1, 1, 1);
    }
    cam->Play();
    if (preview) preview->texture = cam;
    // A run that ended at the refusal prompt never reached this line, so the rerun after the
    // settings page adds no second timer.
    InvokeRepeating("ScreenOrientationDetect", 1.f, 1.f);
    co_await eng::WaitForSeconds(1.f);
    // The camera reports its real size once its first frame is in; read it now.
    cam = webcamTexture.live();
    // The height test guards the division below. A 1280 x 720 picture gives a ratio of about 1.78.
    if (!cam || cam->height() <= 0) co_return;
    if (eng::AspectRatioFitter* fitter = previewAspectFitter.live())
        fitter->SetAspectRatio(static_cast<float>(cam->width()) / static_cast<float>(cam->height()));
}

void MiniCamCustom::OnLoadScenes() {
    ++loadScenesCount;
    FreeCamera();
}

// A scene change that did not come through the hub must not leave the camera running either.
void MiniCamCustom::OnDestroy() { FreeCamera(); }

// Both OnLoadScenes and OnDestroy come through here; the second call finds the reference empty and
// returns. The preview lets go of the texture before it is destroyed, so that the raw image is not
// left pointing at a dead one.
void MiniCamCustom::FreeCamera() {
    eng::WebCamTexture* cam = webcamTexture.live();
    if (!cam) return;
    cam->Stop();
    if (eng::RawImage* preview = PreviewPanel.live()) preview->texture = nullptr;
    eng::Destroy(cam);
    webcamTexture.Reset();
}

void MiniCamCustom::OnEnable() {
    // The first enable comes before StartCam has made a texture and does nothing; later ones
    // resume the camera that OnDisable stopped.
    if (eng::WebCamTexture* cam = webcamTexture.live(); cam && !cam->isPlaying()) cam->Play();
}

void MiniCamCustom::OnDisable() {
    if (eng::WebCamTexture* cam = webcamTexture.live(); cam && cam->isPlaying()) cam->Stop();
}

void MiniCamCustom::OnApplicationFocus(bool focused) {
    if (!focused || !isOpeningPermission) return;
    // Cleared before the permission is tested, so one trip to the settings gives one retry, even
    // if the camera is still refused.
    isOpeningPermission = false;
    if (eng::Permission::HasUserAuthorizedPermission(eng::Permission::Camera)) StartCoroutine(StartCam());
}

void MiniCamCustom::ScreenOrientationDetect() {
    eng::RawImage* preview = PreviewPanel.live();
    if (!preview) return;
    const eng::ScreenOrientation o = eng::Screen::orientation();
    // Any other orientation matches neither branch and keeps the last rotation.
    if (o == eng::ScreenOrientation::LandscapeLeft)
        preview->transform()->SetLocalEulerAngles({0, 0, 0});
    else if (o == eng::ScreenOrientation::LandscapeRight)
        preview->transform()->SetLocalEulerAngles({0, 0, 180});
}

}  // namespace qm
