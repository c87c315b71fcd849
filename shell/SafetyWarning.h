// The safety warning a scene shows before the headset view: four texts, the option not to show it
// again, confirm and quit. It is placed in the scene (not opened by code), and is neither on the
// open-panel stack nor a cover of the playback panel.
//
// With the language flag off the four texts come from one table entry, "SafetyWarning", whose parts
// are separated by "|". An entry with fewer parts fills those it has and leaves the rest empty; a
// missing entry leaves all four empty.
//
// Template bindings: "OnConfirm", "OnQuit", "markerNoShow".
// Keys: "markerNoSafetyWarning" (int 1 while the mark is on; deleted when off).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/l10n/StringTable.h"

namespace eng {
class Text;
}

namespace qm {

class SafetyWarning : public eng::Component {
    QM_COMPONENT(SafetyWarning, eng::Component)
public:
    static void Bind(eng::ClassBinder<SafetyWarning>& b) {
        b.Method("OnConfirm", &SafetyWarning::OnConfirm)
            .Method("OnQuit", &SafetyWarning::OnQuit)
            .Method("markerNoShow", &SafetyWarning::markerNoShow);
    }

    std::array<eng::Ref<eng::Text>, 4> texts;
    eng::LocalizedStringTable MyStringTable{"MyStringTableVary"};
    eng::Ref<eng::Object> checkMarkG;  // the "do not show again" mark, on while active

    static constexpr const char* kEntry = "SafetyWarning";
    static constexpr const char* kNoShowKey = "markerNoSafetyWarning";

    // Destroys the panel.
    void OnConfirm();
    // Back to the start scene (build index 0).
    void OnQuit();
    // Toggles the mark and stores it.
    void markerNoShow();
    // Fills the texts from the delivered table, once.
    void LoadStrings(eng::StringTable& table);

    // The parts of the entry's text: split at "|" (the empty text has none).
    static std::vector<std::string> Parts(const std::string& text);

    void Start() override;
};

}  // namespace qm
