/*
 * Sends what the user typed by two routes in sequence, first a mail and then a server request, and
 * lets only the request decide whether the form closes. The input callbacks copy the typed text
 * into two members, and OnSubmit works from those members, not from the input fields. The routine
 * contact_us then does the waiting, with the indicator shown from the press until a failure hides
 * it or the form is destroyed.
 */
#include "online/ContactUsScr.h"

#include <cstdio>

#include "online/ComBoScript.h"
#include "online/Mailer.h"
#include "online/MakersServer.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Utf8.h"
#include "shell/CanvasScene.h"

namespace qm {

void ContactUsScr::Bind(eng::ClassBinder<ContactUsScr>& b) {
    b.Method("OnContactEmailEnd", &ContactUsScr::OnContactEmailEnd)
        .Method("OnFeedbackContentEnd", &ContactUsScr::OnFeedbackContentEnd)
        .Method("OnSubmit", &ContactUsScr::OnSubmit)
        .Method("OnCopyEmail", &ContactUsScr::OnCopyEmail)
        .Method("OnClose", &ContactUsScr::OnClose);
}

void ContactUsScr::OnContactEmailEnd(eng::InputField* iField) {
    // Without a field the earlier text is kept, not cleared.
    if (iField) ContactEmail = iField->text();
}

void ContactUsScr::OnFeedbackContentEnd(eng::InputField* iField) {
    if (iField) FeedbackContent = iField->text();
}

bool ContactUsScr::IsAddressAccepted(const std::string& address) {
    // Length counts characters, not bytes, so the minimum of 4 also holds for non-ASCII text.
    return eng::utf8::Length(address) >= 4 && address.find('@') != std::string::npos &&
           address.find(".com") != std::string::npos;
}

std::string ContactUsScr::FormatGigabytes(int megabytes) {
    char buf[32];
    // The fixed two decimals guarantee a decimal point, which stops the removal of zeros: 10240 MB
    // gives "10.00" and then "10", not "1", and 7680 MB gives "7.5".
    std::snprintf(buf, sizeof buf, "%.2f", megabytes / 1024.0);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative input such as -1 rounds to "-0.00" and would be left as "-0".
    return s == "-0" ? "0" : s;
}

std::string ContactUsScr::DeviceHeader() {
    return eng::Clock::Now().ToString() + " | " + eng::SystemInfo::deviceName() + ", " +
           eng::SystemInfo::deviceModel() + ", " + FormatGigabytes(eng::SystemInfo::systemMemorySize()) + "GB | " +
           ComBoScript::kVersion + "\n\n";
}

void ContactUsScr::OnSubmit() {
    if (!IsAddressAccepted(ContactEmail)) {
        Prompt(kBadAddressText);
        return;
    }
    if (FeedbackContent.empty()) {
        Prompt(kNoContentText);
        return;
    }
    ShowIndicator(true);
    StartCoroutine(contact_us());
}

eng::Routine ContactUsScr::contact_us() {
    // Drawn once and used twice, so the mark in the text names the mailbox that sends it.
    const bool is163 = Mailer::DrawMailbox() == 0;
    // Built once before the waits, so the mail and the request carry the same time and device
    // line.
    const std::string mark = std::string(is163 ? "163" : "qq") + " \n\n" + DeviceHeader();
    co_await eng::WaitForSeconds(0.1f);

    // Its failure is only logged: the server request below goes out either way.
    auto mail = Mailer::Send(ContactEmail, "CN " + mark + FeedbackContent,
                             eng::AppConfig::GetString(kMakersInboxKey), is163);
    auto mailDone = eng::WaitFor(mail);
    co_await mailDone;
    co_await eng::WaitForSeconds(0.1f);
    co_await eng::NextFrame();

    // Without a stored account the device identifier stands in, so the request still says where it
    // came from.
    const std::string account = eng::Prefs::GetString("phoneNumber");
    // The identity goes on the request only: kept on the field, a second press would send it twice.
    const std::string email =
        ContactEmail + " " + (account.empty() ? eng::SystemInfo::deviceUniqueIdentifier() : account);
    auto req = makers::ContactUs(email, mark + FeedbackContent);
    auto w = eng::WaitFor(req);
    co_await w;
    if (req->failed()) {
        // The form stays with both texts so that send can be pressed again.
        ShowIndicator(false);
    } else {
        // The reply is read here because the request is disposed at the end of the routine.
        // Leaving the stack at once keeps a close press during the half second before the destroy
        // from acting again.
        Prompt(req->text());
        close_.CloseAll(CanvasScene::Of(this), gameObject());
        eng::Destroy(gameObject(), 0.5f);
    }
    req->Dispose();
}

void ContactUsScr::OnCopyEmail() {
    eng::Clipboard::Set(eng::AppConfig::GetString(kContactAddressKey));
    Prompt(kCopiedText);
}

void ContactUsScr::OnClose() {
    // The result guards the destroy, so a form that has already left the stack is not destroyed
    // from here.
    if (close_.CloseAll(CanvasScene::Of(this), gameObject())) eng::Destroy(gameObject());
}

void ContactUsScr::Prompt(const std::string& text) {
    if (CanvasScene* hub = CanvasScene::Of(this)) hub->OnPromptMsgButton(text);
    else eng::Log::Warning("ddd ContactUsScr: no CanvasScene; prompt not shown: " + text);
}

void ContactUsScr::ShowIndicator(bool show) {
    // Found by position, so the indicator must stay the second child of the form's object.
    if (eng::Object* indicator = gameObject()->child(1)) indicator->SetActive(show);
}

}  // namespace qm
