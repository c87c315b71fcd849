#include "online/logOff.h"

#include "online/MakersServer.h"
#include "online/PhoneVerify.h"
#include "online/UpdateMessage.h"
#include "online/gyroscope_Y.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PrivacyPolicy.h"
#include "shell/SettingsScr.h"

namespace qm {

void logOff::Bind(eng::ClassBinder<logOff>& b) {
    b.Method("ChangeAcc", &logOff::ChangeAcc)
        .Method("OnSignOut", &logOff::OnSignOut)
        .Method("OnLogOff", &logOff::OnLogOff)
        .Method("ShowMore", &logOff::ShowMore);
}

void logOff::Awake() {
    if (!eng::Prefs::HasKey(PhoneVerify::kAccountKey)) return;
    eng::Text* text = pnShow.live();
    if (!text) return;
    if (eng::Prefs::HasKey(PhoneVerify::kChatKey)) {
        text->text = kWechatUserText + eng::Prefs::GetString(PhoneVerify::kNicknameKey, kNoNicknameText);
        if (eng::Object* mark = text->gameObject()->child(0)) mark->SetActive(true);
    } else {
        text->text = eng::Prefs::GetString(PhoneVerify::kAccountKey);
    }
}

void logOff::ShowMore(std::string str) {
    if (str != kNoNicknameText) eng::Prefs::SetString(PhoneVerify::kNicknameKey, str);
    if (eng::Text* text = pnShow.live()) text->text = kWechatUserText + str;
}

void logOff::ChangeAcc() {
    PhoneVerify* pv = gameObject()->GetComponent<PhoneVerify>();
    if (!pv) {
        eng::Log::Warning("ddd logOff.ChangeAcc(): no PhoneVerify beside it");
        return;
    }
    eng::Ref<SettingsScr> scr = pv->SetScr;
    pv->OnClose();
    if (SettingsScr* s = scr.live()) s->OnLogin(true);
    else eng::Log::Warning("ddd logOff.ChangeAcc(): no settings screen to open the sign-in panel");
}

void logOff::OnSignOut() {
    CanvasScene* hub = CanvasScene::Of(this);
    if (!hub) {
        eng::Log::Warning("ddd logOff.OnSignOut(): no CanvasScene to ask through");
        return;
    }
    eng::Ref<logOff> self(this);
    if (eng::Button* b = hub->OnPromptMsgButton2(kSignOutAskText, "取消", "确定")) {
        b->onClick.AddListener(self, [self] {
            if (logOff* l = self.live(); l && !l->busy_) l->StartCoroutine(l->signOuting(kSignedOutText));
        });
    }
}

void logOff::OnLogOff() {
    if (eng::Object* g = logOffUIG.live()) g->SetActive(true);
}

void logOff::OnLogOffSucceed(std::string pn, eng::Ref<eng::Object> loadingG) {
    if (busy_) return;
    StartCoroutine(StartLogOffed(pn, loadingG));
}

eng::Routine logOff::StartLogOffed(std::string pn, eng::Ref<eng::Object> loadingG) {
    // The server may delete the account while we wait: the panel stays until the answer is in.
    busy_ = true;
    if (eng::Object* g = loadingG.live()) g->SetActive(true);
    auto req = makers::DeleteUser(pn);
    auto w = eng::WaitFor(req);
    co_await w;
    const bool deleted = !req->failed() && makers::IsDeleteReply(req->text());
    req->Dispose();
    if (eng::Object* g = loadingG.live()) g->SetActive(false);
    busy_ = false;
    if (deleted) StartCoroutine(signOuting(kDeletedText));
}

eng::Routine logOff::signOuting(std::string msg) {
    busy_ = true;
    const std::string id = eng::Prefs::GetString(PhoneVerify::kAccountKey);
    eng::Prefs::SetString(PhoneVerify::kLastAccountKey, id);
    UpdateMessage* log = gameObject()->GetComponent<UpdateMessage>();
    if (!log) log = gameObject()->AddComponent<UpdateMessage>();
    // Written while the account id is still stored: the record goes under it.
    co_await log->OnUpdate(msg + "  " + id, false, "");
    co_await eng::WaitForSeconds(0.02f);
    for (const char* key : {PhoneVerify::kAccountKey, PhoneVerify::kChatKey, PhoneVerify::kNicknameKey,
                            PrivacyPolicy::kAgreeKey, gyroscope_Y::kReportedKey})
        eng::Prefs::DeleteKey(key);
    InitSet::isInit = true;
    co_await eng::WaitForSeconds(0.1f);
    eng::SceneManager::LoadScene("StartScene");
}

}  // namespace qm
