// Holds a font for the templates that pick it up.
#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace qm {

class FontPre : public eng::Component {
    QM_COMPONENT(FontPre, eng::Component)
public:
    std::string font;  // font name; empty = the default UI font
};

}  // namespace qm
