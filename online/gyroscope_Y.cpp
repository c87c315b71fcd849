#include "online/gyroscope_Y.h"

#include "online/MakersServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"

namespace qm {

void gyroscope_Y::Bind(eng::ClassBinder<gyroscope_Y>& b) {
    b.Method("CalibrateY", &gyroscope_Y::CalibrateY)
        .Method("CalibrateY2", &gyroscope_Y::CalibrateY2)
        .Method("AnaStability", &gyroscope_Y::AnaStability);
}

void gyroscope_Y::Start() { StartCoroutine(Start2()); }

eng::Routine gyroscope_Y::Start2() {
    canScr = CanvasScene::Of(this);
    if (!isStratC) co_return;
    co_await eng::WaitForSeconds(5.f);
    co_await eng::WaitForEndOfFrame();
    if (CanvasScene* hub = canScr.live()) CalibrateY(hub->SceneName);
}

void gyroscope_Y::CalibrateY(std::string str) {
    if (eng::Prefs::GetString(kReportedKey).find(str + ",") != std::string::npos) return;
    if (isAnaY) return;  // dropped, not queued
    isAnaY = true;
    SceneName = str;
    Invoke("CalibrateY2", kDelay);
}

void gyroscope_Y::CalibrateY2() {
    // Refused on an inactive object: disarmed, so the tag can be armed again later.
    if (!StartCoroutine(AnaStability())) isAnaY = false;
}

eng::Routine gyroscope_Y::AnaStability() {
    co_await eng::WaitForEndOfFrame();
    CanvasScene* hub = canScr.live();
    if (!hub) hub = CanvasScene::Of(this);
    if (!hub || hub->getObjs()) {
        if (!hub) eng::Log::Warning("ddd gyroscope_Y.AnaStability(): no CanvasScene; no report");
        isAnaY = false;
        co_return;
    }
    const std::string tag = SceneName;
    auto req = makers::UsageReport(hub->pnname(false, tag));
    auto sent = eng::WaitFor(req);
    co_await sent;
    // Read again here: another component may have recorded its tag meanwhile.
    if (!req->failed()) eng::Prefs::SetString(kReportedKey, eng::Prefs::GetString(kReportedKey) + tag + ",");
    isAnaY = false;
    req->Dispose();
}

}  // namespace qm
