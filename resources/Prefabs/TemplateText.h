// Template data for the texts of a UI template: a text element that knows its Chinese text. With the
// language flag off it blanks its text and fills it from "MyStringTableVary" (the Chinese text is the
// key) once the table arrives, so a template whose texts were blanked before it showed still gets them.
// Also the small builders the templates share.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"

namespace eng {
class Button;
class RectTransform;
class Slider;
class Object;
class Text;
class UiImage;
}  // namespace eng

namespace qm {

class TemplateText : public eng::Component {
    QM_COMPONENT(TemplateText, eng::Component)
public:
    std::string key;  // the Chinese text

    void Awake() override;
};

namespace parts {

// A UI element centred on its parent at `pos` with `size`.
eng::Object* Element(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size);
// A text element showing `chinese`, localised by TemplateText.
eng::Text* Label(const std::string& name, eng::Object* parent, const std::string& chinese, eng::Vector2 pos,
                 eng::Vector2 size, int fontSize);
// A button with a background image and a caption filling it.
eng::Button* PushButton(const std::string& name, eng::Object* parent, const std::string& chinese, eng::Vector2 pos,
                        eng::Vector2 size, int fontSize);
// A horizontal slider from `min` to `max`: track, fill and a handle of `handleSize`.
eng::Slider* Slider(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size, float min,
                    float max, eng::Vector2 handleSize);
// A vertical scroll list: "Scroll View" of `view` size, its masked "Viewport", and a "Content" that grows
// downward from the top with a grid of `columns` cells. Returns the content.
eng::RectTransform* GridList(eng::Object* parent, eng::Vector2 pos, eng::Vector2 view, eng::Vector2 cell,
                             eng::Vector2 spacing, int columns);
// An inactive check mark in the top-right corner of `parent`.
eng::Object* Mark(eng::Object* parent);

}  // namespace parts
}  // namespace qm
