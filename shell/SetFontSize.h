// Font-size settings of a text (a ratio and a limit); nothing reads them.
#pragma once
#include "platform/engine/Component.h"

namespace qm {

class SetFontSize : public eng::Component {
    QM_COMPONENT(SetFontSize, eng::Component)
public:
    int bili = 8;
    int xianzhi = 40;
};

}  // namespace qm
