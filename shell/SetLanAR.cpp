/*
 * Reverses str by whole code points, so multi-byte characters keep their byte order; each enabling
 * reverses the stored result again, so a second one restores valid text.
 */
#include "shell/SetLanAR.h"

#include "platform/device/Application.h"
#include "platform/ui/Utf8.h"

namespace qm {

std::string SetLanAR::Reverse(const std::string& text) {
    std::vector<eng::utf8::CodePoint> cps = eng::utf8::Split(text);
    std::string out;
    out.reserve(text.size());
    for (auto it = cps.rbegin(); it != cps.rend(); ++it) out += it->bytes;
    return out;
}

void SetLanAR::OnEnable() {
    str = Reverse(str);
    eng::Clipboard::Set(str);
    SetEnabled(false);
}

}  // namespace qm
