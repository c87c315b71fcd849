// The account panel's own component, on "Prefabs/logOff" beside a PhoneVerify (which puts the panel on
// the open-panel stack, closes it, and checks the code that guards deletion). It shows the signed-in
// account and offers change account, sign-out, and deletion after a code check. Sign-out and deletion
// write an event record, clear the account keys and restart the app from "StartScene"; once started,
// nothing cancels them (the panel's close is refused meanwhile).
//
// Handlers (template bindings): "ChangeAcc", "OnSignOut", "OnLogOff", "ShowMore" (string).
// Called by PhoneVerify: OnLogOffSucceed. Sends: "delet_user" to the main endpoint; SettingsScr.OnLogin
// (true) on the PhoneVerify's SetScr. Keys: reads "phoneNumber", "ischat", "nickname"; writes
// "_phoneNumber"; deletes "phoneNumber", "ischat", "nickname", "isAgreePrivacyPolicy", "anastability".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace eng {
class Text;
}

namespace qm {

class logOff : public eng::Component {
    QM_COMPONENT(logOff, eng::Component)
public:
    static void Bind(eng::ClassBinder<logOff>& b);

    // ---- Template fields ----
    eng::Ref<eng::Text> pnShow;     // the account; its child 0 marks a WeChat account
    eng::Ref<eng::Object> logOffUIG;  // the deletion sub-panel, hidden until asked for

    static constexpr const char* kWechatUserText = "微信用户：";
    static constexpr const char* kNoNicknameText = "未得到昵称";
    static constexpr const char* kSignOutAskText = "确定退出登录吗？";
    static constexpr const char* kSignedOutText = "退出登录";
    static constexpr const char* kDeletedText = "删除账号";

    void ChangeAcc();
    // Asks first; the action signs out.
    void OnSignOut();
    void OnLogOff();
    // After the deletion code was verified: the "delet_user" request, then, on "succeed", the sign-out.
    void OnLogOffSucceed(std::string pn, eng::Ref<eng::Object> loadingG);
    // Stores the nickname (unless it is the "not obtained" text) and shows it as a WeChat account.
    void ShowMore(std::string str);

    // A sign-out or deletion is under way.
    bool isSigningOut() const { return busy_; }

    void Awake() override;

private:
    eng::Routine StartLogOffed(std::string pn, eng::Ref<eng::Object> loadingG);
    eng::Routine signOuting(std::string msg);

    bool busy_ = false;
};

}  // namespace qm
