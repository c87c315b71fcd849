// An entry of the scene list that has an information button. The button opens the item info card on
// the scene canvas (also from the list inside the view) and clears the entry's new-feature badge for
// good; the badge's key is per entry name, so every list shares it.
//
// Handler: "OnIllustrate" (the card template, set on the information button).
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace qm {

class LocRect : public eng::Component {
    QM_COMPONENT(LocRect, eng::Component)
public:
    static void Bind(eng::ClassBinder<LocRect>& b) { b.Method("OnIllustrate", &LocRect::OnIllustrate); }

    eng::Ref<eng::Object> redDotG;  // the information button's badge, may be absent

    static std::string BadgeKey(const std::string& entryName) { return "RedDot_Ill_" + entryName; }

    // Makes the card under the scene canvas and calls its Init. Without a scene canvas, or with a
    // template that has no card, nothing opens and the badge stays.
    void OnIllustrate(eng::TemplateRef pre);

    void Start() override;
};

}  // namespace qm
