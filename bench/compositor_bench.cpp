// The compositor's frame at the phone's 1280 x 720: a 1920 x 1080 picture on a full-screen raw image
// under a few dozen UI images and texts, and the same UI over two eye cameras that each see a world
// quad with their half of a side-by-side picture; and a UI element's cost against its area. Figures are
// printed, not checked (target: under 10 ms a frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/RenderService.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace {

using namespace eng;

// Each benchmark builds its scene in a fresh Engine, since Google Benchmark may call a function
// several times while it settles the iteration count, and only the loop over state is timed. A
// warm-up step comes before that loop, so first-frame work stays out of the figure. 1/64 s is
// exact in binary, so adding it up frame after frame brings no rounding drift into game time.
constexpr double kFrame = 1.0 / 64.0;

// Paints a gradient under a checkerboard of 64-pixel cells, so neighbouring pixels differ. The
// narrowing casts wrap every 256 pixels: x = 300 gives red 44. At (64, 0) the cell sum is 1, odd,
// so blue is 200; at (64, 64) it is 2 and blue is 40.
Texture2D* Picture() {
    Texture2D* t = Texture2D::Create(1920, 1080, "frame");
    Image& p = t->pixels();
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.SetPixel(x, y, Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>((x / 64 + y / 64) % 2 ? 200 : 40)));
    // Comes after the last pixel write, as the changes are made on the image and then applied to
    // the texture.
    t->Apply();
    return t;
}

// Anchors and pivot all sit at (0, 0), so x and y place the element's own corner relative to the
// same corner of the parent, and w and h are its full size.
Object* Element(Object* parent, float x, float y, float w, float h) {
    Object* o = Object::CreateUI("e", parent);
    RectTransform* rt = o->rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    return o;
}

// A playback-like screen: the picture, then 36 buttons and panels and 12 labels over it.
Text* BuildUi(Texture2D* picture, bool fullScreenPicture) {
    Object* canvas = Object::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    // Created before the other elements so that they are drawn over it. Without it the picture
    // argument goes unused and whatever the cameras drew stays visible under the UI.
    if (fullScreenPicture) Element(canvas, 0, 0, 1280, 720)->AddComponent<RawImage>()->texture = picture;
    Texture2D* icon = Texture2D::Create(64, 64, "icon");
    icon->pixels().Fill(Color32(240, 240, 240, 255));
    // Leaves a light border 8 pixels wide on each side: 8 + 48 = 56, and 64 - 56 = 8.
    icon->pixels().Fill(PixelRect{8, 8, 48, 48}, Color32(30, 140, 220, 255));
    icon->Apply();
    auto sprite = Sprite::Create(icon, Rect(0, 0, 64, 64), {0.5f, 0.5f});
    // Twelve columns by three rows. The last one, i = 35, starts at x = 20 + 11 * 104 = 1164 and y
    // = 200, so it ends at 1244 x 264, on the screen and clear of the labels that start at y =
    // 400. Every third image is translucent, so both blended and opaque tints are drawn.
    for (int i = 0; i < 36; ++i) {
        auto* img = Element(canvas, 20.f + (i % 12) * 104.f, 20.f + (i / 12) * 90.f, 80, 64)->AddComponent<UiImage>();
        img->sprite = sprite;
        img->color = Color(1, 1, 1, i % 3 == 0 ? 0.6f : 1.f);
    }
    Text* last = nullptr;
    // Four columns by three rows; i = 11 ends at x = 940 + 280 = 1220 and y = 600 + 80 = 680.
    // Chinese and Latin strings alternate.
    for (int i = 0; i < 12; ++i) {
        last = Element(canvas, 40.f + (i % 4) * 300.f, 400.f + (i / 4) * 100.f, 280, 80)->AddComponent<Text>();
        last->text = i % 2 ? "双击屏幕选择视频或图片" : "Playback 00:12:34 / 01:20:00";
        last->fontSize = 24;
        last->color = Color(1, 1, 1, 1);
    }
    // Handed back so that a caller can change one label between frames.
    return last;
}

void EyeCameras(Texture2D* picture) {
    for (int eye = 0; eye < 2; ++eye) {
        Object* c = Object::Create(eye ? "right eye" : "left eye");
        auto* cam = c->AddComponent<Camera>();
        cam->rect = Rect(eye * 0.5f, 0, 0.5f, 1);
        // Both quads stand at the same place, so only the layers keep the eyes apart: the left
        // camera's mask is 1 << 8 = 256, the right one's 1 << 9 = 512. The shift must match the
        // quad's SetLayer below.
        cam->cullingMask = 1 << (8 + eye);
        Object* q = Object::Create("screen");
        q->SetLayer(8 + eye);
        q->transform()->SetPosition({0, 0, 3});
        q->transform()->SetLocalScale({4, 4, 1});  // fills the eye's view
        q->AddComponent<MeshFilter>()->sharedMesh = Ref<Mesh>(Mesh::CreateQuad());
        auto m = Material::Create("Unlit/Texture");
        m->SetMainTexture(picture);
        // Half the width from offset 0 shows the left eye u from 0 to 0.5; offset 0.5 shows the
        // right eye 0.5 to 1.
        m->SetMainTextureScale({0.5f, 1});
        m->SetMainTextureOffset({eye * 0.5f, 0});
        q->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    }
}

// Reads the statistics of the last frame drawn and the thread count in force now, so it must run
// after the timed loop and before the thread count is put back.
void Label(benchmark::State& state, Engine& engine, const char* what) {
    const Compositor::Stats& s = engine.Service<Compositor>().lastFrameStats();
    state.SetLabel(std::string(what) + ", " + std::to_string(Compositor::threadCount()) + " threads, " +
                   std::to_string(s.graphics) + " graphics, " + std::to_string(s.triangles) + " triangles");
}

void OverlayFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.Service<ScreenService>().SetSize(1280, 720);
    Compositor::Install();
    BuildUi(Picture(), true);
    engine.Step(kFrame);  // texts laid out once
    for (auto _ : state) engine.Step(kFrame);
    Label(state, engine, "full-screen 1920x1080 raw image + 48 UI");
}
BENCHMARK(OverlayFrame)->Unit(benchmark::kMillisecond);

void OverlayFrameWithChangingText(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.Service<ScreenService>().SetSize(1280, 720);
    Compositor::Install();
    Text* clock = BuildUi(Picture(), true);
    engine.Step(kFrame);
    int n = 0;
    for (auto _ : state) {
        // The number changes on each pass, also when 59 wraps to 0, so the text never equals the
        // previous frame's.
        clock->text = "00:00:" + std::to_string(n++ % 60);  // one text laid out anew each frame
        engine.Step(kFrame);
    }
    Label(state, engine, "as above, one text changing");
}
BENCHMARK(OverlayFrameWithChangingText)->Unit(benchmark::kMillisecond);

void EyeCamerasFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.Service<ScreenService>().SetSize(1280, 720);
    Compositor::Install();
    Texture2D* picture = Picture();
    EyeCameras(picture);
    // No full-screen raw image here: it would cover both eye views.
    BuildUi(picture, false);
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    Label(state, engine, "two eye cameras, world quads + 48 UI");
}
BENCHMARK(EyeCamerasFrame)->Unit(benchmark::kMillisecond);

void EyeCamerasFrameOneThread(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.Service<ScreenService>().SetSize(1280, 720);
    Compositor::Install();
    Texture2D* picture = Picture();
    EyeCameras(picture);
    BuildUi(picture, false);
    // The thread count is static and outlives this engine, so it is saved here and restored at the
    // end; otherwise later benchmarks would run on one thread too.
    int before = Compositor::threadCount();
    Compositor::SetThreadCount(1);
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    Label(state, engine, "as above on the calling thread only");
    Compositor::SetThreadCount(before);
}
BENCHMARK(EyeCamerasFrameOneThread)->Unit(benchmark::kMillisecond);

// A UI element's cost against its area: 200 translucent images of one side over a 1920 x 1080 screen,
// on the calling thread only; the label gives the cost an element (the frame less the same frame
// without them).
void UiElementsBySide(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.Service<ScreenService>().SetSize(1920, 1080);
    Compositor::Install();
    const int side = static_cast<int>(state.range(0)), count = 200;
    Object* canvas = Object::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    // Twenty columns by ten rows, spaced 90 by 100, so even 64-pixel sides neither overlap nor
    // leave the screen: the last element ends at 1710 + 64 = 1774 by 900 + 64 = 964.
    for (int i = 0; i < count; ++i)
        Element(canvas, static_cast<float>(i % 20) * 90.f, static_cast<float>(i / 20) * 100.f, static_cast<float>(side),
                static_cast<float>(side))
            ->AddComponent<UiImage>()
            ->color = Color(0.2f, 0.6f, 0.9f, 0.7f);
    int before = Compositor::threadCount();
    Compositor::SetThreadCount(1);
    Compositor& compositor = engine.Service<Compositor>();
    Image& screen = engine.Service<RenderService>().ScreenImage();
    // Mean microseconds per overlay draw. It calls DrawOverlay directly, which keeps the rest of
    // the engine's frame out of the measurement.
    auto perFrame = [&](int times) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < times; ++i) compositor.DrawOverlay(screen);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / times;
    };
    engine.Step(kFrame);
    // The baseline is the same draw with the canvas off; it must be on again before the timed
    // loop.
    canvas->SetActive(false);
    const double empty = perFrame(50);
    canvas->SetActive(true);
    // A clock of its own, because the label needs the mean time inside this function.
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) compositor.DrawOverlay(screen);
    const double full = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                        static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    char label[96];
    // With full = 1200 us and empty = 200 us, the 200 elements cost 1000 / 200 = 5.00 us each.
    std::snprintf(label, sizeof label, "%dx%d elements: %.2f us an element", side, side, (full - empty) / count);
    state.SetLabel(label);
    Compositor::SetThreadCount(before);
}
// Areas of 16, 256 and 4096 pixels, each 16 times the last, which separates the fixed cost of an
// element from its cost per pixel.
BENCHMARK(UiElementsBySide)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
