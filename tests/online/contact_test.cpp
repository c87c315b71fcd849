// The contact form against a loopback cpp-httplib server for "contact_us": the address and message
// checks, the delivered message (its fields, the reply prompt, the close 0.5 s later), a failed request
// and the retry, copy and close, and the template's wiring. No mailbox is configured, so every mail
// takes the sender's logged failure path and the form goes on to the server.
#include <string>
#include <vector>

#include "online/ContactUsScr.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"
#include "fakes/MakersServerFake.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using qm::CanvasScene;
using qm::ContactUsScr;

// One form as the server received it, cut down to the parts the tests compare.
struct Posted {
    std::string action, email, content;
};

const std::string kReply = "收到，谢谢！";

// The tests fill the form, submit it and then look at both ends: the forms kept by the server
// fake, and the prompt, the stack and the log in the world. The form's two end states are told
// apart by OnStack(), which turns false when a reply is delivered, and by a Ref, which dies half a
// second later.
class ContactTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        qm::StartScene::isSelectLanCN = true;
        qm::InitSet::urlb = server.url("/second/");
        Answer(true);
        ASSERT_TRUE(eng::AppConfig::LoadText(R"({"makersInbox": "inbox@example.com", "contactAddress": "hello@example.com"})"));
        auto& info = world.engine().Service<eng::SystemInfoService>();
        // Fixed device facts, because they are part of the delivered message: the identifier
        // stands in for a missing account, and 5632 MB must come out as 5.5GB.
        info.SetDeviceUniqueIdentifier("dev-42");
        info.SetDeviceName("Phone");
        info.SetDeviceModel("Model X");
        info.SetSystemMemorySize(5632);
        world.Build([&] {
            root = Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            hub = root->AddComponent<CanvasScene>();
        });
    }
    void TearDown() override { eng::AppConfig::Clear(); }

    // Opened as its openers do: instantiated under the canvas and pushed on the stack.
    ContactUsScr* OpenForm() {
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/ContactUs"), root->transform());
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        // Instantiating does not put the form on the stack; this call does, and OnStack() relies
        // on it.
        hub->ObjsManage(true, o);
        return o->GetComponent<ContactUsScr>();
    }
    ContactUsScr* OpenFilled(const std::string& email, const std::string& content) {
        ContactUsScr* f = OpenForm();
        // Written straight to the fields, past the input boxes.
        // TheTemplateWiresItsFieldsAndButtons covers the way through the boxes.
        f->ContactEmail = email;
        f->FeedbackContent = content;
        return f;
    }
    // Frames until `done`; between frames waits for socket activity rather than for a clock.
    template <class F>
    bool StepUntil(F done, int maxFrames = 500) {
        auto& http = world.engine().Service<eng::HttpService>();
        // The bound counts frames, not seconds. A condition that already holds runs no frame at
        // all.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            http.WaitForActivity(20);
            world.Step();
        }
        return done();
    }
    std::string PromptText() const {
        Object* o = hub->ShowingMsgClone.live();
        auto* p = o ? o->GetComponent<qm::PromptMsgButton>() : nullptr;
        return p ? p->showMsgText->text : "";
    }
    bool OnStack(Object* o) const {
        for (auto& r : hub->tmpObjs)
            if (r.get() == o) return true;
        return false;
    }
    // The sending display is found by its position as the form's second child, so the template's
    // child order matters here.
    bool Sending(ContactUsScr* f) const { return f->gameObject()->child(1)->activeSelf(); }
    // Each mail writes one failure line, its colon telling the mailbox.
    int MailFailures() { return world.log().Count("邮件发送失败"); }

    // The reply to "contact_us": delivered, or status 500 (set only while no request is under way).
    void Answer(bool delivered) { server.SetReply("contact_us", {delivered ? 200 : 500, kReply}); }
    std::vector<Posted> Forms() {
        std::vector<Posted> out;
        // Takes forms of every action, so an empty result means that nothing at all was posted.
        for (const auto& f : server.forms()) out.push_back({f.action, f.Field("email"), f.Field("content")});
        return out;
    }

    qmtest::MakersServerFake server;
    Object* root = nullptr;
    CanvasScene* hub = nullptr;
};

TEST_F(ContactTest, AddressCheckAcceptsAnyAtWithDotComAnywhere) {
    // The check wants an "@" and a ".com" and does not ask where they stand or what surrounds
    // them, which is why "@.com" passes.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a@b.com", true},        // 7 characters are enough here
        {"a@b.com.cn", true},     // ".com" in the middle
        {"@.com", true},
        {"a@b.cn", false},        // no ".com"
        {"ab.com", false},        // no "@"
        {"@.co", false},
        {"", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(ContactUsScr::IsAddressAccepted(address), ok) << address;
}

TEST_F(ContactTest, MemoryIsShownInGigabytesWithAtMostTwoDecimals) {
    // Megabytes are divided by 1024 and trailing zeros dropped: 5632 gives 5.5, 3000 gives 2.9297
    // and so "2.93", 1000 gives 0.9766 and so "0.98", and 4096 gives a plain "4".
    const std::vector<std::pair<int, std::string>> cases = {
        {4096, "4"}, {5632, "5.5"}, {3000, "2.93"}, {1000, "0.98"}, {0, "0"}};
    for (const auto& [mb, text] : cases) EXPECT_EQ(ContactUsScr::FormatGigabytes(mb), text) << mb;
}

TEST_F(ContactTest, ARejectedSubmissionPromptsAndSendsNothing) {
    struct Case {
        std::string email, content, prompt;
    };
    const std::vector<Case> cases = {
        {"a@b.cn", "你好", ContactUsScr::kBadAddressText},
        {"abc", "你好", ContactUsScr::kBadAddressText},
        {"a@b.com", "", ContactUsScr::kNoContentText},
        {"", "", ContactUsScr::kBadAddressText},  // the address is checked first
    };
    for (const auto& c : cases) {
        ContactUsScr* f = OpenFilled(c.email, c.content);
        f->OnSubmit();
        EXPECT_EQ(PromptText(), c.prompt) << c.email;
        EXPECT_FALSE(Sending(f)) << c.email;
        // As long as the delay after which a delivered form closes, so a close started by mistake
        // would show.
        world.Run(0.5);
        EXPECT_TRUE(f->gameObject()->activeSelf()) << c.email;
        // The address must come back as typed: no identifier may be added to it on a rejected
        // submission.
        EXPECT_EQ(f->ContactEmail, c.email);
        f->OnClose();
    }
    // Checked after the loop, so it holds for all the cases together.
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(MailFailures(), 0);
}

TEST_F(ContactTest, ADeliveredMessageCarriesTheIdentifierShowsTheReplyAndCloses) {
    struct Case {
        std::string account, email;
    };
    const std::vector<Case> cases = {
        {"", "a@b.com dev-42"},                 // signed out: the device's identifier
        {"13800000000", "a@b.com 13800000000"},  // signed in: the account id
    };
    for (const auto& c : cases) {
        // The account key outlasts a case, so the signed-out case removes it explicitly.
        if (c.account.empty()) eng::Prefs::DeleteKey("phoneNumber");
        else eng::Prefs::SetString("phoneNumber", c.account);
        const size_t before = Forms().size();
        ContactUsScr* f = OpenFilled("a@b.com", "播放卡顿");
        // The form is destroyed within this case; the Ref lets the test ask about it afterwards.
        eng::Ref<Object> form(f->gameObject());
        f->OnSubmit();
        EXPECT_TRUE(Sending(f));
        // The form leaves the stack as soon as the reply is handled, while its object lives on for
        // the closing delay.
        ASSERT_TRUE(StepUntil([&] { return !OnStack(form.get()); })) << c.email;

        auto posted = Forms();
        ASSERT_EQ(posted.size(), before + 1);
        const Posted& p = posted.back();
        EXPECT_EQ(p.action, "contact_us");
        EXPECT_EQ(p.email, c.email);
        // The mark: the mailbox tag, then the device header; the mail's "CN " is not sent.
        const bool is163 = p.content.rfind("163 \n\n", 0) == 0;
        // The test does not fix which mailbox the sender picks, so either tag is accepted. rfind
        // with position 0 compares only the beginning of the text.
        EXPECT_TRUE(is163 || p.content.rfind("qq \n\n", 0) == 0) << p.content;
        // What stands between the tag and the first bar is not compared; from there on the device,
        // the memory, the version and the message must match to the letter.
        EXPECT_NE(p.content.find(" | Phone, Model X, 5.5GB | 6.1.5\n\n播放卡顿"), std::string::npos) << p.content;
        EXPECT_TRUE(p.content.ends_with("\n\n播放卡顿"));
        EXPECT_TRUE(world.log().Contains(is163 ? "邮件发送失败: " : "邮件发送失败："));

        EXPECT_EQ(PromptText(), kReply);
        EXPECT_TRUE(form.live()) << "destroyed 0.5 s after the reply";
        // 0.45 s and then 0.1 s more put the 0.5 s delay between two checks, with a margin of 0.05
        // s on each side.
        world.Run(0.45);
        EXPECT_TRUE(form.live());
        world.Run(0.1);
        EXPECT_FALSE(form.live());
    }
    // One failed mail for each of the two cases; a retry inside the sender would raise the count.
    EXPECT_EQ(MailFailures(), 2);
    EXPECT_TRUE(hub->tmpObjs.empty());
}

TEST_F(ContactTest, AFailedRequestKeepsTheFormSoSendingAgainResendsTheMail) {
    Answer(false);
    ContactUsScr* f = OpenFilled("a@b.com", "你好");
    eng::Ref<Object> form(f->gameObject());
    f->OnSubmit();
    // A failed request never takes the form off the stack, so the end of the sending display is
    // the sign to wait for.
    ASSERT_TRUE(StepUntil([&] { return !Sending(f); }));
    EXPECT_EQ(Forms().size(), 1u);
    EXPECT_FALSE(hub->ShowingMsgClone) << "no message on a failed request";
    EXPECT_TRUE(OnStack(form.get()));
    EXPECT_EQ(f->FeedbackContent, "你好");
    // Twice the closing delay, to show that no close is pending after a failure.
    world.Run(1.0);
    EXPECT_TRUE(form.live());

    Answer(true);
    f->OnSubmit();
    ASSERT_TRUE(StepUntil([&] { return !OnStack(form.get()); }));
    // One failure line from each press: the second submission goes through the mail again, not
    // just the server request.
    EXPECT_EQ(MailFailures(), 2) << "the mail went again";
    auto posted = Forms();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].email, "a@b.com dev-42") << "the identity is added once, also on a second press";
    EXPECT_EQ(PromptText(), kReply);
    world.Run(0.6);
    EXPECT_FALSE(form.live());
}

TEST_F(ContactTest, CopyPutsThePublicAddressOnTheClipboardAndCloseLeavesTheStack) {
    ContactUsScr* f = OpenForm();
    eng::Ref<Object> form(f->gameObject());
    f->OnCopyEmail();
    EXPECT_EQ(eng::Clipboard::Get(), "hello@example.com");
    EXPECT_EQ(PromptText(), ContactUsScr::kCopiedText);
    f->OnClose();
    // Closed twice on purpose, before any step: the object still exists, but it has already left
    // the stack, and the second call must not try to remove it again.
    f->OnClose();
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_FALSE(world.log().Contains("ObjsManage(): ")) << "the second close does nothing";
    world.Step();
    EXPECT_FALSE(form.live());
}

TEST_F(ContactTest, TheTemplateWiresItsFieldsAndButtons) {
    ContactUsScr* f = OpenForm();
    eng::Ref<Object> form(f->gameObject());
    EXPECT_EQ(form->name(), "ContactUs(Clone)");
    ASSERT_NE(form->child(1), nullptr);
    EXPECT_FALSE(Sending(f));

    auto* address = form->transform()->Find("Box/ContactEmail")->gameObject()->GetComponent<eng::InputField>();
    auto* content = form->transform()->Find("Box/FeedbackContent")->gameObject()->GetComponent<eng::InputField>();
    ASSERT_NE(address, nullptr);
    ASSERT_NE(content, nullptr);
    // AppendText and EndEdit go through the input box, so the two fields compared below are filled
    // only if the template has connected them.
    address->AppendText("me@mail.com");
    address->EndEdit();
    content->AppendText("第一行\n第二行");
    content->EndEdit();
    EXPECT_EQ(f->ContactEmail, "me@mail.com");
    EXPECT_EQ(f->FeedbackContent, "第一行\n第二行");

    // An ASSERT inside the lambda leaves only the lambda; the test goes on after it.
    auto press = [&](const char* path) {
        eng::Transform* t = form->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<eng::Button>()->Press();
    };
    press("Box/CopyEmail");
    EXPECT_EQ(eng::Clipboard::Get(), "hello@example.com");
    press("Box/Submit");
    EXPECT_TRUE(Sending(f));
    ASSERT_TRUE(StepUntil([&] { return !OnStack(form.get()); }));
    EXPECT_EQ(Forms().size(), 1u);

    // The first form is already closing after its delivery, so the Close button is tried on a
    // fresh one.
    ContactUsScr* again = OpenForm();
    eng::Ref<Object> second(again->gameObject());
    eng::Transform* close = second->transform()->Find("Box/Close");
    ASSERT_NE(close, nullptr);
    close->gameObject()->GetComponent<eng::Button>()->Press();
    EXPECT_FALSE(OnStack(second.get()));
}

}  // namespace
