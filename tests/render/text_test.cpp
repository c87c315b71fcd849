// Text as drawn: the CJK font, wrapping inside the rect, alignment, rich-text colours and sizes, and
// the preferred sizes that come from the same layout.
#include <string>

#include "platform/render/FontRenderer.h"
#include "platform/render/TextLayout.h"
#include "render/CompositorFixture.h"

namespace rendertest {
namespace {

class TextDrawing : public CompositorTest {
protected:
    Text* AddText(Object* parent, float x, float y, float w, float h, const std::string& s, int size = 30) {
        Object* o = Element("text", parent, x, y, w, h);
        auto* t = o->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->color = Color(kWhite);
        return t;
    }
    static Found Ink(const Image& img, PixelRect within = {}) {
        return Find(img, [](Color32 c) { return c.r > 60 || c.g > 60 || c.b > 60; }, within);
    }
    // Rows of ink separated by empty rows, from the top.
    static int InkBands(const Image& img, const PixelRect& r) {
        int bands = 0;
        bool inBand = false;
        for (int y = r.y + r.height - 1; y >= r.y; --y) {
            bool ink = Ink(img, {r.x, y, r.width, 1}).count > 0;
            if (ink && !inBand) ++bands;
            inBand = ink;
        }
        return bands;
    }
};

TEST(Fonts, TheUiFontIsTheCjkFontAndHasChineseGlyphs) {
    FontRenderer& f = FontRenderer::Default();
    ASSERT_TRUE(f.loaded()) << "install fonts-noto-cjk";
    EXPECT_NE(f.path().find("NotoSansCJK"), std::string::npos) << f.path();
    const GlyphBitmap& g = f.Glyph(U'双', 32);
    EXPECT_GT(g.width, 16);
    EXPECT_GT(g.height, 16);
    EXPECT_FLOAT_EQ(g.advance, 32.f);  // a full em
    FontMetrics m = f.Metrics(32);
    EXPECT_GT(m.ascender, 0);
    EXPECT_LT(m.descender, 0);
    EXPECT_NEAR(m.lineHeight, m.ascender - m.descender, 2.f);  // the font has no line gap
    EXPECT_GT(f.Glyph(U'b', 32, true).width, f.Glyph(U'b', 32).width);  // bold is heavier
}

TEST_F(TextDrawing, ChineseTextDrawsInsideItsRectAndWraps) {
    Object* canvas = OverlayCanvas();
    const PixelRect rect{100, 300, 200, 200};
    Text* t = AddText(canvas, 100, 300, 200, 200, "双击屏幕选择视频或图片");
    const Image& img = Frame();
    Found ink = Ink(img);
    ASSERT_GT(ink.count, 500);
    EXPECT_EQ(ink.box.Intersect(rect), ink.box) << ink.box.x << "," << ink.box.y << " " << ink.box.width << "x"
                                                 << ink.box.height;
    // 11 characters of 30 pixels on 200-pixel lines: 6, then 5, from the top-left.
    EXPECT_EQ(InkBands(img, rect), 2);
    EXPECT_LT(ink.box.x, rect.x + 5);
    EXPECT_GT(ink.box.y + ink.box.height, rect.y + rect.height - 12);
    EXPECT_GT(ink.box.width, 5 * 30);

    t->horizontalOverflow = Text::HorizontalOverflow::Overflow;
    const Image& one = Frame();
    EXPECT_EQ(InkBands(one, {0, 0, kW, kH}), 1);
    EXPECT_GT(Ink(one).box.width, 10 * 30);

    // A rect too low for a line shows nothing (the line is left out, not cut).
    t->horizontalOverflow = Text::HorizontalOverflow::Wrap;
    t->rectTransform()->SetSizeDelta({200, 20});
    EXPECT_EQ(Ink(Frame()).count, 0);
    t->verticalOverflow = Text::VerticalOverflow::Overflow;
    EXPECT_GT(Ink(Frame()).count, 500);
}

TEST_F(TextDrawing, AlignmentPlacesTheBlockInTheRect) {
    struct Case {
        TextAnchor anchor;
        int col, row;  // 0 left/top .. 2 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2},  {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::MiddleLeft, 0, 1}};
    Object* canvas = OverlayCanvas();
    const PixelRect rect{200, 100, 600, 400};
    Text* t = AddText(canvas, 200, 100, 600, 400, "视频", 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        t->alignment = c.anchor;
        Found ink = Ink(Frame());
        ASSERT_GT(ink.count, 0);
        float cx = ink.box.x + ink.box.width * 0.5f, cy = ink.box.y + ink.box.height * 0.5f;
        float wantX = c.col == 0 ? rect.x + 40.f : c.col == 1 ? rect.x + 300.f : rect.x + 560.f;
        float wantY = c.row == 0 ? rect.y + 400.f - 29 : c.row == 1 ? rect.y + 200.f : rect.y + 29.f;
        EXPECT_NEAR(cx, wantX, 6.f);
        EXPECT_NEAR(cy, wantY, 8.f);
    }
}

TEST_F(TextDrawing, RichTextColourAndSizeTagsApplyToTheirRun) {
    Object* canvas = OverlayCanvas();
    // Red text, so the edges of its glyphs are never grey.
    Text* t = AddText(canvas, 0, 300, 1280, 200, "<color=#CACACA>选择</color>视频<b>图</b>", 60);
    t->color = Color(kRed);
    const Image& img = Frame();
    const Color32 grey(0xCA, 0xCA, 0xCA, 255);
    Found g = Find(img, Is(grey));
    Found r = Find(img, Is(kRed));
    ASSERT_GT(g.count, 100);
    ASSERT_GT(r.count, 100);
    EXPECT_LT(g.box.x + g.box.width, r.box.x + 4);  // the grey run comes first
    EXPECT_LE(g.box.x + g.box.width, 2 * 60 + 2);
    EXPECT_GT(r.box.width, 2 * 60);

    // An alpha in the colour shows through; with rich text off the tags are text.
    t->color = Color(kWhite);
    t->text = "<color=#FF000080>双</color>";
    auto reddish = [](Color32 c) { return c.r > 100 && c.g == 0 && c.b == 0; };
    const Image& half = Frame();
    ASSERT_GT(Find(half, reddish).count, 50);
    EXPECT_EQ(Find(half, [](Color32 c) { return c.r == 255 && c.g == 0; }).count, 0);  // never opaque red
    t->supportRichText = false;
    EXPECT_EQ(Find(Frame(), reddish).count, 0);
    EXPECT_GT(Ink(Screen()).box.width, 10 * 20);

    // A bigger size tag makes a taller glyph on the same line.
    t->supportRichText = true;
    t->text = "<size=90>大</size><color=#00FF00>大</color>";
    t->fontSize = 30;
    const Image& sized = Frame();
    Found big = Find(sized, Is(kWhite)), small = Find(sized, Is(kGreen));
    ASSERT_GT(small.count, 0);
    EXPECT_NEAR(static_cast<float>(big.box.height) / small.box.height, 3.f, 0.3f);
    EXPECT_NEAR(big.box.y, small.box.y, 8);  // on one baseline
}

TEST_F(TextDrawing, PreferredSizesComeFromTheFontLayout) {
    Object* canvas = OverlayCanvas();
    Text* t = AddText(canvas, 0, 0, 200, 100, "双击屏幕选择视频或图片", 30);
    FontMetrics m = FontRenderer::Default().Metrics(30);
    EXPECT_FLOAT_EQ(t->preferredWidth(), 11 * 30.f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * m.lineHeight);  // wrapped to the rect's width
    t->lineSpacing = 1.5f;
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * m.lineHeight * 1.5f);
    t->lineSpacing = 1.f;

    t->text = "ab <size=60>视</size>";
    float ab = FontRenderer::Default().Advance(U'a', 30) + FontRenderer::Default().Advance(U'b', 30) +
               FontRenderer::Default().Advance(U' ', 30);
    EXPECT_FLOAT_EQ(t->preferredWidth(), ab + 60.f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), FontRenderer::Default().Metrics(60).lineHeight);
    t->text.clear();
    EXPECT_EQ(t->preferredWidth(), 0.f);

    // Without the compositor the estimate is back.
    Vector2 real = TextLayout::Measure("双击", TextSettings{}, 0);
    EXPECT_FLOAT_EQ(real.x, 28.f);
    InstallTextMeasurer(false);
    t->text = "双击";
    t->fontSize = 14;
    EXPECT_FLOAT_EQ(t->preferredHeight(), 14 * 1.2f);
    InstallTextMeasurer(true);
}

TEST(TextLayouts, LongWordsBreakAnywhereAndBreaksSwallowTheSpace) {
    TextSettings s;
    s.fontSize = 20;
    FontRenderer& f = FontRenderer::Default();
    float w = f.Advance(U'w', 20);
    // "www www": two words, each 3w wide, on a line too short for a word and a space.
    TextLayout two = TextLayout::Build("www www", s, 3 * w + 1, 1000);
    EXPECT_EQ(two.lines, 2);
    EXPECT_FLOAT_EQ(two.width, 3 * w);
    EXPECT_EQ(two.glyphs.size(), 6u);
    // A word of 10 on the same line breaks at 4, 4, 2.
    TextLayout broken = TextLayout::Build("wwwwwwwwww", s, 4 * w, 1000);
    EXPECT_EQ(broken.lines, 3);
    EXPECT_EQ(TextLayout::Build("a\n\nb", s, 0, 1000).lines, 3);
    EXPECT_EQ(TextLayout::Build("", s, 100, 100).lines, 0);
    // Bad tags are text; a stray closing tag is ignored.
    EXPECT_EQ(TextLayout::Build("<u>x</size>", s, 0, 100).glyphs.size(), 4u);
}

}  // namespace
}  // namespace rendertest
