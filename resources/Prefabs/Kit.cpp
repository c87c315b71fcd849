/*
 * Assembles the UI objects that templates and scene builders attach their own components to. The
 * larger helpers build on the smaller ones: Element, FullScreen or Corner places an object, Fill
 * gives it an image, and a control component is then added and pointed at those parts, so the
 * parts must exist before the wiring. Colours come from the shared Style or from the caller, and
 * no state is kept between calls. The check mark and heart are computed pixel by pixel through
 * DrawnSprite while the template is being built, not loaded from an asset.
 */
#include "resources/Prefabs/Kit.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/PromptMsgButton.h"

namespace qm::kit {

namespace {
const Style& S() { return Style::Get(); }
}  // namespace

eng::Object* CanvasRoot(const std::string& name) {
    eng::Object* root = eng::Object::CreateUI(name);
    root->AddComponent<eng::Canvas>();
    auto* scaler = root->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // A match of 1 scales by height alone: a 1440-pixel-high screen gives a factor of 1440 / 1080
    // = 1.33, and the canvas is always 1080 units high. Its width varies with the aspect ratio, so
    // pieces placed far to the sides depend on the screen being wide enough.
    scaler->SetMatchWidthOrHeight(1.f);
    return root;
}

void Stretch(eng::Object* o, eng::Vector2 inset) {
    eng::RectTransform* r = o->rectTransform();
    r->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is added to the parent's size. An inset of 40 in a
    // 1000-unit-wide parent gives -80, so 920 units remain, 40 free at either side.
    r->SetSizeDelta({-2 * inset.x, -2 * inset.y});
    r->SetAnchoredPosition({0, 0});
}

eng::Object* Element(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size) {
    eng::Object* o = eng::Object::CreateUI(name, parent);
    o->rectTransform()->SetAnchoredPosition(pos);
    o->rectTransform()->SetSizeDelta(size);
    return o;
}

eng::Object* FullScreen(const std::string& name, eng::Object* parent) {
    eng::Object* o = eng::Object::CreateUI(name, parent);
    Stretch(o);
    return o;
}

eng::UiImage* Fill(eng::Object* o, eng::Color color, bool raycast) {
    auto* image = o->AddComponent<eng::UiImage>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

eng::Text* Label(const std::string& name, eng::Object* parent, const std::string& chinese, eng::Vector2 pos,
                 eng::Vector2 size, int fontSize) {
    eng::Object* o = Element(name, parent, pos, size);
    auto* text = o->AddComponent<eng::Text>();
    text->text = chinese;
    text->fontSize = fontSize;
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->color = S().text;
    text->raycastTarget = false;
    // The Chinese text is its own lookup key, so rewording a label also changes its key. Code that
    // writes changing values should use Plain, which adds no key.
    o->AddComponent<TemplateText>()->key = chinese;
    return text;
}

eng::Text* Plain(eng::Object* o, const std::string& text, int fontSize) {
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = S().text;
    t->raycastTarget = false;
    return t;
}

eng::Button* MakeButton(eng::Object* o, eng::Color face) {
    auto* image = Fill(o, face);
    auto* button = o->AddComponent<eng::Button>();
    button->targetGraphic = image;
    return button;
}

eng::Button* PushButton(const std::string& name, eng::Object* parent, const std::string& chinese, eng::Vector2 pos,
                        eng::Vector2 size, int fontSize) {
    eng::Button* button = MakeButton(Element(name, parent, pos, size));
    // The caption must be the first child made on the button, because CaptionOf reads child 0. Its
    // zero size becomes the full button size once the anchors are stretched on the next line.
    eng::Text* caption = Label("Text", button->gameObject(), chinese, {0, 0}, {0, 0}, fontSize);
    caption->rectTransform()->SetAnchors({0, 0}, {1, 1});
    return button;
}

// Gives null for a null button, so check the result before writing to it. It suits buttons from
// PushButton; one from MakeButton that got a Mark before its label has the mark as child 0.
eng::Text* CaptionOf(eng::Button* b) {
    eng::Object* caption = b ? b->gameObject()->child(0) : nullptr;
    return caption ? caption->GetComponent<eng::Text>() : nullptr;
}

eng::InputField* InputBox(const std::string& name, eng::Object* parent, const std::string& hint, eng::Vector2 pos,
                          eng::Vector2 size, bool multiLine, eng::InputField::ContentType type) {
    const Style& s = Style::Get();
    eng::Object* o = Element(name, parent, pos, size);
    Fill(o, s.field);
    auto* field = o->AddComponent<eng::InputField>();
    field->lineType = multiLine ? eng::InputField::LineType::MultiLine : eng::InputField::LineType::SingleLine;
    field->contentType = type;

    // The negative size turns into a margin once the anchors stretch: a 600 x 80 field leaves 560
    // x 60 for the text, 20 free at the sides and 10 above and below.
    eng::Object* textObj = Element("Text", o, {0, 0}, {-40, -20});
    textObj->rectTransform()->SetAnchors({0, 0}, {1, 1});
    auto* text = textObj->AddComponent<eng::Text>();
    text->fontSize = s.fontBody;
    text->color = s.textOnLight;
    text->alignment = multiLine ? eng::TextAnchor::UpperLeft : eng::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    field->SetTextComponent(text);

    // Same rectangle, font size and alignment as the typed text, so the hint sits where typing
    // will begin. Being a Label it is localised, unlike the typed text above.
    eng::Text* placeholder = Label("Placeholder", o, hint, {0, 0}, {-40, -20}, s.fontBody);
    placeholder->rectTransform()->SetAnchors({0, 0}, {1, 1});
    placeholder->color = s.textHint;
    placeholder->alignment = text->alignment;
    field->SetPlaceholder(placeholder);
    return field;
}

eng::Slider* Slider(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size, float min,
                    float max, eng::Vector2 handleSize) {
    eng::Object* o = Element(name, parent, pos, size);
    Fill(o, S().track);
    eng::Object* fillArea = FullScreen("Fill Area", o);
    eng::Object* fill = Element("Fill", fillArea, {0, 0}, {0, 0});  // the slider sets its anchors
    // Takes no taps, so a touch on the filled part reaches the track image on the slider's own
    // object.
    Fill(fill, S().accent, false);
    eng::Object* slideArea = FullScreen("Handle Slide Area", o);
    eng::Object* handle = Element("Handle", slideArea, {0, 0}, handleSize);
    auto* handleImage = Fill(handle, S().glyph);
    auto* slider = o->AddComponent<eng::Slider>();
    slider->targetGraphic = handleImage;
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    return slider;
}

eng::RectTransform* GridList(eng::Object* parent, eng::Vector2 pos, eng::Vector2 view, eng::Vector2 cell,
                             eng::Vector2 spacing, int columns) {
    eng::Object* scrollView = Element("Scroll View", parent, pos, view);
    auto* scroll = scrollView->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    eng::Object* viewport = FullScreen("Viewport", scrollView);
    Fill(viewport, S().inset);
    viewport->AddComponent<eng::Mask>();

    eng::Object* content = eng::Object::CreateUI("Content", viewport);
    auto* crt = content->rectTransform();
    // Pinned to the top edge with the pivot there too, so a change of height moves the bottom edge
    // and added rows extend downward. It starts as tall as the view.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, view.y});
    crt->SetAnchoredPosition({0, 0});
    auto* grid = content->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = spacing;
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    scroll->content = crt;
    scroll->viewport = viewport->rectTransform();
    return crt;
}

eng::Vector2 GridView(float height) {
    const Style& s = S();
    // Columns, the gaps between them (one fewer than the columns) and 40 units of margin. For
    // example, 4 columns of 300 with gaps of 20 give 1200 + 60 + 40 = 1300.
    return {s.gridColumns * s.gridCell.x + (s.gridColumns - 1) * s.gridSpacing.x + 40, height};
}

eng::Vector2 TopButtonPos(int index) {
    const eng::Vector2 pos[3] = {{-780, 470}, {480, 470}, {700, 470}};
    // An index outside 0 to 2 falls back to the close position instead of reading past the array.
    return pos[index < 0 || index > 2 ? 0 : index];
}

eng::Vector2 TopButtonSize() { return {200, 90}; }

eng::Button* TopButtons(eng::Object* root, eng::Component* panel, const char* importHandler) {
    eng::Button* manage = PushButton("Managemet", root, "管理", TopButtonPos(1), TopButtonSize(), S().fontLarge);
    // Handlers are bound by name, so renaming a panel's method means changing the string here or
    // in the caller as well.
    manage->onClick.AddPersistentListener(panel, "OnManagemet");
    PushButton("Import", root, "导入", TopButtonPos(2), TopButtonSize(), S().fontLarge)
        ->onClick.AddPersistentListener(panel, importHandler);
    PushButton("Close", root, "关闭", TopButtonPos(0), TopButtonSize(), S().fontLarge)->onClick.AddPersistentListener(panel, "OnClose");
    return manage;
}

namespace {
// A small square in the top-right corner of `parent`, its centre `offset` in from both edges.
eng::Object* Corner(const char* name, eng::Object* parent, eng::Vector2 size, float offset, eng::Color color) {
    eng::Object* o = eng::Object::CreateUI(name, parent);
    auto* rt = o->rectTransform();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({-offset, -offset});
    // Lets taps through, so a mark or dot doesn't block the button beneath it.
    Fill(o, color, false);
    return o;
}
}  // namespace

std::shared_ptr<eng::Sprite> CheckSprite(const char* name, int size) {
    // A white tick of two strokes on the check-mark green.
    auto near = [](float x, float y, float ax, float ay, float bx, float by) {
        const float dx = bx - ax, dy = by - ay;
        // Projects the point onto the stroke's line: t is 0 at a and 1 at b. Clamping it measures
        // beyond the ends from the end point, which rounds them. The two ends must differ, or this
        // divides by zero.
        float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const float ex = x - ax - t * dx, ey = y - ay - t * dy;
        // Compares squared distances, avoiding a root. The half width 0.16 is in [-1, 1] units, so
        // on a 40-pixel sprite, at 20 pixels per unit, a stroke is about 6.4 pixels wide.
        return ex * ex + ey * ey <= 0.16f * 0.16f;
    };
    return DrawnSprite(name, size, size, [=](float x, float y) {
        // The short and the long stroke share the point (-0.15, -0.4), so they join without a gap
        // at the tick's lowest corner.
        const bool tick = near(x, y, -0.55f, 0.05f, -0.15f, -0.4f) || near(x, y, -0.15f, -0.4f, 0.55f, 0.45f);
        return tick ? S().glyph : S().ok;
    });
}

eng::Object* Mark(eng::Object* parent) {
    eng::Object* o = Corner("Mark", parent, S().markSize, S().markOffset, S().glyph);
    // Corner has already added the image through Fill, so the lookup finds it. The 40 x 40 pixels
    // are drawn again on every call.
    o->GetComponent<eng::UiImage>()->sprite = CheckSprite("CheckMark", 40);
    o->SetActive(false);
    return o;
}

eng::Object* Badge(eng::Object* parent) { return Corner("RedDot", parent, S().badgeSize, S().badgeOffset, S().badge); }

eng::Text* WorldCaption(eng::Object* button, const std::string& chinese, eng::Vector2 size, int fontSize) {
    eng::Text* t = Label("Text", button, chinese, {0, 0}, size, fontSize);
    t->color = S().textOnLight;
    return t;
}

std::shared_ptr<eng::Sprite> DrawnSprite(const char* name, int w, int h, const std::function<eng::Color(float, float)>& at) {
    eng::Texture2D* tex = eng::Texture2D::Create(w, h, name);
    tex->SetUnloadable(true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, at((x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1));
    // Has to follow the last SetPixel, as it is what passes the written pixels on to the texture
    // in use.
    tex->Apply();
    auto sprite = eng::Sprite::Create(tex, eng::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f});
    if (sprite) sprite->name = name;
    return sprite;
}

eng::Texture2D* SolidTexture(const char* name, eng::Color color) {
    eng::Texture2D* tex = eng::Texture2D::Create(2, 2, name);
    tex->SetUnloadable(true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, color);
    tex->Apply();
    return tex;
}

std::shared_ptr<eng::Sprite> HeartSprite(const char* name, int size, bool filled) {
    auto in = [](float u, float v) {
        const float a = u * u + v * v - 1;
        // The implicit heart curve (u² + v² - 1)³ - u²v³ = 0, negative inside. The centre (0, 0)
        // gives -1 and is inside; (1.3, 1.45), the square's top-right corner, gives about 16.6 and
        // is outside.
        return a * a * a - u * u * v * v * v <= 0;
    };
    const eng::Color fill = S().heart, outline = S().glyph;
    return DrawnSprite(name, size, size, [=](float x, float y) {
        // The curve reaches beyond 1 in u and v, so the square is scaled by 1.3 to hold it. The
        // shift in v centres it: the bottom tip at v = -1 lands at y of about -0.88.
        const float u = x * 1.3f, v = y * 1.3f + 0.15f;
        if (!in(u, v)) return eng::Color::clear();
        if (filled) return fill;
        // Cuts out a copy of the heart shrunk to 0.78. The sprite's centre lies in that copy and
        // is clear; the bottom tip maps to v = -0.92 / 0.78 = -1.18, outside it, and gets the
        // outline colour.
        return in(u / 0.78f, (v + 0.08f) / 0.78f) ? eng::Color::clear() : outline;  // the outline only
    });
}

eng::Object* PromptDialog(const std::string& name, const DialogButtons& buttons) {
    eng::Object* root = FullScreen(name);
    Fill(root, S().scrim);
    auto* prompt = root->AddComponent<PromptMsgButton>();

    eng::Object* box = Element("Box", root, {0, 0}, {1000, 560});
    Fill(box, S().box);

    eng::Object* msg = eng::Object::CreateUI("MsgText", box);
    msg->rectTransform()->SetAnchors({0, 0}, {1, 1});
    // In the 1000 x 560 box this leaves 900 x 340, raised by 60, so the message ends at y = -110,
    // clear of the buttons, whose tops are at -190 + 55 = -135.
    msg->rectTransform()->SetSizeDelta({-100, -220});
    msg->rectTransform()->SetAnchoredPosition({0, 60});
    prompt->showMsgText = Plain(msg, "", S().fontLarge);

    const eng::Vector2 size{360, 110};
    const float y = -190;
    if (buttons.close) {
        // A lone button is centred. Two sit at -220 and 220; at 360 wide they span -400 to -40 and
        // 40 to 400, leaving a gap of 80.
        eng::Vector2 pos = buttons.action ? eng::Vector2{-220, y} : eng::Vector2{0, y};
        eng::Button* b = MakeButton(Element("CloseButton", box, pos, size));
        prompt->buttonText = Plain(FullScreen("Text", b->gameObject()), buttons.closeCaption, S().fontLarge);
        b->onClick.AddPersistentListener(prompt, "OnClose");
    }
    if (buttons.action) {
        eng::Vector2 pos = buttons.close ? eng::Vector2{220, y} : eng::Vector2{0, y};
        eng::Button* b = MakeButton(Element("FuncButton", box, pos, size), S().action);
        prompt->buttonText2 = Plain(FullScreen("Text", b->gameObject()), buttons.actionCaption, S().fontLarge);
        // Without actionCloses the button gets no listener here, and tapping it does nothing until
        // code adds one through FuncButton. FuncButton and buttonText2 are assigned just in this
        // branch, so a dialog built without an action leaves them unset.
        if (buttons.actionCloses) b->onClick.AddPersistentListener(prompt, "OnClose");
        prompt->FuncButton = b;
    }
    return root;
}

}  // namespace qm::kit
