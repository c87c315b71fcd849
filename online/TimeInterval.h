// The rating prompt ("Prefabs/TimeInterval2"), made by the update check once per installation; it is
// not on the open-panel stack. One to three stars record the rating and open the contact form; four
// or five open the channel's review page, and the return to the app ends the visit: after more than
// 6 s of real time the stars clicked become the rating, a quicker return keeps the 4 written when the
// prompt opened.
//
// Handlers: "OnStarClick" (int 0..4, star 1..5), "OnClose". Keys: "starInx".
#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class Sprite;
class UiImage;
}  // namespace eng

namespace qm {

class TimeInterval : public eng::Component {
    QM_COMPONENT(TimeInterval, eng::Component)
public:
    static void Bind(eng::ClassBinder<TimeInterval>& b);

    // ---- Template fields ----
    std::array<eng::Ref<eng::UiImage>, 5> StarImages;
    std::shared_ptr<eng::Sprite> StarA;  // lit
    std::shared_ptr<eng::Sprite> StarB;  // unlit
    eng::TemplateRef ContactUsPre{"Prefabs/ContactUs"};

    bool isStaring = false;  // a review page is open and the prompt waits for the return
    float realTime = 0;      // real time since start when the review page was opened
    int inxC = 0;            // the star index last clicked

    static constexpr const char* kOppoReviewUrl = "oaps://mk/developer/comment?pkg=com.tolvik.Quelmora";
    static constexpr const char* kVivoReviewUrl = "market://details?id=com.tolvik.Quelmora&th_name=need_comment";

    void OnStarClick(int inx);
    void RateToOther(std::string appPkg, std::string marketPkg);
    void OnClose();

    void OnApplicationFocus(bool focused) override;
};

}  // namespace qm
