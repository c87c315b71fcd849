// What a person sees, read back from the composited frame: texts that stand out from what lies under
// them, panels that hide what they cover, empty eye screens that do not glare, thumbnails in their own
// colours and proportions.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "media/library/CollectImages.h"
#include "media/playback/EventPanel3D.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/Material.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/CanvasScene.h"
#include "vrview/CanvasWorld.h"
#include "LookWorld.h"
#include "support/TestWorld.h"

namespace looktest {
namespace {

using eng::Color32;
using eng::Image;
using eng::Object;

constexpr int kW = qmtest::LookWorld::kW, kH = qmtest::LookWorld::kH;

// Relative luminance and contrast ratio as the usual legibility rule defines them (sRGB).
double Luminance(Color32 c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(Color32 a, Color32 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

std::string Str(Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The screen pixels of a screen-space element (world x, y are pixels there).
eng::PixelRect PixelsOf(eng::RectTransform* rt) {
    const eng::Rect r = rt->WorldRect();
    return {static_cast<int>(std::ceil(r.x)), static_cast<int>(std::ceil(r.y)), static_cast<int>(r.width) - 1,
            static_cast<int>(r.height) - 1};
}

class Look : public qmtest::LookWorld {
protected:


    qm::CanvasScene* Load(const char* scene) {
        EXPECT_TRUE(world.engine().LoadSceneNow(scene));
        world.Run(0.6);  // past the panels' start routines
        Object* root = Object::Find("CanvasScene");
        return root ? root->GetComponent<qm::CanvasScene>() : nullptr;
    }

    // How a text stands out, measured on its glyphs: the frame with the text against the frame without
    // it. The glyphs' covered pixels are those that changed at least 80 % as much as the most changed
    // one; the weakest of their contrasts against the pixel under them counts. 0 if nothing changed.
    struct Measured {
        double contrast = 0;
        Color32 glyph, under;
    };
    Measured TextContrast(eng::Text* text) {
        const Image with = Shot();
        text->SetEnabled(false);
        const Image without = Shot();
        text->SetEnabled(true);
        int most = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) most = std::max(most, Diff(with.GetPixel(x, y), without.GetPixel(x, y)));
        Measured m;
        if (most == 0) return m;
        m.contrast = 1e9;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color32 g = with.GetPixel(x, y), u = without.GetPixel(x, y);
                if (Diff(g, u) * 5 < most * 4) continue;
                if (double c = Contrast(g, u); c < m.contrast) m = {c, g, u};
            }
        return m;
    }

    // Every text of `panel` that shows stands out 4.5:1 from what lies under it.
    void ExpectLegible(Object* panel, const std::string& what) {
        ASSERT_NE(panel, nullptr) << what;
        int measured = 0;
        for (eng::Text* t : panel->GetComponentsInChildren<eng::Text>(false)) {
            if (!t->enabled() || t->text.empty() || t->color.a <= 0) continue;
            const Measured m = TextContrast(t);
            if (m.contrast == 0) continue;  // outside the view
            ++measured;
            EXPECT_GE(m.contrast, 4.5) << what << ": \"" << t->text << "\" " << Str(m.glyph) << " on " << Str(m.under);
        }
        EXPECT_GT(measured, 0) << what;
    }
};

// The in-view menu of the stereo scene and the re-centre countdown over it, the lens panel there, the
// screen menu and the colour panel over it.
TEST_F(Look, EveryShownTextOfTheMenusAndPanelsStandsOutFromItsBackground) {
    struct Case {
        const char* scene;
        std::vector<const char*> opens;  // hub messages; "Fire1" clicks the headset button, "Fire1x2" twice
        const char* panel;
    };
    const Case cases[] = {
        {"SceneGeneralLR", {"Fire1"}, "MenuWorld(Clone)"},
        {"SceneGeneralLR", {"Fire1", "Fire1x2"}, "Calibration"},
        {"SceneGeneralLR", {"OnOpenAdjustLens"}, "AdjustLensUI(Clone)"},
        {"SceneGeneral", {"OnOpenMenu", "OnOpenColorAdjust"}, "BrightnessAdjUI(Clone)"},
        {"SceneGeneral", {"OnOpenMenu"}, "MenuButs(Clone)"},
    };
    for (const Case& c : cases) {
        qm::CanvasScene* hub = Load(c.scene);
        ASSERT_NE(hub, nullptr) << c.scene;
        for (const char* open : c.opens) {
            auto& input = world.engine().Service<eng::InputService>();
            if (std::string(open) == "Fire1") {
                input.TapButton("Fire1");
                world.Run(0.5);  // past the double-click window
            } else if (std::string(open) == "Fire1x2") {
                input.TapButton("Fire1");
                world.Step(4);
                input.TapButton("Fire1");
            } else if (std::string(open) == "OnOpenMenu") {
                hub->gameObject()->SendMessage(open, 0);
            } else {
                hub->gameObject()->SendMessage(open);
            }
            world.Run(0.2);
        }
        ExpectLegible(Object::Find(c.panel), c.panel);
    }
}

// A panel over the screen menu hides the menu over its own area: the frame there is the same with and
// without the menu under it.
TEST_F(Look, APanelOverTheScreenMenuHidesItOverItsArea) {
    struct Case {
        const char* opens;
        const char* panel;
        bool box;  // the panel's child 0 is its box; else the whole panel
    };
    const Case cases[] = {{"OnOpenColorAdjust", "BrightnessAdjUI(Clone)", true}, {"OnOpenCollect", "CollectPanel(Clone)", false}};
    for (const Case& c : cases) {
        qm::CanvasScene* hub = Load("SceneGeneral");
        ASSERT_NE(hub, nullptr);
        hub->gameObject()->SendMessage("OnOpenMenu", 0);
        world.Run(0.2);
        Object* menu = Object::Find("MenuButs(Clone)");
        ASSERT_NE(menu, nullptr);
        if (std::string(c.opens) == "OnOpenCollect")
            menu->GetComponent<eng::Component>()->gameObject()->SendMessage(c.opens, eng::TemplateRef{"Prefabs/CollectPanel"});
        else
            hub->gameObject()->SendMessage(c.opens);
        world.Run(0.3);
        Object* panel = Object::Find(c.panel);
        ASSERT_NE(panel, nullptr) << c.panel;
        const eng::PixelRect area = PixelsOf((c.box ? panel->child(0) : panel)->rectTransform());
        ASSERT_FALSE(area.empty());
        const Image over = Shot();
        menu->SetActive(false);
        const Image alone = Shot();
        int shown = 0;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                if (Diff(over.GetPixel(x, y), alone.GetPixel(x, y)) > 6) ++shown;
        EXPECT_EQ(shown, 0) << c.panel << ": pixels of its area where the menu shows through";
    }
}

// The split view's empty eye screens are dark, the error text on them reads, and a picture on their
// material keeps its colours (the material is not tinted dark).
TEST_F(Look, EmptyEyeScreensAreDarkButDoNotDarkenPictures) {
    qm::CanvasScene* hub = Load("SceneGeneralLR");
    ASSERT_NE(hub, nullptr);
    auto* panel = hub->gameObject()->child(0)->GetComponent<qm::EventPanel3D>();
    ASSERT_NE(panel, nullptr);
    const Image frame = Shot();
    for (int x : {kW / 4, 3 * kW / 4}) {
        const Color32 c = frame.GetPixel(x, kH / 2 - 150);  // below the start hint, on the screen
        EXPECT_LT(Luminance(c), 0.05) << "eye screen at x " << x << " " << Str(c);
    }
    for (const auto& mat : panel->Screen3DMats) {
        ASSERT_TRUE(mat);
        EXPECT_EQ(Color32(mat->color()), Color32(eng::Color::white())) << mat->name();
    }

    // The error overlay as the panel shows it, on the empty screen.
    hub->LoadingVoideoShow(false, true, "Loading Error!\n<color=#CACACA>broken.mp4</color>");
    world.Run(0.1);
    Object* error = Object::Find("FormatError(Clone)");
    ASSERT_NE(error, nullptr);
    const Measured m = TextContrast(error->GetComponent<eng::Text>());
    EXPECT_GE(m.contrast, 4.5) << Str(m.glyph) << " on " << Str(m.under);
}

// The error overlay reads on whatever the slot still shows, a white picture as a black one.
TEST_F(Look, TheErrorTextReadsOnAnyPicture) {
    for (eng::Color under : {eng::Color::white(), eng::Color::black()}) {
        Object* canvas = nullptr;
        Object* error = nullptr;
        world.Build([&] {
            canvas = qm::kit::CanvasRoot("Canvas");
            qm::kit::Fill(qm::kit::FullScreen("Picture", canvas), under);
            error = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/FormatError"), canvas->transform());
        });
        ASSERT_NE(error, nullptr);
        auto* text = error->GetComponent<eng::Text>();
        text->text = "Loading Error!\n<color=#CACACA>broken.mp4</color>";
        const Measured m = TextContrast(text);
        EXPECT_GE(m.contrast, 4.5) << Str(m.glyph) << " on " << Str(m.under);
        eng::Destroy(canvas);
        world.Step();
    }
}

// A favourites cell shows its thumbnail in the picture's own colours, fitted into the square cell.
TEST_F(Look, AFavouritesThumbnailKeepsItsColoursAndProportions) {
    Object* cell = nullptr;
    world.Build([&] {
        Object* canvas = qm::kit::CanvasRoot("Canvas");
        cell = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/CollectImages"), canvas->transform());
    });
    ASSERT_NE(cell, nullptr);
    eng::Texture2D* red = eng::Texture2D::Create(400, 300, "red");
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) red->SetPixel(x, y, eng::Color::red());
    red->Apply();
    cell->GetComponent<qm::CollectImages>()->Show(red);
    const Image frame = Shot();
    const eng::PixelRect r = PixelsOf(cell->rectTransform());
    const Color32 middle = frame.GetPixel(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_GT(middle.r, 240) << Str(middle);
    EXPECT_LT(middle.g + middle.b, 20) << Str(middle);
    // 4:3 in a square: an eighth of the height stays clear above and below the picture.
    const Color32 top = frame.GetPixel(r.x + r.width / 2, r.y + r.height - 4);
    EXPECT_LT(top.r, 128) << "stretched to the square: " << Str(top);
}

// The first-run finger hint is a drawn hand, not a filled square, and its finger taps: the hand's top
// edge is lower at the bottom of a tap than at rest.
TEST_F(Look, TheFingerHintIsADrawnHandThatTaps) {
    Object* hint = nullptr;
    world.Build([&] {
        Object* canvas = qm::kit::CanvasRoot("Canvas");
        hint = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/zFingerAni"), canvas->transform());
    });
    ASSERT_NE(hint, nullptr);
    // Inside the hint's square: white of the hand, its dark edge, and the clear background around it.
    auto look = [&](const Image& frame, int& top) {
        const eng::PixelRect r = PixelsOf(hint->rectTransform());
        int white = 0, other = 0;
        top = -1;
        for (int y = r.y - 40; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                const Color32 c = frame.GetPixel(x, y);
                if (c.r > 230 && c.g > 230 && c.b > 230) {
                    ++white;
                    if (x >= r.x + r.width / 4 && x < r.x + r.width / 2) top = std::max(top, y);  // the finger
                } else {
                    ++other;
                }
            }
        return std::make_pair(white, other);
    };
    // One tap a second: at rest from half a second into each pass, at the bottom a quarter in.
    int restTop = 0, pressTop = 0;
    world.Run(1.0 - qmtest::TestWorld::kFrame);
    const auto [white, other] = look(Shot(), restTop);  // 1.0 s: the start of a pass, at rest
    world.Run(0.25 - qmtest::TestWorld::kFrame);
    look(Shot(), pressTop);  // 1.25 s: at the bottom of the tap
    EXPECT_GT(white, 1000) << "the hand";
    EXPECT_GT(other, white) << "a filled square, not a hand";
    EXPECT_LT(pressTop, restTop - 8) << "the finger does not move down";
}

// No text of the colour panel lies under its close button or under another text.
TEST_F(Look, TheColourPanelsTextsAndCloseButtonDoNotOverlap) {
    qm::CanvasScene* hub = Load("SceneGeneral");
    ASSERT_NE(hub, nullptr);
    hub->gameObject()->SendMessage("OnOpenColorAdjust");
    world.Run(0.3);
    Object* panel = Object::Find("BrightnessAdjUI(Clone)");
    ASSERT_NE(panel, nullptr);
    auto overlap = [](eng::Rect a, eng::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    Object* close = nullptr;
    for (eng::Transform* t : panel->child(0)->transform()->children())
        if (t->gameObject()->name() == "Close") close = t->gameObject();
    ASSERT_NE(close, nullptr);
    const auto texts = panel->GetComponentsInChildren<eng::Text>(false);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const eng::Rect r = texts[i]->gameObject()->rectTransform()->WorldRect();
        if (texts[i]->gameObject()->transform()->parent() != close->transform()) {
            EXPECT_FALSE(overlap(r, close->rectTransform()->WorldRect())) << "\"" << texts[i]->text << "\" under the close button";
        }
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(overlap(r, texts[j]->gameObject()->rectTransform()->WorldRect()))
                << "\"" << texts[i]->text << "\" and \"" << texts[j]->text << "\"";
    }
}

// The split view shows the open-menu button of the current layout only (the scene starts single), with a
// caption that reads on its fixed cyan face.
TEST_F(Look, TheSplitViewShowsOneCaptionedOpenMenuButton) {
    qm::CanvasScene* hub = Load("SceneGeneralLR");
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->canWorldScr);
    Object* dbl = hub->canWorldScr->OpenMenuPanelGs[1].get();
    ASSERT_NE(dbl, nullptr);
    EXPECT_FALSE(dbl->activeInHierarchy()) << "the A/B opener shows in the single layout";
    ExpectLegible(Object::Find("OpenMenuWorld"), "OpenMenuWorld");
}

// The start hint's screen-space texts lie outside the eye images, also with the in-view menu open:
// every pixel that a glyph covers has the plain background around the eyes under it.
TEST_F(Look, TheSplitViewStartTextsStayOffTheEyeImagesAndTheMenu) {
    qm::CanvasScene* hub = Load("SceneGeneralLR");
    ASSERT_NE(hub, nullptr);
    world.engine().Service<eng::InputService>().TapButton("Fire1");
    world.Run(0.7);
    ASSERT_NE(Object::Find("MenuWorld(Clone)"), nullptr);
    Object* mainCam = Object::Find("Main Camera");
    ASSERT_NE(mainCam, nullptr);
    const Color32 around(mainCam->GetComponent<eng::Camera>()->backgroundColor);
    auto* panel = hub->gameObject()->child(0)->GetComponent<qm::EventPanel3D>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->StartTextG);
    int measured = 0;
    for (eng::Text* t : panel->StartTextG->GetComponentsInChildren<eng::Text>(false)) {
        const Image with = Shot();
        t->SetEnabled(false);
        const Image without = Shot();
        t->SetEnabled(true);
        int glyph = 0, over = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (Diff(with.GetPixel(x, y), without.GetPixel(x, y)) <= 6) continue;
                ++glyph;
                if (Diff(without.GetPixel(x, y), around) > 6) ++over;
            }
        EXPECT_GT(glyph, 0) << "\"" << t->text << "\" does not show";
        EXPECT_EQ(over, 0) << "\"" << t->text << "\": glyph pixels over the eye images or the menu";
        ++measured;
    }
    EXPECT_EQ(measured, 2);
}

}  // namespace
}  // namespace looktest
