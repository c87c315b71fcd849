// A stack entry for a template object that is shown and hidden rather than made and destroyed: each
// enabling pushes the object on the hub's open-panel stack; "OnClose" (the back key, or a button of the
// template) takes it off and hides it, without destroying it.
//
// Handlers: "OnClose".
#pragma once
#include "platform/engine/Component.h"

namespace qm {


class ObjsManageNull : public eng::Component {
    QM_COMPONENT(ObjsManageNull, eng::Component)
public:
    static void Bind(eng::ClassBinder<ObjsManageNull>& b) { b.Method("OnClose", &ObjsManageNull::OnClose); }

    void OnClose();
    void OnEnable() override;
};

}  // namespace qm
