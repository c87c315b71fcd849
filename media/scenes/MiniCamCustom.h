// The mixed-reality camera background: the phone camera's live picture on a full-screen raw image
// behind the media. It asks for the camera permission with its own explanations, starts the camera,
// keeps the picture upright between the two landscape orientations, fits the element to the camera's
// aspect ratio, and frees the camera before a scene change ("OnLoadScenes", sent by the hub) and
// stops/plays it when its object is disabled/enabled.
//
// Start routine ("StartCam"): 0.1 s; granted: 0.1 s and on to the camera. Else the explanation prompt
// ("返回" loads build index 0; "申请": 0.5 s, the system request, then the wait for its answer); still
// not granted: the refusal prompt, whose "去开启" opens the app's settings page and sets
// isOpeningPermission. The camera: none on the device, no picture; else the texture (0.1 s), shown,
// played, the "ScreenOrientationDetect" timer (1 s, every 1 s), and 1 s later the fitter's ratio.
//
// Messages: "OnLoadScenes". Timer: "ScreenOrientationDetect". Routine: "StartCam".
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace eng {
class AspectRatioFitter;
class RawImage;
class WebCamTexture;
}  // namespace eng

namespace qm {

class CanvasScene;

class MiniCamCustom : public eng::Component {
    QM_COMPONENT(MiniCamCustom, eng::Component)
public:
    static void Bind(eng::ClassBinder<MiniCamCustom>& b);

    static constexpr const char* kExplainText = "需要相机访问权限，以相机实时画面作为背景，来实现混合现实效果";
    static constexpr const char* kExplainBack = "返回";
    static constexpr const char* kExplainAsk = "申请";
    static constexpr const char* kRefusedText =
        "此场景需要用相机实时画面作为背景，来实现混合现实效果！您已拒绝相机使用权限，请在系统设置中开启";
    static constexpr const char* kRefusedClose = "关闭";
    static constexpr const char* kRefusedAction = "去开启";

    // ---- Scene settings ----
    eng::Ref<CanvasScene> cSceneScr;
    eng::Ref<eng::RawImage> PreviewPanel;
    eng::Ref<eng::AspectRatioFitter> previewAspectFitter;

    // ---- State ----
    eng::Ref<eng::WebCamTexture> webcamTexture;  // empty until started, and again after "OnLoadScenes"
    bool isOpeningPermission = false;            // the user was sent to the settings to allow the camera
    int loadScenesCount = 0;                     // "OnLoadScenes" calls received

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    eng::Routine StartCam();
    // Stops and frees the camera picture before the scene goes; the orientation timer stays.
    void OnLoadScenes();
    void ScreenOrientationDetect();

private:
    void FreeCamera();
    bool answerYes_ = false;
};

}  // namespace qm
