/*
 * Turns a click on a star into a rating and a follow-up screen. OnStarClick lights the stars and
 * then either saves a low rating and opens the contact form, or opens a store page and leaves the
 * saving to OnApplicationFocus. The two share isStaring, realTime and inxC, which are set before
 * the app loses the focus to the store.
 */
#include "online/TimeInterval.h"

#include <algorithm>

#include "online/ComBoScript.h"
#include "platform/device/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"

namespace qm {

void TimeInterval::Bind(eng::ClassBinder<TimeInterval>& b) {
    b.Method("OnStarClick", &TimeInterval::OnStarClick)
        .Method("OnClose", &TimeInterval::OnClose);
}

void TimeInterval::OnStarClick(int inx) {
    // Clamped because inx is compared with the star indexes: 7 becomes 4 and lights all five.
    inx = std::clamp(inx, 0, 4);
    inxC = inx;
    for (int i = 0; i < 5; ++i)
        if (eng::UiImage* star = StarImages[i].live()) star->sprite = i <= inx ? StarA : StarB;
    // Indexes count from 0, so 2 means three stars and still leads to the contact form.
    if (inx < 3) {
        eng::Prefs::SetInt(ComBoScript::kStarKey, inx);
        eng::Destroy(gameObject(), 0.5f);
        // The form goes under the root, not under this prompt, so it survives the prompt's
        // destruction half a second later.
        eng::Transform* canvas = transform()->root();
        CanvasScene* hub = CanvasScene::Of(this);
        if (eng::Object* form = eng::Resources::Instantiate(ContactUsPre, canvas)) {
            if (hub) hub->ObjsManage(true, form);
            else eng::Log::Warning("ddd TimeInterval.OnStarClick(): no CanvasScene; the contact form is not on the stack");
        }
        return;
    }
    isStaring = true;
    realTime = eng::Time::realtimeSinceStartup();
    const std::string& channel = InitSet::PlatformMark;
    if (channel == "oppo") eng::Application::OpenURL(kOppoReviewUrl);
    else if (channel == "vivo") eng::Application::OpenURL(kVivoReviewUrl);
    else if (channel == "baidu") RateToOther(ComBoScript::kAppPkg, ComBoScript::kBaiduMarketPkg);
    else eng::Application::OpenURL(ComBoScript::kStoreUrl);
}

void TimeInterval::RateToOther(std::string appPkg, std::string marketPkg) {
    ComBoScript::StartStoreIntent(appPkg, marketPkg);
}

void TimeInterval::OnClose() { eng::Destroy(gameObject()); }

void TimeInterval::OnApplicationFocus(bool focused) {
    // Losing the focus is ignored, and so is a return when no review page was opened.
    if (!focused || !isStaring) return;
    isStaring = false;
    // Destruction is delayed, so the rating below is still written by a live object.
    eng::Destroy(gameObject(), 0.1f);
    if (eng::Time::realtimeSinceStartup() - realTime > 6.f) eng::Prefs::SetInt(ComBoScript::kStarKey, inxC);
}

}  // namespace qm
