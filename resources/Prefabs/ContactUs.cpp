// "Prefabs/ContactUs": the contact form. A full-screen dimmed layer; child 0 is the box (title, the
// address and message fields, send, copy address, close), child 1 the sending indicator, hidden until a
// message is under way. The indicator covers the box, so the controls take no press meanwhile.
#include "online/ContactUsScr.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"

namespace qm {
namespace {

using eng::Object;

// A field with a hint shown while it is empty; the typed text is the user's own and is not localised.
eng::InputField* Field(const std::string& name, Object* parent, const std::string& hint, eng::Vector2 pos,
                       eng::Vector2 size, bool multiLine) {
    Object* o = parts::Element(name, parent, pos, size);
    o->AddComponent<eng::UiImage>()->color = eng::Color(1, 1, 1, 0.95f);
    auto* field = o->AddComponent<eng::InputField>();
    field->lineType = multiLine ? eng::InputField::LineType::MultiLine : eng::InputField::LineType::SingleLine;
    field->contentType = eng::InputField::ContentType::Standard;

    Object* textObj = parts::Element("Text", o, {0, 0}, {-40, -20});
    textObj->rectTransform()->SetAnchors({0, 0}, {1, 1});
    auto* text = textObj->AddComponent<eng::Text>();
    text->fontSize = 36;
    text->color = eng::Color(0.1f, 0.1f, 0.1f, 1.f);
    text->alignment = multiLine ? eng::TextAnchor::UpperLeft : eng::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    field->SetTextComponent(text);

    eng::Text* placeholder = parts::Label("Placeholder", o, hint, {0, 0}, {-40, -20}, 36);
    placeholder->rectTransform()->SetAnchors({0, 0}, {1, 1});
    placeholder->color = eng::Color(0.5f, 0.5f, 0.5f, 1.f);
    placeholder->alignment = text->alignment;
    field->SetPlaceholder(placeholder);
    return field;
}

Object* BuildContactUs() {
    Object* root = Object::CreateUI("ContactUs");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.7f);
    auto* form = root->AddComponent<ContactUsScr>();

    Object* box = parts::Element("Box", root, {0, 0}, {1300, 900});
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.13f, 0.13f, 0.15f, 0.98f);
    parts::Label("Title", box, "联系我们", {0, 370}, {1100, 90}, 50)->color = eng::Color::white();

    eng::InputField* address = Field("ContactEmail", box, "请输入您的邮箱", {0, 240}, {1100, 100}, false);
    address->onEndEdit.AddPersistentListener(form, "OnContactEmailEnd", address);
    eng::InputField* content = Field("FeedbackContent", box, "请输入您要反馈的内容", {0, -20}, {1100, 360}, true);
    content->onEndEdit.AddPersistentListener(form, "OnFeedbackContentEnd", content);

    parts::PushButton("Submit", box, "发送", {-380, -330}, {300, 100}, 40)->onClick.AddPersistentListener(form, "OnSubmit");
    parts::PushButton("CopyEmail", box, "复制邮箱", {0, -330}, {300, 100}, 40)
        ->onClick.AddPersistentListener(form, "OnCopyEmail");
    parts::PushButton("Close", box, "关闭", {380, -330}, {300, 100}, 40)->onClick.AddPersistentListener(form, "OnClose");

    Object* sending = parts::Element("Sending", root, {0, 0}, {0, 0});
    sending->rectTransform()->SetAnchors({0, 0}, {1, 1});
    sending->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.5f);  // takes the presses
    parts::Label("Text", sending, "发送中…", {0, 0}, {800, 100}, 44)->color = eng::Color::white();
    sending->SetActive(false);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/ContactUs", &BuildContactUs);
}  // namespace qm
