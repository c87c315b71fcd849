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
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

using eng::Object;

Object* BuildContactUs() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("ContactUs");
    kit::Fill(root, s.window);  // covers the settings screen: nothing of it shows around the box
    auto* form = root->AddComponent<ContactUsScr>();

    Object* box = kit::Element("Box", root, {0, 0}, {1300, 900});
    kit::Fill(box, s.box);
    kit::Label("Title", box, "联系我们", {0, 370}, {1100, 90}, s.fontTitle);

    eng::InputField* address = kit::InputBox("ContactEmail", box, "请输入您的邮箱", {0, 240}, {1100, 100});
    address->onEndEdit.AddPersistentListener(form, "OnContactEmailEnd", address);
    eng::InputField* content = kit::InputBox("FeedbackContent", box, "请输入您要反馈的内容", {0, -20}, {1100, 360}, true);
    content->onEndEdit.AddPersistentListener(form, "OnFeedbackContentEnd", content);

    kit::PushButton("Submit", box, "发送", {-380, -330}, {300, 100}, s.fontLarge)->onClick.AddPersistentListener(form, "OnSubmit");
    kit::PushButton("CopyEmail", box, "复制邮箱", {0, -330}, {300, 100}, s.fontLarge)
        ->onClick.AddPersistentListener(form, "OnCopyEmail");
    kit::PushButton("Close", box, "关闭", {380, -330}, {300, 100}, s.fontLarge)->onClick.AddPersistentListener(form, "OnClose");

    Object* sending = kit::FullScreen("Sending", root);
    kit::Fill(sending, s.scrim);  // takes the presses
    kit::Label("Text", sending, "发送中…", {0, 0}, {800, 100}, s.fontHeading);
    sending->SetActive(false);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/ContactUs", &BuildContactUs);
}  // namespace qm
