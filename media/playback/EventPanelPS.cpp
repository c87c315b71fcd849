/*
 * Lets the user pick a picture with a double tap, sends it to a cloud segmentation service and
 * lays out the returned cut-out, which can then be turned, zoomed and moved. Slot 0 is the single
 * view, slots 1 and 2 are the halves of the double view. A pick or a message enters
 * StartSegmentHDBody, whose result goes through GetTexture2DResult to
 * ShowRImageRTextureAdjustment. Zoom, pinch and rotation then work on the per-slot base size,
 * scale and angle index kept here. Slot() reads the shared PlaybackState::currScreen at each use,
 * so a change of screen during a wait redirects what follows.
 */
#include "media/playback/EventPanelPS.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "media/library/NextPathScr.h"
#include "media/playback/DoubleZoom.h"
#include "media/playback/PlaybackState.h"
#include "media/scenes/SegmentationClientFactory.h"
#include "platform/device/Application.h"
#include "platform/device/Gallery.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/Menu.h"
#include "shell/MenuWorld.h"
#include "shell/StartScene.h"
#include "vrview/CanvasWorld.h"

namespace qm {

std::array<std::string, 3> EventPanelPS::TempPath{};

namespace {
// The paths are static and outlive a panel, so their reset is registered separately from any
// instance.
const bool kReset = eng::Statics::Register([] { EventPanelPS::TempPath = {}; });

// Seconds. Each tap restarts the timer, so the window runs from the latest tap, not from the
// first.
constexpr float kTapWindow = 0.25f;
// A held button changes the scale by 0.01 every 0.02 s, about 0.5 per second.
constexpr float kZoomPeriod = 0.02f, kZoomStep = 0.01f;
constexpr float kAxisDeadZone = 0.5f;
constexpr float kPinchRate = 0.15f;

using PS = PlaybackState;

bool IsHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
}  // namespace

void EventPanelPS::Bind(eng::ClassBinder<EventPanelPS>& b) {
    // The timer names "_OnDoubleClick", "RestCount" and "Zooming" are also passed as strings to
    // Invoke, InvokeRepeating and CancelInvoke below; rename them in both places, as no compiler
    // error points out a mismatch.
    b.Method("GetTexture2D", &EventPanelPS::GetTexture2D)
        .Method("WaitNextPlay", &EventPanelPS::WaitNextPlay)
        .Method("OnNextPlay", &EventPanelPS::OnNextPlay)
        .Method("OnSysUIShow", &EventPanelPS::OnSysUIShow)
        .Method("MenuWorldInit", &EventPanelPS::MenuWorldInit)
        .Method("SwitchToDouble", &EventPanelPS::SwitchToDouble)
        .Method("OnZoomIn", &EventPanelPS::OnZoomIn)
        .Method("OnZoomOut", &EventPanelPS::OnZoomOut)
        .Method("Zooming", &EventPanelPS::Zooming)
        .Method("OnDoubleClick", &EventPanelPS::OnDoubleClick)
        .Method("OnDoubleClick2", &EventPanelPS::OnDoubleClick2)
        .Method("_OnDoubleClick", &EventPanelPS::_OnDoubleClick)
        .Method("OnStartDoubleClick", &EventPanelPS::OnStartDoubleClick)
        .Method("RestCount", &EventPanelPS::RestCount)
        .Method("RotateShowRawImage", &EventPanelPS::RotateShowRawImage)
        .Method("Start2", &EventPanelPS::Start2)
        .Method("TranscodingT2D", &EventPanelPS::TranscodingT2D);
}

// ---- Helpers ----

int EventPanelPS::Slot() const { return PS::currScreen < 3 ? PS::currScreen : 0; }

// Looks the hub up only while the reference is unset and keeps it for later calls. The result can
// be null, so callers test it.
CanvasScene* EventPanelPS::Hub() {
    if (!canSceScr) canSceScr = CanvasScene::Of(this);
    return canSceScr.live();
}

// Null for a slot outside 0..2, a slot whose rectangle is gone, or one without a RawImage.
eng::RawImage* EventPanelPS::Picture(int slot) const {
    eng::RectTransform* rt = slot >= 0 && slot < 3 ? ShowRawImageRecT[slot].live() : nullptr;
    return rt ? rt->gameObject()->GetComponent<eng::RawImage>() : nullptr;
}

void EventPanelPS::ShowPrompt(bool show) {
    if (eng::Object* p = PromptTextG.live()) p->SetActive(show);
}

// Shared end of every failed chain. It leaves the slot's picture and TempPath as they were; the
// prompt stays until the next StartSegmentHDBody hides it.
void EventPanelPS::Fail() {
    ShowPrompt(true);
    if (CanvasScene* hub = Hub()) hub->LoadingVoideoShow(false, false, "");
}

// Multiplies the unzoomed base size by the zoom, so repeated zooming never accumulates in the
// base: 880 x 660 at scale 0.5 is shown as 440 x 330. The slot is not range-checked here and must
// be 0..2.
void EventPanelPS::ApplySize(int slot) {
    eng::RectTransform* rt = ShowRawImageRecT[slot].live();
    if (!rt) return;
    const eng::Vector2 size = SetShowRawImageSizes[slot] * scaleV[slot];
    rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, size.y);
}

// The chain number keeps overlapping chains from overwriting or deleting each other's file; chain
// 3 gets "000-3.png".
std::string EventPanelPS::TempPngPath(int chain) {
    return eng::AppFolders::CacheFolder() + "/000-" + std::to_string(chain) + ".png";
}

// ---- Start ----

void EventPanelPS::Start() { StartCoroutine(Start2()); }

eng::Routine EventPanelPS::Start2() {
    // With a folder already chosen the start hint is dropped at once, which also lifts the
    // StartTextG block in OnNextPlay.
    if (!CanvasWorld::NewFolderPath.empty())
        if (eng::Object* hint = StartTextG.live()) eng::Destroy(hint);
    if (!StartScene::isSelectLanCN)
        MyStringTable.TableChanged.Subscribe(eng::Ref<eng::EngineObject>(this),
                                             [this](eng::StringTable& table) { LoadStrings(table); });
    co_await eng::WaitForEndOfFrame();
    // The template's own sizes replace the defaults and become the base that ApplySize scales.
    // They are read before SwitchScreenMode so that the switch cannot influence them.
    for (int i = 0; i < 3; ++i)
        if (eng::RectTransform* rt = ShowRawImageRecT[i].live()) SetShowRawImageSizes[i] = rt->sizeDelta();
    // currScreen is static, so a nonzero value here comes from an earlier double view, which is
    // restored with the layout still held in doubleType.
    if (PS::currScreen != 0) SwitchScreenMode(PS::doubleType);
}

// ProcessingPrompt is both the lookup key and the place for the translation. After one successful
// lookup the key is gone, hence the unsubscribe; with no entry the built-in text stays.
void EventPanelPS::LoadStrings(eng::StringTable& table) {
    ProcessingPrompt = table.GetEntry(ProcessingPrompt).value_or(ProcessingPrompt);
    MyStringTable.TableChanged.Unsubscribe(eng::Ref<eng::EngineObject>(this));
}

// ---- Taps ----

void EventPanelPS::OnDoubleClick() { StartCoroutine(OnDoubleClick2()); }

// The short wait lets a change to the button's enabled state take hold before the tap is judged. A
// tap on a disabled button is not counted and does not restart the timer.
eng::Routine EventPanelPS::OnDoubleClick2() {
    co_await eng::WaitForSeconds(0.02f);
    if (eng::UiImage* but = _EventPanelBut.live(); but && !but->enabled()) co_return;
    ++clickCount;
    CancelInvoke("_OnDoubleClick");
    Invoke("_OnDoubleClick", kTapWindow);
}

// Runs once the taps have paused for kTapWindow. In the double view even a single tap selects a
// screen by the pointer's x: on a width of 1000, x = 501 gives screen 2 and x = 500 gives screen
// 1. The selection comes before the pick so that the new picture is aimed at the tapped half.
void EventPanelPS::_OnDoubleClick() {
    if (PS::doubleType != 0) PS::currScreen = eng::Input::mousePosition().x > eng::Screen::width() / 2.f ? 2 : 1;
    if (clickCount >= 2) PickImageOrVideo();
    clickCount = 0;
}

// Unlike OnDoubleClick this opens the picker on the second tap itself; the timer serves only to
// forget a lone tap.
void EventPanelPS::OnStartDoubleClick() {
    ++clickCount;
    CancelInvoke("RestCount");
    Invoke("RestCount", kTapWindow);
    if (clickCount < 2) return;
    clickCount = 0;
    PickImageOrVideo();
}

void EventPanelPS::RestCount() { clickCount = 0; }

void EventPanelPS::PickImageOrVideo() {
    // The cut-out is made by a remote service, so without a network the picker is not opened at
    // all.
    if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable) {
        if (eng::Object* p = PromptTextG.live()) {
            p->SetActive(true);
            eng::Text* t = p->GetComponent<eng::Text>();
            if (!t && p->childCount() > 0) t = p->child(0)->GetComponent<eng::Text>();
            if (t) t->text = kNoNetworkText;
        }
        return;
    }
    // The gallery may answer after the panel is gone. The callback therefore holds a Ref and tests
    // it instead of using a raw this.
    eng::Ref<EventPanelPS> self(this);
    const eng::GalleryPermission state = eng::Gallery::PickImage(
        eng::Ref<eng::EngineObject>(this),
        [self](const std::string& path) {
            EventPanelPS* p = self.live();
            if (!p || path.empty() || eng::Gallery::GetMediaTypeOfFile(path) != eng::GalleryMediaType::Image) return;
            // Keeps the trailing slash: "/a/b/c.png" gives "/a/b/". For a path without a slash,
            // npos + 1 wraps to 0 and the folder becomes empty.
            CanvasWorld::NewFolderPath = path.substr(0, path.rfind('/') + 1);
            p->StartCoroutine(p->StartSegmentHDBody(path, ""));
        },
        "", "image/*");
    eng::Log::Info(std::string("Permission result: ") + eng::GalleryPermissionName(state));
    if (state == eng::GalleryPermission::Denied) NoAlbumPermission();
}

void EventPanelPS::NoAlbumPermission() {
    CanvasScene* hub = Hub();
    if (!hub) return;
    if (eng::Button* b = hub->OnPromptMsgButton2(kNoAlbumText, "关闭", "去开启"))
        b->onClick.AddListener([] { eng::Gallery::OpenSettings(); });
}

void EventPanelPS::GetTexture2D(std::string path) { StartCoroutine(StartSegmentHDBody(path, "")); }

// Filters out empty paths and anything that is not an image before starting a chain; GetTexture2D
// itself makes no such test.
void EventPanelPS::WaitNextPlay(std::string path) {
    if (path.empty() || eng::Gallery::GetMediaTypeOfFile(path) != eng::GalleryMediaType::Image) return;
    GetTexture2D(path);
}

void EventPanelPS::OnNextPlay(int dir) {
    CanvasScene* hub = Hub();
    // Stepping is refused while the hub has its loading overlay, so that steps do not pile up on a
    // running chain, and while the start hint still exists.
    if ((hub && hub->LoadingVoideoClone) || StartTextG) return;
    eng::Object* keeper = gameObject()->child(0);
    NextPathScr* next = keeper ? keeper->GetComponent<NextPathScr>() : nullptr;
    if (!next) {
        eng::Log::Warning("ddd OnNextPlay(): no NextPathScr on the panel's child 0");
        return;
    }
    // Only the presence of the key decides, not its stored value.
    if (eng::Prefs::HasKey("_isNextPlayRecords")) next->nextPath_Coll(dir, gameObject());
    else next->nextPath(dir, gameObject());
}

void EventPanelPS::OnSysUIShow(bool show) {
    // Counts nested openings, and Update ignores zoom input until the count is back at 0. The test
    // before the decrement matters because the counter is an unsigned byte: an extra "hide" would
    // wrap it to 255 and block that input.
    if (show) ++UIShowCount;
    else if (UIShowCount > 0) --UIShowCount;
}

// The panel shows still pictures, so the progress and volume controls are hidden. The menu then
// takes the angle of the current slot, as a later rotation would give it.
void EventPanelPS::MenuWorldInit(MenuWorld* menu) {
    MenuWorldClone = menu;
    if (!menu) return;
    if (eng::Object* g = menu->progressBarG.live()) g->SetActive(false);
    if (eng::Object* g = menu->SoundVolumeG.live()) g->SetActive(false);
    eng::Vector3 e = menu->transform()->localEulerAngles();
    e.z = static_cast<float>(Angs[selfAngInx[Slot()] % 4]);
    menu->transform()->SetLocalEulerAngles(e);
}

// ---- The segmentation chain ----

eng::Routine EventPanelPS::StartSegmentHDBody(std::string path, std::string tranPath) {
    // An empty tranPath marks the first attempt, a filled one the retry with the PNG. Both strings
    // are taken by value because the routine reads them after its waits, when a caller's strings
    // may no longer exist.
    ShowPrompt(false);
    if (CanvasScene* hub = Hub()) hub->LoadingVoideoShow(true, false, ProcessingPrompt);
    co_await eng::WaitForSeconds(0.02f);

    const std::string& source = tranPath.empty() ? path : tranPath;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        eng::Log::Warning("ddd StartSegmentHDBody: cannot open " + source);
        Fail();
        co_return;
    }
    eng::ImageSegClient client = SegmentationClientFactory::CreateClient(InitSet::accId, InitSet::accSecret);
    std::string imageUrl;
    auto call = client.SegmentHDBody(in);
    in.close();
    eng::WaitAwaiter callDone = eng::WaitFor(call);
    co_await callDone;
    const eng::ImageSegClient::Result result = eng::ImageSegClient::ReadResult(*call);
    call->Dispose();
    if (result.ok()) {
        imageUrl = result.imageUrl;
    } else {
        eng::Log::Info(result.serviceError ? "ddd " + result.error : "ddd Exception error: " + result.error);
        // Only the first attempt branches into the PNG retry, so a chain makes at most two service
        // calls. The overlay stays up because the chain goes on there. A failed retry falls
        // through with imageUrl empty, so its temporary file is deleted before Fail.
        if (tranPath.empty()) {
            StartCoroutine(TranscodingT2D(path));
            co_return;
        }
    }
    co_await eng::WaitForEndOfFrame();

    if (!tranPath.empty()) {
        // The error_code overloads do not throw, and a file that cannot be deleted is logged
        // without ending the chain. When remove returns false with no error, the file had already
        // gone, which is not worth a message.
        std::error_code ec;
        if (std::filesystem::exists(tranPath, ec) && !std::filesystem::remove(tranPath, ec) && ec)
            eng::Log::Info("ddd File.Delete: " + ec.message());
    }
    if (imageUrl.empty()) {
        Fail();
        co_return;
    }
    // The address comes from the service's answer, so its scheme is tested before anything is
    // requested.
    if (!IsHttpUrl(imageUrl)) {
        eng::Log::Warning("ddd StartSegmentHDBody: the result address is not http(s); not fetched");
        Fail();
        co_return;
    }
    auto get = eng::HttpRequest::Get(imageUrl);
    // A configured value of 0 or less falls back to the default, 64 << 20 = 67108864 bytes. The
    // limit has to be set before Send.
    const int cap = eng::AppConfig::GetInt("segmentation.maxResultBytes", kDefaultMaxResultBytes);
    get->SetMaxResponseBytes(static_cast<std::size_t>(cap > 0 ? cap : kDefaultMaxResultBytes));
    get->Send();
    eng::WaitAwaiter getDone = eng::WaitFor(get);
    co_await getDone;
    if (get->failed()) {
        get->Dispose();
        Fail();
        co_return;
    }
    // The body is copied because the request is disposed of before the decoding.
    const std::vector<std::uint8_t> bytes(get->bytes().begin(), get->bytes().end());
    get->Dispose();
    eng::Texture2D* tex = eng::Texture2D::Create(2, 2, "SegmentResult");
    const bool decoded = tex->LoadImage(bytes);
    co_await eng::WaitForEndOfFrame();
    // The texture belongs to no control yet and may have been destroyed during the wait, so it is
    // tested again here.
    if (!decoded || !tex->IsAlive()) {
        eng::Destroy(tex);
        Fail();
        co_return;
    }
    // Lets UnloadUnusedAssets reclaim the texture once another cut-out has taken its slot.
    tex->SetUnloadable(true);
    GetTexture2DResult(tex, path);
}

// Gives the service a second form of a picture it did not accept: decoded locally and written out
// as PNG. The waits spread decoding, encoding and writing over several frames, and each texture is
// tested again after a wait.
eng::Routine EventPanelPS::TranscodingT2D(std::string path) {
    co_await eng::WaitForSeconds(0.02f);
    eng::Texture2D* picture = eng::Gallery::LoadImageAtPath(path, -1, true, true, false);
    co_await eng::WaitForEndOfFrame();
    if (!picture || !picture->IsAlive()) {
        eng::Log::Info("ddd 没有文件");
        Fail();
        co_return;
    }
    // The decoded picture, copied whole: on this renderer a texture's pixels are readable as they are.
    eng::Texture2D* copy = eng::Texture2D::Create(picture->width(), picture->height(), "TranscodingT2D");
    copy->pixels() = picture->image();
    copy->Apply();
    eng::Destroy(picture);
    co_await eng::WaitForEndOfFrame();
    // A texture lost during the wait yields an empty buffer, which leaves written false and ends
    // in the same failure branch as a disk error.
    std::vector<std::uint8_t> png = copy->IsAlive() ? copy->EncodeToPNG() : std::vector<std::uint8_t>{};
    eng::Destroy(copy);
    co_await eng::WaitForEndOfFrame();
    const std::string tmp = TempPngPath(++chains_);
    std::error_code ec;
    std::filesystem::create_directories(eng::AppFolders::CacheFolder(), ec);
    bool written = false;
    if (!png.empty()) {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // The flush pushes buffered bytes out before the stream state is read, so a full disk
        // shows up here. A failed open is caught too, as the stream is then already in a failed
        // state.
        written = static_cast<bool>(out.flush());
    }
    co_await eng::WaitForEndOfFrame();
    if (!written) {
        eng::Log::Warning("ddd TranscodingT2D: the temporary PNG could not be written");
        std::filesystem::remove(tmp, ec);
        Fail();
        co_return;
    }
    // The original path travels along with the temporary one, so TempPath and the collect checks
    // see the user's picture and not the PNG.
    StartCoroutine(StartSegmentHDBody(path, tmp));
}

// Takes the slot once at the start, so texture, size and path all land in the same one.
void EventPanelPS::GetTexture2DResult(eng::Texture2D* texture, const std::string& path) {
    CanvasScene* hub = Hub();
    if (hub) hub->LoadingVoideoShow(true, false, "");
    const int c = Slot();
    // Must be set before ShowRImageRTextureAdjustment, which derives the slot's base size from it.
    OriTexSize[c] = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    if (eng::RawImage* pic = Picture(c)) {
        pic->texture = texture;
        pic->color = eng::Color(1, 1, 1, 1);
    }
    ShowRImageRTextureAdjustment();
    if (eng::RectTransform* rt = ShowRawImageRecT[c].live())
        if (eng::Object* first = rt->gameObject()->child(0); first && first->name() == "NoImageSelected")
            eng::Destroy(first);
    if (StartTextG) eng::Destroy(StartTextG);
    // A filled path enables RotateShowRawImage for this slot and stops SwitchScreenMode from
    // laying out the halves afresh.
    TempPath[c] = path;
    if (MenuWorld* m = MenuWorldClone.live()) m->DetectCollect(path);
    if (hub)
        if (Menu* m = hub->menuScrClone.live()) m->DetectCollect(path);
    // Comes after the new texture is assigned, when the slot's former one is no longer in use by
    // it.
    eng::Resources::UnloadUnusedAssets();
    if (hub) hub->LoadingVoideoShow(false, false, "");
}

// Brings angle, base size and zoom of the current slot onto the screen; used after a new cut-out
// and after each rotation. Picture and menu turn by opposite signs of the same angle.
void EventPanelPS::ShowRImageRTextureAdjustment() {
    const int c = Slot();
    const float a = static_cast<float>(Angs[selfAngInx[c] % 4]);
    if (eng::RectTransform* rt = ShowRawImageRecT[c].live()) rt->SetLocalEulerAngles({0, 0, -a});
    if (MenuWorld* m = MenuWorldClone.live()) {
        eng::Vector3 e = m->transform()->localEulerAngles();
        e.z = a;
        m->transform()->SetLocalEulerAngles(e);
    }
    const eng::Vector2 ori = OriTexSize[c];
    // Fits the longer side to kLongSide and keeps the proportions: 1000 x 2000 becomes 440 x 880,
    // 1600 x 1200 becomes 880 x 660. The test avoids a division by zero and keeps the former base
    // size when no cut-out has been shown in this scene.
    if (ori.x > 0 && ori.y > 0) {
        SetShowRawImageSizes[c] = ori.y / ori.x > 1 ? eng::Vector2{ori.x / ori.y * kLongSide, kLongSide}
                                                   : eng::Vector2{kLongSide, ori.y / ori.x * kLongSide};
    }
    scaleV[c] = std::clamp(scaleV[c], kMinZoom, kMaxZoom);
    if (PS::doubleType != 0) {
        ApplySize(c);
        eng::RectTransform* rc = ShowRawImageRecT[c].live();
        const eng::Vector2 sized = rc ? rc->sizeDelta() : eng::Vector2{};
        eng::RawImage* a1 = Picture(1);
        eng::RawImage* b2 = Picture(2);
        // A half without a texture follows the size of the filled one. With slot 2 current and
        // slot 1 empty, slot 1 takes over both the displayed size and the base size; the next
        // block does the reverse.
        if (rc && a1 && !a1->texture && c != 1) {
            if (eng::RectTransform* ra = ShowRawImageRecT[1].live()) ra->SetSizeDelta(sized);
            SetShowRawImageSizes[1] = SetShowRawImageSizes[2];
        }
        if (rc && b2 && !b2->texture && c != 2) {
            if (eng::RectTransform* rb = ShowRawImageRecT[2].live()) rb->SetSizeDelta(sized);
            SetShowRawImageSizes[2] = SetShowRawImageSizes[1];
        }
        DoubleZoom();
    } else {
        ApplySize(0);
    }
}

// ---- Layout, rotation, zoom ----

void EventPanelPS::RotateShowRawImage() {
    const int c = Slot();
    // Nothing to turn in a slot without a picture.
    if (TempPath[c].empty()) return;
    // Steps through 0, 90, 180 and 270 degrees and wraps back to 0.
    selfAngInx[c] = (selfAngInx[c] + 1) % 4;
    ShowRImageRTextureAdjustment();
}

// Type 0 is the single view, 1 puts the halves side by side, 2 stacks them. Values out of range
// and the current type are ignored.
void EventPanelPS::SwitchToDouble(int type) {
    if (type < 0 || type > 2 || type == PS::doubleType) return;
    PS::doubleType = static_cast<std::uint8_t>(type);
    // isDouble still holds the former state here, so it is updated last. Going from 1 to 2 stays
    // within the double view and only needs a new arrangement; going from 0 to 1 has to swap the
    // visible objects.
    if (PS::isDouble == (type > 0)) DoubleZoom();
    else SwitchScreenMode(type);
    PS::isDouble = type > 0;
}

void EventPanelPS::SwitchScreenMode(int type) {
    eng::RectTransform* single = ShowRawImageRecT[0].live();
    eng::RectTransform* dbl = DoubleScreenRecT.live();
    if (type != 0) {
        if (single) single->gameObject()->SetActive(false);
        PS::currScreen = 1;
        eng::RectTransform* a = ShowRawImageRecT[1].live();
        eng::RectTransform* b = ShowRawImageRecT[2].live();
        // Only with both halves empty are they placed afresh as equal squares. For s = 500 and
        // type 1 the frame is 1000 x 500 with the centres at x = -250 and 250; type 2 gives 500 x
        // 1000 with the first half on top at y = 250.
        if (TempPath[1].empty() && TempPath[2].empty() && a && b && dbl) {
            const float s = a->sizeDelta().x;
            if (type == 2) {
                dbl->SetSizeDelta({s, 2 * s});
                a->SetAnchoredPosition({0, s / 2});
                b->SetAnchoredPosition({0, -s / 2});
            } else {
                dbl->SetSizeDelta({2 * s, s});
                a->SetAnchoredPosition({-s / 2, 0});
                b->SetAnchoredPosition({s / 2, 0});
            }
        }
        // Arranged before the frame is made active, so it does not appear in its former layout.
        DoubleZoom();
        if (dbl) dbl->gameObject()->SetActive(true);
        PS::currScreen = 1;
    } else {
        if (dbl) dbl->gameObject()->SetActive(false);
        PS::currScreen = 0;
        if (single) single->gameObject()->SetActive(true);
    }
    if (eng::Object* o = OpenMenuAG.live()) o->SetActive(PS::doubleType != 0);
    if (eng::Object* o = OpenMenuBG.live()) o->SetActive(PS::doubleType != 0);
}

void EventPanelPS::DoubleZoom() {
    // The qm:: prefix is required: an unqualified name would find this member function instead of
    // the free one.
    qm::DoubleZoom(PS::doubleType, DoubleScreenRecT.live(), ShowRawImageRecT[1].live(), Angs[selfAngInx[1] % 4],
                   ShowRawImageRecT[2].live(), Angs[selfAngInx[2] % 4]);
}

void EventPanelPS::OnZoomIn(bool isDown) { ZoomButton(1.f, isDown); }
void EventPanelPS::OnZoomOut(bool isDown) { ZoomButton(-1.f, isDown); }

// Cancelling first serves both cases: a release stops the zoom, and a repeated press cannot leave
// two timers running.
void EventPanelPS::ZoomButton(float type, bool isDown) {
    ZoomType = type;
    CancelInvoke("Zooming");
    if (isDown) InvokeRepeating("Zooming", 0.f, kZoomPeriod);
}

// One timer step for the current slot. The clamp keeps the scale within kMinZoom..kMaxZoom however
// long the button is held.
void EventPanelPS::Zooming() {
    const int c = Slot();
    scaleV[c] = std::clamp(scaleV[c] + ZoomType * kZoomStep, kMinZoom, kMaxZoom);
    ApplySize(c);
    if (PS::doubleType != 0) DoubleZoom();
}

void EventPanelPS::Update() {
    if (eng::Input::GetKeyUp(eng::KeyCode::Escape))
        if (CanvasScene* hub = Hub()) hub->gameObject()->SendMessage("OnQuit");
    if (UIShowCount != 0) return;
    // The wheel is weighted ten times, so alone it must exceed 0.05 to pass the dead zone, where
    // the axis must exceed 0.5.
    const float v = eng::Input::GetAxis("Vertical") + 10.f * eng::Input::GetAxis("Mouse ScrollWheel");
    if (std::abs(v) <= kAxisDeadZone) return;
    const float dt = eng::Time::deltaTime();
    if (PS::doubleType != 0) {
        // Comes before Slot(), so any change the hub makes to currScreen already applies to this
        // zoom step.
        if (CanvasScene* hub = Hub()) hub->SetCurrScreenForWorld();
        const int c = Slot();
        // A positive input shrinks the picture: v = 1 over a frame of 0.02 s lowers the scale by
        // 0.02.
        scaleV[c] = std::clamp(scaleV[c] - v * dt, kMinZoom, kMaxZoom);
        ApplySize(c);
        DoubleZoom();
    } else if (eng::RawImage* pic = Picture(0); pic && pic->texture) {
        scaleV[0] = std::clamp(scaleV[0] - v * dt, kMinZoom, kMaxZoom);
        ApplySize(0);
    }
}

// ---- Pinch ----

void EventPanelPS::OnBeginDrag(float, float) {
    if (eng::Input::touchCount() != 2) return;
    // Keeps a pinch from opening the picker: from -1 the next two counted taps reach only 1, below
    // the 2 that a double tap needs.
    clickCount = -1;
    const eng::Vector2 p0 = eng::Input::GetTouch(0).position, p1 = eng::Input::GetTouch(1).position;
    tmpDis = (p1 - p0).Magnitude();
    const eng::Vector2 mid = (p0 + p1) * 0.5f;
    eng::RectTransform* rt = ShowRawImageRecT[Slot()].live();
    const eng::Vector3 pos = rt ? rt->localPosition() : eng::Vector3{};
    // Remembers how far the fingers' midpoint lies from the picture, so the first OnDrag does not
    // make it jump. With the midpoint at 500 and the picture at 120 the offset is 380; moving the
    // midpoint to 530 puts the picture at 150.
    OffsetX = mid.x - pos.x;
    OffsetY = mid.y - pos.y;
}

void EventPanelPS::OnDrag(float, float) {
    if (eng::Input::touchCount() != 2) return;
    clickCount = -1;
    const eng::Vector2 p0 = eng::Input::GetTouch(0).position, p1 = eng::Input::GetTouch(1).position;
    const float dis = (p1 - p0).Magnitude();
    const int c = Slot();
    // Spreading the fingers by 40 pixels in a frame of 0.02 s adds 40 * 0.02 * 0.15 = 0.12 to the
    // scale.
    scaleV[c] = std::clamp(scaleV[c] + (dis - tmpDis) * eng::Time::deltaTime() * kPinchRate, kMinZoom, kMaxZoom);
    ApplySize(c);
    // The distance becomes the new baseline, so each event adds only the change since the previous
    // one.
    tmpDis = dis;
    const eng::Vector2 mid = (p0 + p1) * 0.5f;
    if (eng::RectTransform* rt = ShowRawImageRecT[c].live()) rt->SetLocalPosition({mid.x - OffsetX, mid.y - OffsetY, 0});
}

// Nothing is left to settle: OnDrag applies size and position as it goes, and OnBeginDrag sets the
// baselines anew.
void EventPanelPS::OnEndDrag(float, float) {}

}  // namespace qm
