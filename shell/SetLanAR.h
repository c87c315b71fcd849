// Developer tool for right-to-left texts: when enabled it reverses the characters of `str`, keeps the
// result in `str`, puts it on the clipboard and disables itself.
#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace eng {
class Text;
}

namespace qm {

class SetLanAR : public eng::Component {
    QM_COMPONENT(SetLanAR, eng::Component)
public:
    std::string str;
    eng::Ref<eng::Text> testText;  // not used
    eng::Ref<eng::Text> outText;   // not used

    // The characters (code points) of the text in reverse order.
    static std::string Reverse(const std::string& text);

    void OnEnable() override;
};

}  // namespace qm
