// The frame as the phone shows it, read back pixel by pixel: overlay canvases (placement, order,
// active flags, masks, groups, sprites and fills), cameras with their viewports, perspective, depth,
// shaders and image effects, world-space canvases, screenshots and camera captures.
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "render/CompositorFixture.h"

namespace rendertest {
namespace {

// These empty classes only give the tests three suite names, so one group can be run with a filter
// such as Overlay.*
class Overlay : public CompositorTest {};
class Cameras : public CompositorTest {};
class Capture : public CompositorTest {};

// ---- Overlay canvases ----

TEST_F(Overlay, RawImageCoversExactlyItsPixels) {
    struct Case {
        const char* name;
        bool textured;
        float x, y, w, h;
    };
    // The third case works out to columns ceil(10) = 10 up to ceil(40) = 40 and rows ceil(19.75) =
    // 20 up to ceil(60.25) = 61, so a 30 x 41 box although the height asked for is 40.5.
    const Case cases[] = {
        {"colour only", false, 100, 50, 200, 120},
        {"red texture, scaled", true, 0, 0, 1280, 720},
        {"half pixels round to the covered centres", true, 10.5f, 20.25f, 30, 40.5f},
    };
    Object* canvas = OverlayCanvas();
    Texture2D* red = Solid(7, 5, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* e = Element("raw", canvas, c.x, c.y, c.w, c.h);
        auto* raw = e->AddComponent<RawImage>();
        if (c.textured) raw->texture = red;
        else raw->color = Color(kRed);
        const Image& img = Frame();
        Found f = Find(img, Is(kRed));
        // A pixel is drawn when its centre is inside: [ceil(x - 0.5), ceil(x + w - 0.5)).
        int x0 = static_cast<int>(std::ceil(c.x - 0.5f)), x1 = static_cast<int>(std::ceil(c.x + c.w - 0.5f));
        int y0 = static_cast<int>(std::ceil(c.y - 0.5f)), y1 = static_cast<int>(std::ceil(c.y + c.h - 0.5f));
        EXPECT_EQ(f.box, (PixelRect{x0, y0, x1 - x0, y1 - y0}));
        // Box and count together prove a solid rectangle: a hole would leave the box unchanged but
        // lower the count.
        EXPECT_EQ(f.count, static_cast<long>(x1 - x0) * (y1 - y0));
        EXPECT_EQ(img.GetPixel(x0, y0).a, 255);
        Destroy(e);
        world.Step();
    }
}

TEST_F(Overlay, TheCanvasScaleFactorScalesPlacesAndText) {
    Object* canvas = OverlayCanvas();
    canvas->GetComponent<Canvas>()->SetScaleFactor(2.f);
    Box(canvas, 10, 20, 30, 40, kRed, "box");
    Object* label = Element("label", canvas, 100, 100, 200, 100);
    auto* t = label->AddComponent<Text>();
    t->text = "视";
    t->fontSize = 20;
    t->color = Color(kWhite);
    const Image& img = Frame();
    // Position and size both double: (10, 20, 30, 40) in canvas units becomes (20, 40, 60, 80) in
    // pixels.
    EXPECT_EQ(Find(img, Is(kRed)).box, (PixelRect{20, 40, 60, 80}));
    // Asking for red and green above 60 leaves out the red box, whose green is 0, yet keeps the
    // softer edge pixels of the white glyph.
    Found ink = Find(img, [](Color32 c) { return c.r > 60 && c.g > 60; });
    EXPECT_NEAR(ink.box.width, 36, 4);  // a 40-pixel glyph
    EXPECT_GE(ink.box.x, 200);
}

TEST_F(Overlay, RawImageShowsItsUvRect) {
    Object* canvas = OverlayCanvas();
    auto* raw = Element("raw", canvas, 0, 0, 200, 100)->AddComponent<RawImage>();
    raw->texture = SideBySide(kRed, kBlue);
    raw->texture->SetFilterMode(FilterMode::Point);
    raw->uvRect = Rect(0.5f, 0, 0.5f, 1);  // the right half only
    const Image& img = Frame();
    EXPECT_EQ(Find(img, Is(kBlue)).count, 200L * 100);
    EXPECT_EQ(Find(img, Is(kRed)).count, 0);
}

// The boxes span 100 to 300 and 200 to 400 on both axes, so (250, 250) lies in both and (150, 150)
// only in the red one. The colour at the shared point tells which box is on top or still drawn.
TEST_F(Overlay, SiblingOrderActiveFlagsAndSortingDecideWhatIsOnTop) {
    Object* canvas = OverlayCanvas("low", 0);
    UiImage* a = Box(canvas, 100, 100, 200, 200, kRed, "a");
    UiImage* b = Box(canvas, 200, 200, 200, 200, kGreen, "b");
    // Steps a new frame for every probe, so a change made just before it is already in the
    // picture.
    auto at = [&](int x, int y) { return Frame().GetPixel(x, y); };

    EXPECT_EQ(at(250, 250), kGreen);  // the later sibling draws over
    EXPECT_EQ(at(150, 150), kRed);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(at(250, 250), kRed);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(at(250, 250), kGreen);
    EXPECT_EQ(at(150, 150), kBlack);
    b->SetEnabled(false);
    EXPECT_EQ(at(250, 250), kBlack);
    b->SetEnabled(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(at(250, 250), kBlack);
    canvas->GetComponent<Canvas>()->SetEnabled(true);

    // A canvas made later but sorted lower draws below; an overriding nested canvas ranks by its own order.
    Object* under = OverlayCanvas("under", -1);
    Box(under, 0, 0, 1280, 720, kBlue, "backdrop");
    EXPECT_EQ(at(250, 250), kGreen);
    EXPECT_EQ(at(5, 5), kBlue);
    Object* nested = Element("nested", under, 240, 240, 20, 20);
    auto* nc = nested->AddComponent<Canvas>();
    Box(nested, 0, 0, 20, 20, kWhite, "pin");
    EXPECT_EQ(at(250, 250), kGreen);  // still ranked with its root
    // Until now the pin ranks at -1 with its root and stays under the green box; with the override
    // it ranks at 5, above the order 0 of the low canvas.
    nc->overrideSorting = true;
    nc->sortingOrder = 5;
    EXPECT_EQ(at(250, 250), kWhite);
}

TEST_F(Overlay, MaskClipsDescendantsAndNestedMasksIntersect) {
    Object* canvas = OverlayCanvas();
    UiImage* frame = Box(canvas, 100, 100, 300, 200, kBlue, "mask");
    Mask* mask = frame->gameObject()->AddComponent<Mask>();
    // Offsets count from the mask's corner at (100, 100), so the content spans 50 to 550 on both
    // axes and only the part inside the mask, x 100 to 400 and y 100 to 300, may show.
    Box(frame->gameObject(), -50, -50, 500, 500, kRed, "content");  // far bigger than the mask

    const Image& img = Frame();
    EXPECT_EQ(Find(img, Is(kRed)).box, (PixelRect{100, 100, 300, 200}));
    EXPECT_EQ(Find(img, Is(kBlue)).count, 0);  // covered by the content

    mask->showMaskGraphic = false;
    Box(canvas, 0, 0, 50, 50, kGreen, "outside");
    frame->transform()->SetAsLastSibling();
    // Its corner lands at (350, 250) and it reaches to (550, 450); cut by the outer mask's right
    // edge at 400 and top edge at 300, that leaves 50 x 50 pixels.
    Object* inner = Element("inner", frame->gameObject(), 250, 150, 200, 200);  // sticks out of the mask
    inner->AddComponent<Mask>();
    Box(inner, 0, 0, 200, 200, kWhite, "deep");
    const Image& img2 = Frame();
    EXPECT_EQ(Find(img2, Is(kWhite)).box, (PixelRect{350, 250, 50, 50}));
    EXPECT_EQ(Find(img2, Is(kGreen)).count, 50L * 50);

    mask->SetEnabled(false);
    // Compares the box and not the count, because the white element now covers part of the red;
    // the red still reaches all four edges.
    EXPECT_EQ(Find(Frame(), Is(kRed)).box, (PixelRect{50, 50, 500, 500}));
}

// Alphas multiply down the tree: a group at 0.5 inside another at 0.5 draws black at 0.25, so
// white falls to 255 * 0.75, about 191. One group alone gives 255 * 0.5, about 128.
TEST_F(Overlay, CanvasGroupsFadeTheirSubtreeOverWhatIsBelow) {
    Object* canvas = OverlayCanvas();
    Box(canvas, 0, 0, 400, 400, kWhite, "below");
    Object* group = Element("group", canvas, 0, 0, 400, 400);
    auto* g = group->AddComponent<CanvasGroup>();
    g->SetAlpha(0.5f);
    Box(group, 0, 0, 100, 100, kBlack, "faded");
    Object* innerGroup = Element("inner", group, 200, 0, 100, 100);
    auto* ig = innerGroup->AddComponent<CanvasGroup>();
    ig->SetAlpha(0.5f);
    Box(innerGroup, 0, 0, 100, 100, kBlack, "twice");

    const Image& img = Frame();
    EXPECT_NEAR(img.GetPixel(50, 50).r, 128, 1);   // black at half over white
    EXPECT_NEAR(img.GetPixel(250, 50).r, 191, 1);  // a quarter
    ig->ignoreParentGroups = true;
    EXPECT_NEAR(Frame().GetPixel(250, 50).r, 128, 1);
    g->SetAlpha(0.f);
    EXPECT_EQ(Frame().GetPixel(50, 50), kWhite);
}

TEST_F(Overlay, ImagesDrawTheirSpriteTintedAndFilled) {
    // A 4x4 texture: the sprite is its top-right 2x2 quarter (green); the rest is red.
    Texture2D* tex = Solid(4, 4, kRed, "atlas");
    tex->pixels().Fill(PixelRect{2, 2, 2, 2}, kGreen);
    // Keeps the red texels beside the sprite's rect from blending into its edge pixels, which
    // would lower the exact green count below.
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    auto sprite = Sprite::Create(tex, Rect(2, 2, 2, 2), {0.5f, 0.5f});
    ASSERT_NE(sprite, nullptr);
    Object* canvas = OverlayCanvas();

    UiImage* plain = Box(canvas, 0, 0, 100, 100, kWhite, "plain");
    plain->sprite = sprite;
    UiImage* tinted = Box(canvas, 200, 0, 100, 100, Color32(255, 255, 255, 255), "tinted");
    tinted->sprite = sprite;
    // The tint multiplies the sprite: green 255 * 0.5 = 127.5 is stored as 128, while red and blue
    // stay 0.
    tinted->color = Color(0.5f, 0.5f, 0.5f, 1);
    UiImage* half = Box(canvas, 400, 0, 100, 100, kWhite, "half");
    half->sprite = sprite;
    half->type = UiImage::Type::Filled;
    half->fillMethod = UiImage::FillMethod::Horizontal;
    half->SetFillAmount(0.5f);
    // Has no sprite, so the fill cuts a plain white box. Its centre is at (650, 50): x 680 is in
    // the filled right half, and both probes at x 620 are in the empty left half.
    UiImage* pie = Box(canvas, 600, 0, 100, 100, kWhite, "pie");
    pie->type = UiImage::Type::Filled;
    pie->fillMethod = UiImage::FillMethod::Radial360;
    pie->fillOrigin = 2;  // from the top, clockwise: the right half at 0.5
    pie->SetFillAmount(0.5f);

    const Image& img = Frame();
    EXPECT_EQ(Find(img, Is(kGreen), {0, 0, 100, 100}).count, 100L * 100);
    EXPECT_EQ(Find(img, Is(kRed)).count, 0);
    EXPECT_EQ(img.GetPixel(250, 50), Color32(0, 128, 0, 255));
    EXPECT_EQ(Find(img, Is(kGreen), {400, 0, 100, 100}).box, (PixelRect{400, 0, 50, 100}));
    EXPECT_EQ(img.GetPixel(680, 50), kWhite);
    EXPECT_EQ(img.GetPixel(620, 50), kBlack);
    EXPECT_EQ(img.GetPixel(620, 80), kBlack);
}

TEST_F(Overlay, SlicedImageKeepsItsBordersAtTheirSize) {
    // 8x8: a 2-pixel red border around a blue centre.
    Texture2D* tex = Solid(8, 8, kRed, "frame");
    tex->pixels().Fill(PixelRect{2, 2, 4, 4}, kBlue);
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    // The vector gives the four border widths in texels. They are drawn here as 2 screen pixels
    // each, leaving 200 - 4 = 196 by 50 - 4 = 46 for the stretched centre.
    auto sprite = Sprite::Create(tex, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 100.f, Vector4(2, 2, 2, 2));
    Object* canvas = OverlayCanvas();
    UiImage* img = Box(canvas, 100, 100, 200, 50, kWhite, "sliced");
    img->sprite = sprite;
    img->type = UiImage::Type::Sliced;
    const Image& out = Frame();
    EXPECT_EQ(Find(out, Is(kBlue)).box, (PixelRect{102, 102, 196, 46}));
    EXPECT_EQ(Find(out, Is(kRed)).count, 200L * 50 - 196L * 46);
}

// ---- Cameras ----

// Swaps red and green of everything the camera drew.
class SwapRedGreen : public ImageEffect {
    QM_COMPONENT(SwapRedGreen, ImageEffect)
public:
    // Reads the source image and writes each pixel to the destination's colour buffer, carrying
    // alpha over. The counter goes up once per call, which lets a test check that a disabled
    // effect is not run.
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        ++runs;
        const Image& in = src->image();
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x) {
                Color32 c = in.GetPixel(x, y);
                dst->colorBuffer().SetPixel(x, y, Color32(c.g, c.r, c.b, c.a));
            }
    }
    int runs = 0;
};

// Each camera fills one half of the screen and sees one layer, 8 or 9, so each eye's surface shows
// up in its own viewport only. Both ways of building the picture have to give the same result: the
// left half all red, the right half all blue.
TEST_F(Cameras, EachEyeSeesItsHalfOfASideBySidePicture) {
    struct Case {
        const char* name;
        bool worldCanvas;  // a raw image on a world-space canvas instead of a mesh quad
    };
    for (const Case& c : {Case{"mesh quads with tiling and offset", false}, Case{"world canvas raw images", true}}) {
        SCOPED_TRACE(c.name);
        Texture2D* picture = SideBySide(kRed, kBlue);
        picture->SetFilterMode(FilterMode::Point);
        picture->SetWrapMode(WrapMode::Clamp);
        Camera* left = MakeCamera("left", Rect(0, 0, 0.5f, 1), 1 << 8);
        Camera* right = MakeCamera("right", Rect(0.5f, 0, 0.5f, 1), 1 << 9);
        std::vector<Object*> made = {left->gameObject(), right->gameObject()};
        for (int eye = 0; eye < 2; ++eye) {
            if (!c.worldCanvas) {
                MeshRenderer* q = Quad(eye ? "rightQuad" : "leftQuad", {0, 0, 5}, {20, 20, 1}, picture, 8 + eye);
                q->sharedMaterial()->SetMainTextureScale({0.5f, 1});
                // Scale 0.5 shows half the picture's width and the offset picks which: u runs 0 to
                // 0.5 for the left eye and 0.5 to 1 for the right.
                q->sharedMaterial()->SetMainTextureOffset({eye * 0.5f, 0});
                made.push_back(q->gameObject());
            } else {
                Object* cv = Object::CreateUI(eye ? "rightCanvas" : "leftCanvas");
                cv->SetLayer(8 + eye);
                cv->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
                RectTransform* rt = cv->rectTransform();
                rt->SetSizeDelta({200, 200});
                rt->SetPosition({0, 0, 5});
                // 200 units at scale 0.1 make the canvas 20 units wide, the size of the mesh quad
                // in the other case.
                rt->SetLocalScale({0.1f, 0.1f, 0.1f});
                Object* e = Object::CreateUI("video", cv);
                e->SetLayer(8 + eye);
                e->rectTransform()->SetAnchors({0, 0}, {1, 1});
                e->rectTransform()->SetSizeDelta({0, 0});
                auto* raw = e->AddComponent<RawImage>();
                raw->texture = picture;
                raw->uvRect = Rect(eye * 0.5f, 0, 0.5f, 1);
                made.push_back(cv);
            }
        }
        const Image& img = Frame();
        EXPECT_EQ(Find(img, Is(kRed), {0, 0, 640, 720}).count, 640L * 720);
        EXPECT_EQ(Find(img, Is(kBlue), {640, 0, 640, 720}).count, 640L * 720);
        for (Object* o : made) Destroy(o);
        world.Step();
    }
}

TEST_F(Cameras, AQuadCoversTheSpanItsDistanceAndFieldOfViewGive) {
    struct Case {
        float fov, distance, size;
    };
    // The first case gives 2 / (20 * tan 30) * 720, about 124.7 pixels; the third, at 90 degrees,
    // gives 2 / 6 * 720 = 240.
    const Case cases[] = {{60, 10, 2}, {60, 4, 1}, {90, 3, 2}, {30, 20, 3}};
    Camera* cam = MakeCamera("cam", Rect(0, 0, 1, 1));
    MeshRenderer* q = Quad("quad", {0, 0, 10}, {2, 2, 1}, Solid(2, 2, kWhite));
    for (const Case& c : cases) {
        SCOPED_TRACE("fov " + std::to_string(c.fov) + " at " + std::to_string(c.distance));
        cam->fieldOfView = c.fov;
        q->transform()->SetPosition({0, 0, c.distance});
        q->transform()->SetLocalScale({c.size, c.size, 1});
        // The view is 2 d tan(fov / 2) high; pixels are square.
        float span = c.size / (2.f * c.distance * std::tan(c.fov * 0.5f * Mathf::Deg2Rad)) * kH;
        Found f = Find(Frame(), Is(kWhite));
        // Each edge is rounded to a pixel centre, so the measured length can differ from the exact
        // one by up to a pixel.
        EXPECT_NEAR(f.box.height, span, 1.01f);
        EXPECT_NEAR(f.box.width, span, 1.01f);
        EXPECT_NEAR(f.box.x + f.box.width * 0.5f, kW / 2.f, 1.f);
        EXPECT_NEAR(f.box.y + f.box.height * 0.5f, kH / 2.f, 1.f);
    }
}

TEST_F(Cameras, NearerSurfacesHideFartherOnesWhateverTheDrawOrder) {
    MakeCamera("cam", Rect(0, 0, 1, 1));
    Quad("near", {0, 0, 5}, {1, 1, 1}, Solid(1, 1, kRed));
    Quad("far", {0.3f, 0, 8}, {4, 4, 1}, Solid(1, 1, kBlue));
    // A world canvas behind the near quad is hidden by it too, in front of the far one it shows.
    Object* cv = Object::CreateUI("world");
    cv->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    cv->rectTransform()->SetSizeDelta({1, 1});
    cv->rectTransform()->SetPosition({-0.3f, 0, 6});
    cv->AddComponent<UiImage>()->color = Color(kGreen);

    const Image& img = Frame();
    EXPECT_EQ(img.GetPixel(kW / 2, kH / 2), kRed);
    // At depth 6 the canvas runs from about x 557 to 661 and is shorter on screen than the quad,
    // so only the strip left of the quad, up to about x 578, shows. Its exclusive right end
    // therefore equals the quad's first column.
    Found green = Find(img, Is(kGreen));
    Found red = Find(img, Is(kRed));
    ASSERT_GT(green.count, 0);
    // The canvas reaches x = 0.2 (screen x 660) but is seen only up to the quad's left edge.
    EXPECT_EQ(green.box.x + green.box.width, red.box.x);
    EXPECT_NEAR(red.box.x, 640 - 0.5f / (5 * std::tan(30 * Mathf::Deg2Rad) * kW / kH) * 640, 1.f);
    EXPECT_GT(Find(img, Is(kBlue)).count, 0);
}

// Three green things are drawn in three ways: a mesh by the camera, a box on a canvas tied to that
// camera and a box on an overlay canvas. The effect turns the first two red; the overlay is not
// passed through it and stays green.
TEST_F(Cameras, ImageEffectsApplyToTheCameraAndItsCanvasButNotTheOverlay) {
    Camera* cam = MakeCamera("cam", Rect(0, 0, 1, 1));
    auto* fx = cam->gameObject()->AddComponent<SwapRedGreen>();
    Quad("quad", {0, 0, 5}, {1, 1, 1}, Solid(1, 1, kGreen));
    Object* camCanvas = OverlayCanvas("camera canvas");
    camCanvas->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    camCanvas->GetComponent<Canvas>()->worldCamera = cam;
    Box(camCanvas, 0, 0, 50, 50, kGreen, "in camera");
    Box(OverlayCanvas("overlay"), 100, 0, 50, 50, kGreen, "on top");

    const Image& img = Frame();
    EXPECT_EQ(fx->runs, 1);
    EXPECT_EQ(img.GetPixel(kW / 2, kH / 2), kRed);
    EXPECT_EQ(img.GetPixel(25, 25), kRed);
    EXPECT_EQ(img.GetPixel(125, 25), kGreen);
    fx->SetEnabled(false);
    EXPECT_EQ(Frame().GetPixel(kW / 2, kH / 2), kGreen);
    EXPECT_EQ(fx->runs, 1);
}

TEST_F(Cameras, MaterialsRunTheirShaderAndAMissingOneDrawsTheTexture) {
    // Stripes by uv, with tiling from the material: any shader of other code runs per pixel.
    Shaders::Register("Test/Halves", [](const ShaderContext& ctx, Vector2 uv) {
        Color c = ctx.SampleMain(uv);
        return uv.x < 0.5f ? c : Color(0, 0, 1, 1);
    });
    MakeCamera("cam", Rect(0, 0, 1, 1));
    MeshRenderer* q = Quad("quad", {0, 0, 5}, {2, 2, 1}, Solid(1, 1, kGreen), 0, "Test/Halves");
    // The second search reads Screen() so that both colours are counted in the same frame without
    // stepping again.
    Found green = Find(Frame(), Is(kGreen)), blue = Find(Screen(), Is(kBlue));
    ASSERT_GT(green.count, 0);
    EXPECT_NEAR(green.count, blue.count, green.count * 0.02);
    EXPECT_LT(green.box.x, blue.box.x);

    q->sharedMaterial()->SetShader("Test/NoSuchShader");
    q->sharedMaterial()->SetColor(Color(1, 1, 1, 1));
    // Cleared so that the count below covers these three frames alone; a single entry shows that
    // the missing shader is reported once and not once per frame.
    world.log().Clear();
    world.Step(3);
    // The quad has not moved, so the texture now fills exactly the pixels that green and blue
    // shared before.
    EXPECT_EQ(Find(Screen(), Is(kGreen)).count, green.count + blue.count);
    EXPECT_EQ(world.log().Count("Test/NoSuchShader"), 1);

    // A shader that throws is reported once; the frame goes on.
    Shaders::Register("Test/Throws", [](const ShaderContext&, Vector2) -> Color { throw std::runtime_error("boom"); });
    q->sharedMaterial()->SetShader("Test/Throws");
    // The overlay goes on top of what the camera drew, so this box shows that the frame went on
    // past the failing shader.
    Box(OverlayCanvas(), 0, 0, 10, 10, kRed, "after");
    world.Step(2);
    EXPECT_EQ(world.log().Count("'Test/Throws' failed: boom"), 1);
    EXPECT_EQ(Screen().GetPixel(5, 5), kRed);
}

// Inverts what it gets; written into the camera's rectangle itself when it is the last effect. Counts
// which way it ran; `fail` makes the direct write throw halfway.
class InvertEffect : public ImageEffect {
    QM_COMPONENT(InvertEffect, ImageEffect)
public:
    static Color32 Invert(Color32 c) { return Color32(255 - c.r, 255 - c.g, 255 - c.b, c.a); }
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        ++blits;
        const Image& in = src->image();
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x) dst->colorBuffer().SetPixel(x, y, Invert(in.GetPixel(x, y)));
    }
    // Source and target use different coordinates: the source is read from (0, 0), while the
    // target is addressed from the corner of the camera's rectangle. The call is counted before
    // anything can throw, so a failed attempt counts as well.
    bool RenderInto(const Texture* src, Image& target, const PixelRect& rect) override {
        ++direct;
        const Image& in = src->image();
        for (int y = 0; y < rect.height; ++y) {
            // The rows below the middle are already written by then, so the target holds a
            // half-finished picture that the caller has to replace.
            if (fail && y == rect.height / 2) throw std::runtime_error("lost the picture");
            for (int x = 0; x < rect.width; ++x) target.SetPixel(rect.x + x, rect.y + y, Invert(in.GetPixel(x, y)));
        }
        return true;
    }
    int blits = 0, direct = 0;
    bool fail = false;
};

// Effects run in order, the last one writing the camera's rectangle itself; one that fails there leaves
// the picture as the effects before it made it.
TEST_F(Cameras, TheLastEffectWritesTheCameraRectangleAndAFailureKeepsThePicture) {
    struct Case {
        const char* name;
        std::vector<const char*> chain;  // "swap", "invert", "failing invert"
        Color32 want;                    // of a green quad
        int blits, direct;               // the invert effect's runs
    };
    // Green inverted is (255, 0, 255), and swapping that gives (0, 255, 255). Swapping first gives
    // red, which inverts to the same (0, 255, 255), so for those two the run counts and not the
    // colour tell the order apart. The failing case has to end in the swapped red.
    const Case cases[] = {
        {"invert alone", {"invert"}, Color32(255, 0, 255, 255), 0, 1},
        {"invert before a swap", {"invert", "swap"}, Color32(0, 255, 255, 255), 1, 0},
        {"swap before invert", {"swap", "invert"}, Color32(0, 255, 255, 255), 0, 1},
        {"a failing invert after a swap", {"swap", "failing invert"}, kRed, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera covers only x 320 to 960, so a write that ignored the rectangle's offset
        // would show up at the probe at x 10.
        Camera* cam = MakeCamera("cam", Rect(0.25f, 0, 0.5f, 1));
        Object* quad = Quad("quad", {0, 0, 5}, {10, 10, 1}, Solid(1, 1, kGreen))->gameObject();
        InvertEffect* invert = nullptr;
        // Turning each name into a std::string makes the comparisons below compare text and not
        // pointers.
        for (const std::string e : c.chain) {
            if (e == "swap") {
                cam->gameObject()->AddComponent<SwapRedGreen>();
            } else {
                invert = cam->gameObject()->AddComponent<InvertEffect>();
                invert->fail = e == "failing invert";
            }
        }
        const Image& img = Frame();
        EXPECT_EQ(img.GetPixel(kW / 2, kH / 2), c.want);
        // In the failing case row 10 was inverted before the throw at row 360, so finding red
        // there proves that the partial write did not stay.
        EXPECT_EQ(img.GetPixel(kW / 2, 10), c.want) << "below the failure's row";
        EXPECT_TRUE(SameRgb(img.GetPixel(10, kH / 2), kBlack)) << "outside the camera: " << Str(img.GetPixel(10, kH / 2));
        EXPECT_EQ(invert->blits, c.blits);
        EXPECT_EQ(invert->direct, c.direct);
        Destroy(cam->gameObject());
        Destroy(quad);
        world.Step();
    }
}

// A camera is neither cleared nor drawn where a later camera clears to a solid colour (the eye views
// over the main camera); where the later one keeps the colour, it shows through.
TEST_F(Cameras, ACameraUnderLaterCamerasThatClearIsNotDrawnThere) {
    struct Case {
        const char* name;
        CameraClearFlags eyes;
        bool mainShows;
    };
    for (const Case& c : {Case{"eyes clear", CameraClearFlags::SolidColor, false},
                          Case{"eyes keep the colour", CameraClearFlags::Depth, true}}) {
        SCOPED_TRACE(c.name);
        Camera* main = MakeCamera("main", Rect(0, 0, 1, 1), 1 << 8);
        main->depth = -1;
        Object* quad = Quad("quad", {0, 0, 5}, {40, 40, 1}, Solid(1, 1, kGreen), 8)->gameObject();
        std::vector<Object*> made = {main->gameObject(), quad};
        for (int eye = 0; eye < 2; ++eye) {
            // The eyes cover the full width but only y 72 to 648, which leaves a 72-pixel strip
            // below and one above. Their culling mask is 0, so they draw no objects and only their
            // clearing can show.
            Camera* cam = MakeCamera(eye ? "right" : "left", Rect(eye * 0.5f, 0.1f, 0.5f, 0.8f), 0);
            cam->backgroundColor = Color(kBlue);
            cam->clearFlags = c.eyes;
            made.push_back(cam->gameObject());
        }
        const Image& img = Frame();
        EXPECT_EQ(img.GetPixel(kW / 2, 10), kGreen) << "the strip below the eyes is the main camera's";
        EXPECT_EQ(img.GetPixel(kW / 4, kH / 2), c.mainShows ? kGreen : kBlue);
        // The main camera drew its quad's two triangles once per part that stays visible of it: the
        // strips below and above the eyes, or the whole screen.
        EXPECT_EQ(compositor->lastFrameStats().triangles, c.mainShows ? 2 : 4);
        for (Object* o : made) Destroy(o);
        world.Step();
    }
}

TEST_F(Cameras, ThePictureDoesNotDependOnTheNumberOfThreads) {
    MakeCamera("cam", Rect(0, 0, 1, 1));
    Texture2D* grad = Texture2D::Create(64, 64, "grad");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) grad->SetPixel(x, y, Color(x / 63.f, y / 63.f, 0.5f, 1));
    grad->Apply();
    MeshRenderer* q = Quad("tilted", {0, 0, 4}, {3, 3, 1}, grad);
    q->transform()->SetEulerAngles({30, 40, 10});
    Box(OverlayCanvas(), 300, 200, 400, 300, Color32(255, 255, 255, 128), "veil");
    int before = Compositor::threadCount();
    Compositor::SetThreadCount(1);
    // Frame() returns a reference to the screen image, so the copy is what keeps this picture once
    // the next frame is composited.
    Image one = Frame();
    Compositor::SetThreadCount(7);
    Image seven = Frame();
    // The count is static and would otherwise carry over to the tests that follow in the same
    // process.
    Compositor::SetThreadCount(before);
    EXPECT_TRUE(one == seven);
    // Two blank frames would be equal too; this makes sure something was drawn. The gradient's
    // blue of 0.5 is stored as 128.
    EXPECT_GT(Find(one, [](Color32 c) { return c.b == 128 && c.g > 0; }).count, 1000);
}

// ---- Screenshots and captures ----

TEST_F(Capture, ScreenshotIsTheCompositedScreenAsAnOpaquePng) {
    Camera* cam = MakeCamera("cam", Rect(0, 0, 1, 1));
    cam->backgroundColor = Color(0, 0, 1, 0);  // the default background is transparent
    Box(OverlayCanvas(), 10, 20, 30, 40, kRed, "mark");
    std::string path = world.folder() + "/shot.png";
    // No frame is stepped first, so the call itself has to produce the current picture.
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
    DecodedImage d = ImageCodec::DecodeFile(path);
    ASSERT_TRUE(d.ok()) << d.error;
    ASSERT_EQ(d.image.width(), kW);
    ASSERT_EQ(d.image.height(), kH);
    // PNG stores its rows from the top, while y counts from the bottom here; finding the box at y
    // 20 again shows that writing and reading agree on the direction.
    EXPECT_EQ(Find(d.image, Is(kRed)).box, (PixelRect{10, 20, 30, 40}));
    EXPECT_EQ(d.image.GetPixel(600, 600), kBlue);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // The folder does not exist: the call has to return false and log a message.
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(world.folder() + "/no/such/dir/shot.png"));
    EXPECT_TRUE(world.log().Contains("ScreenCapture"));
}

TEST_F(Capture, ACameraRendersIntoARenderTextureAndReadsBack) {
    Camera* cam = MakeCamera("cam", Rect(0, 0, 1, 1));
    Quad("quad", {0, 0, 5}, {1, 1, 1}, Solid(1, 1, kGreen));
    // At 64 x 64 the view is square and the quad is about 64 / 5.77 = 11 pixels wide, so (32, 32)
    // is on it and (1, 1) on the background.
    Texture2D* shot = ScreenCapture::CaptureCamera(*cam, 64, 64);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(Color32(shot->GetPixel(32, 32)), kGreen);
    EXPECT_EQ(Color32(shot->GetPixel(1, 1)), kBlack);
    EXPECT_EQ(cam->targetTexture, nullptr);  // its own target is back

    RenderTexture* rt = RenderTexture::Create(32, 16, "eye");
    // On the 32-pixel-wide target this viewport covers x 16 to 31, so its centre is (24, 8) and x
    // 4 lies outside it.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    ASSERT_TRUE(ScreenCapture::RenderCamera(*cam, rt));
    EXPECT_EQ(rt->image().GetPixel(24, 8), kGreen);   // the middle of the right half
    EXPECT_EQ(rt->image().GetPixel(4, 8), Color32(0, 0, 0, 0));  // outside the viewport: untouched
}

}  // namespace
}  // namespace rendertest
