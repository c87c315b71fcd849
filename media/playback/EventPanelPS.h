// The segmentation photo panel of the scene "MR_PS" (child 0 of the scene canvas). Pictures only: each
// chosen picture goes to the cloud image-segmentation service and the cut-out that comes back is shown
// over the camera picture behind the panel. It does not share EventPanelBase: it keeps its own three path
// slots (TempPath) and shares the layout statics (currScreen, doubleType, isDouble) of PlaybackState.
//
// A segmentation is a chain of routines: StartSegmentHDBody (the picture), on a failure TranscodingT2D
// (the decoded picture re-encoded as PNG) and StartSegmentHDBody once more with that PNG. The service call
// and the result's download run on the polled HTTP client; the routine waits for them. Each chain has its
// own temporary PNG beside "<cache>/000.png" ("000-<n>.png"), removed after the retry, and writes the slot
// that is current when its result arrives.
//
// Messages: "GetTexture2D" (string path), "WaitNextPlay" (string path), "OnNextPlay" (int),
// "OnSysUIShow" (bool), "MenuWorldInit" (MenuWorld), "SwitchToDouble" (int ScreenLayout), "OnZoomIn",
// "OnZoomOut" (bool isDown). Bound to controls: "OnDoubleClick", "OnStartDoubleClick",
// "RotateShowRawImage". Timers: "_OnDoubleClick", "RestCount", "Zooming". Routines: "Start2",
// "OnDoubleClick2", "StartSegmentHDBody", "TranscodingT2D".
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/l10n/StringTable.h"

namespace eng {
class RawImage;
class RectTransform;
class StringTable;
class Texture2D;
class UiImage;
}  // namespace eng

namespace qm {

class CanvasScene;
class MenuWorld;

class EventPanelPS : public eng::Component {
    QM_COMPONENT(EventPanelPS, eng::Component)
public:
    static void Bind(eng::ClassBinder<EventPanelPS>& b);

    static constexpr const char* kNoNetworkText =
        "Need to use WLAN or Cellular data!\n\n需要连接网络！请在设置中允许此APP使用WLAN或蜂窝数据\n\n"
        "WLANまたはセルラーデータを使用する必要があります！\n\nWLAN 또는 셀룰러 데이터를 사용해야 합니다!\n\n"
        "Необходимо использовать WLAN или сотовую связь!";
    static constexpr const char* kNoAlbumText = "您已拒绝相册访问权限，请在系统设置中开启！";
    static constexpr float kMinZoom = 0.15f, kMaxZoom = 20.f;
    static constexpr float kLongSide = 880.f;  // a cut-out's longer side before zoom
    // The largest cut-out picture downloaded ("segmentation.maxResultBytes" overrides).
    static constexpr int kDefaultMaxResultBytes = 64 << 20;

    // Path of the picture whose cut-out each screen slot shows; "" = empty. Memory only, survives
    // scene loads; written only when a cut-out is shown.
    static std::array<std::string, 3> TempPath;

    // ---- Template settings ----
    eng::Ref<CanvasScene> canSceScr;  // the hub; found from the panel when not set
    std::array<eng::Ref<eng::RectTransform>, 3> ShowRawImageRecT;  // each carries a RawImage
    eng::Ref<eng::RectTransform> DoubleScreenRecT;
    eng::Ref<eng::Object> OpenMenuAG, OpenMenuBG;
    eng::Ref<eng::Object> StartTextG;
    eng::Ref<eng::Object> PromptTextG;  // with a Text on it or its child 0
    eng::Ref<eng::UiImage> _EventPanelBut;
    std::string ProcessingPrompt = "可能需要数秒，云AI处理中...";
    eng::LocalizedStringTable MyStringTable{"MyStringTableVary"};

    // ---- State ----
    std::array<eng::Vector2, 3> SetShowRawImageSizes{{{880, 880}, {500, 500}, {500, 500}}};
    std::array<float, 3> scaleV{1, 1, 1};
    std::array<unsigned, 3> selfAngInx{0, 0, 0};
    std::array<unsigned, 4> Angs{0, 90, 180, 270};
    // Pixel size of the cut-out each slot shows (0 x 0: none in this scene).
    std::array<eng::Vector2, 3> OriTexSize{};
    int clickCount = 0;
    std::uint8_t UIShowCount = 0;
    float ZoomType = 0;
    float tmpDis = 0, OffsetX = 0, OffsetY = 0;
    eng::Ref<MenuWorld> MenuWorldClone;

    void Start() override;
    void Update() override;

    eng::Routine Start2();
    void LoadStrings(eng::StringTable& table);

    // Taps and picks.
    void OnDoubleClick();
    eng::Routine OnDoubleClick2();
    void _OnDoubleClick();
    void OnStartDoubleClick();
    void RestCount();
    void PickImageOrVideo();
    void NoAlbumPermission();
    void GetTexture2D(std::string path);
    void WaitNextPlay(std::string path);
    void OnNextPlay(int dir);
    void OnSysUIShow(bool show);
    void MenuWorldInit(MenuWorld* menu);

    // The chain.
    eng::Routine StartSegmentHDBody(std::string path, std::string tranPath);
    eng::Routine TranscodingT2D(std::string path);
    void GetTexture2DResult(eng::Texture2D* texture, const std::string& path);
    void ShowRImageRTextureAdjustment();

    // Layout, rotation, zoom.
    void RotateShowRawImage();
    void SwitchToDouble(int type);
    void SwitchScreenMode(int type);
    void DoubleZoom();
    void OnZoomIn(bool isDown);
    void OnZoomOut(bool isDown);
    void Zooming();

    // Pointer positions in screen pixels, from the drag forwarder _EventPanelPS.
    void OnBeginDrag(float x, float y);
    void OnDrag(float x, float y);
    void OnEndDrag(float x, float y);

    // The temporary PNG of the chains: "<cache>/000.png"'s place, one file per chain.
    static std::string TempPngPath(int chain);

private:
    int Slot() const;
    CanvasScene* Hub();
    eng::RawImage* Picture(int slot) const;
    void ShowPrompt(bool show);
    void Fail();  // the failure prompt, the overlay down
    void ApplySize(int slot);
    void ZoomButton(float type, bool isDown);
    int chains_ = 0;
};

}  // namespace qm
