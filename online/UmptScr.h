// The mandatory-update prompt's texts per language, on the resource "Localizations/UmptPre" (read from
// the loaded resource, not instantiated). `str` is a JSON object with one member per language offered,
// named by the locale's display text without its last word ("English (en)" gives "English"); each
// value is the message, the first caption and the action caption, separated by ",".
#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace qm {

class UmptScr : public eng::Component {
    QM_COMPONENT(UmptScr, eng::Component)
public:
    std::string str;

    // The entry of the selected language; empty when there is none or `str` is no JSON object.
    std::string GetStr() const;
};

}  // namespace qm
