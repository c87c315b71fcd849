// The contact form: a contact address and a message, sent as a mail to the makers' inbox and then as
// the "contact_us" request. Child 1 of the form's object is the sending indicator. The opener pushes
// the form on the open-panel stack; the form removes itself when it closes or after a delivered message.
//
// Handlers: "OnContactEmailEnd" (InputField), "OnFeedbackContentEnd" (InputField), "OnSubmit",
// "OnCopyEmail", "OnClose" (also the back key's).
// Configuration: "makersInbox" (the mail's recipient), "contactAddress" (what the copy button copies).
// Reads "phoneNumber".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "shell/CanvasScene.h"

namespace eng {
class InputField;
}

namespace qm {

class ContactUsScr : public eng::Component {
    QM_COMPONENT(ContactUsScr, eng::Component)
public:
    static void Bind(eng::ClassBinder<ContactUsScr>& b);

    std::string ContactEmail;
    std::string FeedbackContent;

    static constexpr const char* kMakersInboxKey = "makersInbox";
    static constexpr const char* kContactAddressKey = "contactAddress";
    static constexpr const char* kBadAddressText = "邮箱格式有误！";
    static constexpr const char* kNoContentText = "请输入您要发送的内容！";
    static constexpr const char* kCopiedText = "邮箱复制成功！";

    void OnContactEmailEnd(eng::InputField* iField);
    void OnFeedbackContentEnd(eng::InputField* iField);
    // Checks both texts (a prompt names the first that fails), then shows the indicator and sends.
    void OnSubmit();
    void OnCopyEmail();
    // Leaves the stack and destroys the form; a second call does nothing.
    void OnClose();

    // At least 4 characters with "@" and ".com" anywhere in them.
    static bool IsAddressAccepted(const std::string& address);
    // "<local time> | <device name>, <model>, <memory>GB | <version>\n\n"
    static std::string DeviceHeader();
    // Memory in MB as GB, at most two decimals, no trailing zeros ("#0.##").
    static std::string FormatGigabytes(int megabytes);

private:
    eng::Routine contact_us();
    void Prompt(const std::string& text);
    void ShowIndicator(bool show);

    PanelClose close_;  // stacked by whoever opens the form; a sent form leaves before its delayed destroy
};

}  // namespace qm
