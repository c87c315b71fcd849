// A 1280 x 720 screen with the compositor installed, helpers that build canvases, images and
// cameras, and pixel probes for reading the composited frame back.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/device/Screen.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "support/TestWorld.h"

namespace rendertest {

using namespace eng;

// SetUp sizes the screen from these and many expected pixels derive from them, but several tests
// also write 640 or 720 outright, so a new size means changing those too.
constexpr int kW = 1280, kH = 720;
const Color32 kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255);

// Alpha is left out, so Is() and the searches built on it match a colour whatever its alpha.
inline bool SameRgb(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline std::string Str(Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Where the pixels matching `pred` lie, and how many there are.
struct Found {
    PixelRect box;
    long count = 0;
};
// Scans row by row and grows an inclusive min/max box around the matches, hence the + 1 when it
// becomes a width and height: matches in columns 3 to 5 give 5 - 3 + 1 = 3. With no match the
// start values go unused and the box keeps its default. An empty region means the whole image; any
// other is scanned as given, unclipped, so it has to lie inside the image.
inline Found Find(const Image& img, const std::function<bool(Color32)>& pred, PixelRect within = {}) {
    if (within.empty()) within = img.bounds();
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    Found f;
    for (int y = within.y; y < within.y + within.height; ++y)
        for (int x = within.x; x < within.x + within.width; ++x)
            if (pred(img.GetPixel(x, y))) {
                ++f.count;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (f.count) f.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return f;
}
inline std::function<bool(Color32)> Is(Color32 c) {
    return [c](Color32 p) { return SameRgb(p, c); };
}

// SetUp fixes the screen size before the compositor is installed; a test then builds its scene
// with the helpers and calls Frame(), which steps the world once before handing out the screen
// image.
class CompositorTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        world.engine().Service<ScreenService>().SetSize(kW, kH);
        compositor = Compositor::Install();
        ASSERT_NE(compositor, nullptr);
    }

    // Does not step the world, so it reads the frame already composited. Both this and Frame()
    // return a reference to the service's image; a test that compares two frames has to copy them.
    Image& Screen() { return world.engine().Service<RenderService>().ScreenImage(); }
    Image& Frame() {
        world.Step();
        return Screen();
    }

    Object* OverlayCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Object* o = Object::CreateUI(name);
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return o;
    }
    // An element whose rect is (x, y, w, h) in screen pixels when its parent is a canvas root or an
    // element placed by this helper (anchors and pivot at the parent's bottom-left).
    static Object* Element(const std::string& name, Object* parent, float x, float y, float w, float h) {
        Object* o = Object::CreateUI(name, parent);
        Place(o, x, y, w, h);
        return o;
    }
    static void Place(Object* o, float x, float y, float w, float h) {
        RectTransform* rt = o->rectTransform();
        // With both anchors at one point the size delta is the full size, and with a zero pivot
        // the position is that of the bottom-left corner.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
    }
    static UiImage* Box(Object* parent, float x, float y, float w, float h, Color32 c, const std::string& name = "box") {
        Object* o = Element(name, parent, x, y, w, h);
        auto* img = o->AddComponent<UiImage>();
        img->color = Color(c);
        return img;
    }
    static Texture2D* Solid(int w, int h, Color32 c, const std::string& name = "solid") {
        Texture2D* t = Texture2D::Create(w, h, name);
        t->pixels().Fill(c);
        t->Apply();
        return t;
    }
    // Left half `left`, right half `right`.
    static Texture2D* SideBySide(Color32 left, Color32 right, int w = 64, int h = 32) {
        // Each half is w / 2 wide, so w has to be even for the two to cover the texture: 64 gives
        // columns 0 to 31 and 32 to 63.
        Texture2D* t = Texture2D::Create(w, h, "sbs");
        t->pixels().Fill(PixelRect{0, 0, w / 2, h}, left);
        t->pixels().Fill(PixelRect{w / 2, 0, w / 2, h}, right);
        t->Apply();
        return t;
    }
    static Camera* MakeCamera(const std::string& name, Rect viewport, int cullingMask = -1) {
        Object* o = Object::Create(name);
        auto* cam = o->AddComponent<Camera>();
        cam->rect = viewport;
        // The default of -1 has every bit set, so a camera sees all layers unless a test passes a
        // mask.
        cam->cullingMask = cullingMask;
        cam->backgroundColor = Color(kBlack);
        return cam;
    }
    // A unit quad mesh object at `pos`, scaled, with an unlit material.
    static MeshRenderer* Quad(const std::string& name, Vector3 pos, Vector3 scale, Texture* tex, int layer = 0,
                              const std::string& shader = "Unlit/Texture") {
        Object* o = Object::Create(name);
        o->SetLayer(layer);
        o->transform()->SetPosition(pos);
        o->transform()->SetLocalScale(scale);
        o->AddComponent<MeshFilter>()->sharedMesh = Ref<Mesh>(Mesh::CreateQuad());
        auto* r = o->AddComponent<MeshRenderer>();
        // Each quad gets its own material, so changing the shader or tiling of one leaves the
        // others alone.
        auto m = Material::Create(shader);
        m->SetMainTexture(tex);
        r->SetSharedMaterial(m);
        return r;
    }

    Compositor* compositor = nullptr;
};

}  // namespace rendertest
