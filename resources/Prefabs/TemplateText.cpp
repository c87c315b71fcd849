#include "resources/Prefabs/TemplateText.h"

#include "platform/engine/Object.h"
#include "platform/l10n/TextAsKey.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/StartScene.h"

namespace qm {

void TemplateText::Awake() {
    if (StartScene::isSelectLanCN || key.empty()) return;
    eng::Ref<eng::Text> text = gameObject()->GetComponent<eng::Text>();
    if (!text) return;
    std::string k = key;
    eng::TextBinding binding{[k] { return k; }, [text](const std::string& v) {
                                 if (text) text->text = v;
                             }};
    eng::TextAsKey::Apply(eng::Ref<eng::EngineObject>(this), {binding}, false);
}

namespace parts {

eng::Object* Element(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size) {
    eng::Object* o = eng::Object::CreateUI(name, parent);
    o->rectTransform()->SetAnchoredPosition(pos);
    o->rectTransform()->SetSizeDelta(size);
    return o;
}

eng::Text* Label(const std::string& name, eng::Object* parent, const std::string& chinese, eng::Vector2 pos,
                 eng::Vector2 size, int fontSize) {
    eng::Object* o = Element(name, parent, pos, size);
    auto* text = o->AddComponent<eng::Text>();
    text->text = chinese;
    text->fontSize = fontSize;
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    o->AddComponent<TemplateText>()->key = chinese;
    return text;
}

eng::Button* PushButton(const std::string& name, eng::Object* parent, const std::string& chinese, eng::Vector2 pos,
                        eng::Vector2 size, int fontSize) {
    eng::Object* o = Element(name, parent, pos, size);
    auto* image = o->AddComponent<eng::UiImage>();
    image->color = eng::Color(0.2f, 0.2f, 0.2f, 0.9f);
    auto* button = o->AddComponent<eng::Button>();
    button->targetGraphic = image;
    eng::Text* caption = Label("Text", o, chinese, {0, 0}, {0, 0}, fontSize);
    caption->rectTransform()->SetAnchors({0, 0}, {1, 1});
    caption->color = eng::Color::white();  // on the dark button face
    return button;
}

eng::Slider* Slider(const std::string& name, eng::Object* parent, eng::Vector2 pos, eng::Vector2 size, float min,
                    float max, eng::Vector2 handleSize) {
    eng::Object* o = Element(name, parent, pos, size);
    o->AddComponent<eng::UiImage>()->color = eng::Color(1, 1, 1, 0.25f);
    eng::Object* fillArea = Element("Fill Area", o, {0, 0}, {0, 0});
    fillArea->rectTransform()->SetAnchors({0, 0}, {1, 1});
    eng::Object* fill = Element("Fill", fillArea, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<eng::UiImage>();
    fillImage->color = eng::Color(0.12f, 0.52f, 0.95f, 1);
    fillImage->raycastTarget = false;
    eng::Object* slideArea = Element("Handle Slide Area", o, {0, 0}, {0, 0});
    slideArea->rectTransform()->SetAnchors({0, 0}, {1, 1});
    eng::Object* handle = Element("Handle", slideArea, {0, 0}, handleSize);
    auto* handleImage = handle->AddComponent<eng::UiImage>();
    handleImage->color = eng::Color::white();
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
    eng::Object* viewport = eng::Object::CreateUI("Viewport", scrollView);
    viewport->rectTransform()->SetAnchors({0, 0}, {1, 1});
    viewport->rectTransform()->SetSizeDelta({0, 0});
    viewport->AddComponent<eng::UiImage>()->color = eng::Color(1, 1, 1, 0.03f);
    viewport->AddComponent<eng::Mask>();

    eng::Object* content = eng::Object::CreateUI("Content", viewport);
    auto* crt = content->rectTransform();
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

eng::Object* Mark(eng::Object* parent) {
    eng::Object* o = eng::Object::CreateUI("Mark", parent);
    auto* rt = o->rectTransform();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-30, -30});
    rt->SetSizeDelta({40, 40});
    auto* image = o->AddComponent<eng::UiImage>();
    image->color = eng::Color(0.2f, 0.8f, 0.3f, 1.f);
    image->raycastTarget = false;
    o->SetActive(false);
    return o;
}

}  // namespace parts
}  // namespace qm
