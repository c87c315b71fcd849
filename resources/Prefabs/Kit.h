// The builder kit of the templates and scenes: the small pieces every UI template and scene builder
// is made of, all coloured and sized from Style. A builder places pieces and wires them to its
// components; how a piece looks is decided here.
//
// Positions are anchored positions on the parent (its centre, unless a piece says otherwise), sizes
// are size deltas, in the parent canvas's units.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Style.h"

namespace eng {
class Button;
class Component;
class RectTransform;
class Slider;
class Sprite;
class Text;
class Texture2D;
}  // namespace eng

namespace qm::kit {

// ---- Layout ----
// A screen-space canvas root laid out for the 1920 x 1080 reference screen, following its height.
eng::Object* CanvasRoot(const std::string& name);
// Fills the parent, less `inset` on each side.
void Stretch(eng::Object* o, eng::Vector2 inset = {0, 0});
// A UI element centred on its parent at `pos` with `size`.
eng::Object* Element(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size);
// A UI element filling its parent (a root template when `parent` is null).
eng::Object* FullScreen(const std::string& name, eng::Object* parent = nullptr);

// ---- Surfaces ----
// An image of `color` on `o`; `raycast` false lets taps through.
eng::UiImage* Fill(eng::Object* o, eng::Color color, bool raycast = true);

// ---- Texts ----
// A text element showing `chinese` in the text colour, localised by TemplateText.
eng::Text* Label(const std::string& name, eng::Object* parent, const std::string& chinese, eng::Vector2 pos,
                 eng::Vector2 size, int fontSize);
// A text on `o` that is not translated (a number, a file name, a text the code fills), centred, in the
// text colour, letting taps through.
eng::Text* Plain(eng::Object* o, const std::string& text, int fontSize);

// ---- Controls ----
// Makes `o` a button with a face of `face`; the face is its target graphic.
eng::Button* MakeButton(eng::Object* o, eng::Color face = Style::Get().button);
// A button with a face and a caption filling it (the caption is child 0).
eng::Button* PushButton(const std::string& name, eng::Object* parent, const std::string& chinese, eng::Vector2 pos,
                        eng::Vector2 size, int fontSize);
// The caption of a PushButton.
eng::Text* CaptionOf(eng::Button* b);
// An input field on a light face, with a hint shown while it is empty (localised); the typed text is
// the user's own and is not.
eng::InputField* InputBox(const std::string& name, eng::Object* parent, const std::string& hint, eng::Vector2 pos,
                          eng::Vector2 size, bool multiLine = false,
                          eng::InputField::ContentType type = eng::InputField::ContentType::Standard);
// A horizontal slider from `min` to `max`: track, fill and handle.
eng::Slider* Slider(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size, float min,
                    float max, eng::Vector2 handleSize = Style::Get().handleSize);
// A vertical scroll list: "Scroll View" of `view` size, its masked "Viewport", and a "Content" that grows
// downward from the top with a grid of `columns` cells. Returns the content.
eng::RectTransform* GridList(eng::Object* parent, eng::Vector2 pos, eng::Vector2 view, eng::Vector2 cell,
                             eng::Vector2 spacing, int columns);
// The size of a list panel's grid view `height` high: the style's grid columns and a margin.
eng::Vector2 GridView(float height);
// The top row of a full-screen list panel: close at the left (`OnClose`), manage (`OnManagemet`) and
// import (`importHandler`) at the right, all sent to `panel`. Returns the manage button. The world copy
// places its own world buttons at the same spots (index 0 close, 1 manage, 2 import).
eng::Button* TopButtons(eng::Object* root, eng::Component* panel, const char* importHandler);
eng::Vector2 TopButtonPos(int index);
eng::Vector2 TopButtonSize();
// An inactive check mark in the top-right corner of `parent`.
eng::Object* Mark(eng::Object* parent);
// A new-feature dot in the top-right corner of `parent` (active: the caller decides).
eng::Object* Badge(eng::Object* parent);

// The dark caption of a world button (its face is light).
eng::Text* WorldCaption(eng::Object* button, const std::string& chinese, eng::Vector2 size, int fontSize);
// A world-space button of class B (a VRBoxButtons kind): the image it recolours, in its normal colour,
// a box the camera ray and the gaze cursor meet, and an optional caption. Clicks send `voidName` to
// `sendObj`.
template <class B>
B* WorldButton(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size, eng::Object* sendObj,
               const std::string& voidName, const std::string& caption = "", int fontSize = Style::Get().fontWorld) {
    eng::Object* o = Element(name, parent, pos, size);
    auto* image = o->AddComponent<eng::UiImage>();
    o->AddComponent<eng::BoxCollider>()->size = {size.x, size.y, Style::Get().worldButtonDepth};
    auto* b = o->AddComponent<B>();
    b->SendObj = sendObj;
    b->voidName = voidName;
    b->butImage = image;
    image->color = b->butAColor;
    if (!caption.empty()) WorldCaption(o, caption, size, fontSize);
    return b;
}

// ---- Drawn sprites ----
// A sprite drawn pixel by pixel; `at` gets coordinates in [-1, 1] (y up) and gives the colour. Its
// texture is freed with the last template that shows it.
std::shared_ptr<eng::Sprite> DrawnSprite(const char* name, int w, int h, const std::function<eng::Color(float, float)>& at);
// A small texture of one colour, freed when nothing holds it any more.
eng::Texture2D* SolidTexture(const char* name, eng::Color color);
// A check mark: a white tick on the check-mark green.
std::shared_ptr<eng::Sprite> CheckSprite(const char* name, int size);
// A heart, filled in the heart colour or as a white outline.
std::shared_ptr<eng::Sprite> HeartSprite(const char* name, int size, bool filled);

// ---- Prompt dialogs ----
// The body of the prompt templates: a dimmed full-screen layer that swallows taps, a box with the
// message, and up to two buttons along its bottom.
struct DialogButtons {
    bool close = false;   // a close or cancel button, bound to OnClose
    bool action = false;  // the action button FuncButton
    bool actionCloses = false;
    std::string closeCaption, actionCaption;
};
eng::Object* PromptDialog(const std::string& name, const DialogButtons& buttons);

}  // namespace qm::kit
