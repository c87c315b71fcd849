// Template data for the texts of a UI template: a text element that knows its Chinese text. With the
// language flag off it blanks its text and fills it from "MyStringTableVary" (the Chinese text is the
// key) once the table arrives, so a template whose texts were blanked before it showed still gets them.
#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace qm {

class TemplateText : public eng::Component {
    QM_COMPONENT(TemplateText, eng::Component)
public:
    std::string key;  // the Chinese text

    void Awake() override;
};

}  // namespace qm
