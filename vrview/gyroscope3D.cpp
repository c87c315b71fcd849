/*
 * Picks a tracking driver at scene start and turns recentre requests into one delayed routine
 * shared by the three tracking types. Start fixes GyroType, and OnCamPoint2 branches on it once
 * its delay is over, looking the driver up only then. StartCamPoint is the single place that
 * starts this routine, so a newer request replaces a pending one. Align comes after the driver's
 * snap because it reads rotations that the snap changes.
 */
#include "vrview/gyroscope3D.h"

#include <string>

#include "media/playback/PlaybackState.h"
#include "platform/device/XRFacility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AudioSource.h"
#include "shell/InitSet.h"
#include "vrview/GAccPrompt.h"
#include "vrview/gyroscope_2.h"
#include "vrview/gyroscope_Acc.h"
#include "vrview/gyroscope_Standard.h"

namespace qm {

void gyroscope3D::Bind(eng::ClassBinder<gyroscope3D>& b) {
    // These names are used as strings: gyroscope_Acc starts ShowGAccPrompt by name and
    // ShowCountdown schedules calibrationGFlase by name, so a rename has to cover both ends.
    b.Method("OnGyroscopeSwitch", &gyroscope3D::OnGyroscopeSwitch)
        .Method("OnPause", &gyroscope3D::OnPause)
        .Method("ShowGAccPrompt", &gyroscope3D::ShowGAccPrompt)
        .Method("calibrationGFlase", &gyroscope3D::calibrationGFlase);
}

void gyroscope3D::Start() {
    if (!eng::Prefs::HasKey("GyroType")) eng::Prefs::SetInt("GyroType", 2);
    GyroType = eng::Prefs::GetInt("GyroType", 2);

    if (InitSet::isVRBoxBut) {
        if (eng::Object* c = calibrationG.live()) c->SetActive(false);
    } else {
        ShowCountdown();
        // Armed before the driver exists, which works because the routine looks for it only after
        // 2.5 s. The countdown is hidden at 2 s, half a second earlier. The last argument keeps
        // this recentre from destroying the calibration prompt.
        StartCamPoint(true, kStartRecentreSeconds, true);
    }

    switch (GyroType) {
        case 3:
            eng::Destroy(XRViewerG);
            gameObject()->AddComponent<gyroscope_Acc>();
            break;
        case 2:
            if (eng::Object* v = XRViewerG.live()) v->SetActive(true);
            break;
        case 1:
            // OnGyroscopeSwitch reaches the type-1 driver only when XRViewerG is no longer live,
            // so this removal also decides where the switch goes.
            eng::Destroy(XRViewerG);
            gameObject()->AddComponent<gyroscope_Standard>();
            if (InitSet::isVRBoxBut) StartCamPoint(true, 0.1f, false);
            break;
        default:
            break;  // an unknown type: no driver runs
    }
}

// With the countdown, the hide timer and the recentre both run for 2 s. Passing false as the last
// argument lets a requested recentre close an open calibration prompt.
void gyroscope3D::OnCamPoint(bool showCalibr, bool isLockRotateX) {
    eng::Log::Info(std::string("ddd OnCamPoint(): recentre") + (showCalibr ? " after the countdown" : ""));
    float daly = kQuickSeconds;
    if (showCalibr) {
        ShowCountdown();
        daly = kCountdownSeconds;
    }
    StartCamPoint(isLockRotateX, daly, false);
}

// A countdown recentre asked at 0 s would act at 2 s; a quick request at 1 s stops it and acts at
// 1.04 s instead.
void gyroscope3D::StartCamPoint(bool isLockRotateX, float daly, bool isVRBoxButStart) {
    if (_CamPoint) StopCoroutine(_CamPoint);
    _CamPoint = {};
    // The shortest delay passed in is 0.04 s, so the routine clears the handle at its end well
    // after this assignment has stored it.
    _CamPoint = StartCoroutine(OnCamPoint2(isLockRotateX, daly, isVRBoxButStart));
}

void gyroscope3D::ShowCountdown() {
    eng::Object* c = calibrationG.live();
    if (!c) return;
    c->SetActive(true);
    c->SendMessage("OnStart", 3);
    // A countdown asked again restarts the 2 s, so the earlier hide does not cut the new one short.
    CancelInvoke("calibrationGFlase");
    Invoke("calibrationGFlase", kCountdownSeconds);
}

void gyroscope3D::calibrationGFlase() {
    if (eng::Object* c = calibrationG.live()) c->SetActive(false);
}

// Waits, snaps the driver for the current type, then lets Align follow. Stopping it during a wait
// drops the remaining steps, so a replaced request may have snapped the view without aligning the
// canvas.
eng::Routine gyroscope3D::OnCamPoint2(bool isLockRotateX, float daly, bool isVRBoxButStart) {
    co_await eng::WaitForSeconds(daly);
    if (GyroType == 3) {
        // Any recentre but the one armed at a gaze-mode start ends the calibration prompt.
        if (GAccPromptClone && !isVRBoxButStart) eng::Destroy(GAccPromptClone->gameObject());
        if (gyroscope_Acc* acc = gameObject()->GetComponent<gyroscope_Acc>()) acc->CamPoint();
        co_await eng::WaitForSeconds(0.1f);
        Align(isLockRotateX);
    } else if (GyroType == 2) {
        eng::PhoneViewer::Recenter();
        co_await eng::WaitForSeconds(0.1f);
        // Sent after the wait because gyroscope_2 copies whatever rotation its object holds at
        // that moment, which should already be the recentred pose.
        eng::SendMessage(XRViewerG, "OnCamPoint");
        if (isMRScene) {
            co_await eng::WaitForSeconds(0.02f);
            Align(isLockRotateX);
        }
    } else if (GyroType == 1) {
        if (gyroscope_Standard* s = gameObject()->GetComponent<gyroscope_Standard>()) s->CamPoint();
        // Follow the driver's fast pull for about a second of summed frame time.
        float t = 0;
        // The body runs at least once. Each pass adds ten times the current frame time: at 25 ms a
        // frame that is 0.25, so the canvas is aligned four times, 0.1 s apart. Longer frames mean
        // fewer passes.
        do {
            co_await eng::WaitForSeconds(0.1f);
            t += eng::Time::deltaTime() * 10;
            Align(isLockRotateX);
        } while (t < 1);
    }
    _CamPoint = {};
}

void gyroscope3D::Align(bool isLockRotateX) {
    eng::Transform* dir = ScreenDirectionT.live();
    eng::Transform* canvas = CanvasWorldT.live();
    if (!isMRScene) {
        // The surroundings take only the heading, so their horizon stays level however the head is
        // tilted. The canvas below copies the marker's full rotation, and isLockRotateX has no
        // effect in this branch.
        if (eng::Transform* box = SceneBoxT.live()) box->SetEulerAngles({0, transform()->eulerAngles().y, 0});
        if (dir && canvas) {
            canvas->SetPosition(dir->position());
            canvas->SetEulerAngles(dir->eulerAngles());
        }
        return;
    }
    if (!dir || !canvas) return;
    eng::Vector3 e = dir->eulerAngles();
    canvas->SetPosition(dir->position());
    // A marker at (20, 30, 5) gives the canvas (0, 30, 0) when locked: pitch and roll are both
    // dropped and only the heading stays.
    canvas->SetEulerAngles(isLockRotateX ? eng::Vector3(0, e.y, 0) : e);
}

void gyroscope3D::OnGyroscopeSwitch(bool isOn) {
    // An ignored call leaves isGyroscopeOn untouched as well, so the flag reflects accepted
    // switches only.
    if (eng::Time::timeSinceLevelLoad() <= kSwitchGateSeconds) return;
    isGyroscopeOn = isOn;
    if (eng::Object* v = XRViewerG.live()) {
        if (gyroscope_2* g2 = v->GetComponent<gyroscope_2>()) g2->SetEnabled(isOn);
    } else if (gyroscope_Standard* s = gameObject()->GetComponent<gyroscope_Standard>()) {
        s->SetEnabled(isOn);
    }
}

void gyroscope3D::OnPause(bool isPause) {
    eng::Object* quad = BlackHoleQuadG.live();
    if (!quad) return;
    eng::Animator* anim = quad->GetComponent<eng::Animator>();
    eng::AudioSource* audio = quad->GetComponent<eng::AudioSource>();
    if (anim) anim->SetSpeed(isPause ? 0.f : 1.f);
    if (audio) {
        if (isPause) audio->Pause();
        else audio->Play();
    }
}

eng::Routine gyroscope3D::ShowGAccPrompt() {
    if (!isWaitShowAccPro) {
        co_await eng::WaitForSeconds(1);
    } else {
        while (true) {
            std::size_t slot = PlaybackState::currScreen;
            // The bounds test must come before the lookup, since currScreen may lie outside
            // TempPath. An empty path counts as no file yet, and the check is repeated every
            // second.
            if (slot < PlaybackState::TempPath.size() && !PlaybackState::TempPath[slot].empty()) break;
            co_await eng::WaitForSeconds(1);
        }
    }
    MakeGAccPrompt();
}

void gyroscope3D::MakeGAccPrompt() {
    eng::Transform* parent = nullptr;
    if (eng::Object* c = calibrationG.get(); c && c->IsAlive()) parent = c->transform()->parent();
    eng::Object* prompt = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/GAccPrompt"), parent);
    if (!prompt) return;
    // Kept so that OnCamPoint2 can destroy the prompt on a later recentre. When no prompt was
    // created, the early return above leaves this reference as it was.
    GAccPromptClone = prompt->transform();
    if (GAccPrompt* p = prompt->GetComponent<GAccPrompt>()) p->g3d = this;
    prompt->transform()->SetLocalScale({accCloneScale, accCloneScale, accCloneScale});
}

}  // namespace qm
