#include "resources/Prefabs/TemplateText.h"

#include "platform/engine/Object.h"
#include "platform/l10n/TextAsKey.h"
#include "platform/ui/Button.h"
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
