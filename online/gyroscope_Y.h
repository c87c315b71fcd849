// The feature-usage report on the playback panel's child 0 (it does no head tracking). A feature used
// in a scene is reported to the usage-report endpoint ("anastability") 180 s of game time after it was
// armed, if the scene is still open, once per installation: the reported tags are kept in the key
// "anastability", each followed by ",", which the sign-out deletes. The test is a substring test on
// that text, so a tag ending an already reported one ("LR" after "GeneralLR") counts as reported.
//
// One report at a time per component: a tag armed while another is armed or being sent is dropped.
// With isStratC the scene's own short name is armed 5 s (then an end of frame) after the start.
// A failed request records nothing; the tag is reported the next time it is armed.
//
// Timer: "CalibrateY2". Routines: "AnaStability" and the start routine.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class CanvasScene;

class gyroscope_Y : public eng::Component {
    QM_COMPONENT(gyroscope_Y, eng::Component)
public:
    static void Bind(eng::ClassBinder<gyroscope_Y>& b);

    static constexpr const char* kReportedKey = "anastability";
    static constexpr float kDelay = 180.f;

    bool isStratC = false;           // template: arm a report of the scene itself at start
    eng::Ref<CanvasScene> canScr;    // the hub at the root, taken at start
    std::string SceneName;           // the tag of the armed report
    bool isAnaY = false;             // a report is armed or under way

    // Arms the report of a tag ("MRGreenmr", "GeneralLRGreenmr", "ABScreen", a scene's short name).
    void CalibrateY(std::string str);
    void CalibrateY2();
    eng::Routine AnaStability();

    void Start() override;

private:
    eng::Routine Start2();
};

}  // namespace qm
