// The prompt dialog: a message with up to two buttons, at the root of the templates
// "Prefabs/PromptMsgButton" (close button), "Prefabs/PromptMsgButton2" (cancel and action button) and
// "Prefabs/PromptMsgButton_NoClose" (action button only).
//
// With the language flag off the three texts are keys of "MyStringTableVary": the dialog shows each
// entry's text, or the text itself when the table has none, and follows later language changes until
// it is disabled.
//
// In the two-button template the action button's click also closes the dialog. Its template binding
// runs before run-time listeners, so a caller's listener must be owned by the caller, not the dialog.
//
// Handlers: "OnClose" (bound to the close buttons).
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/l10n/StringTable.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace qm {

class PromptMsgButton : public eng::Component {
    QM_COMPONENT(PromptMsgButton, eng::Component)
public:
    static void Bind(eng::ClassBinder<PromptMsgButton>& b);

    eng::LocalizedStringTable stringTable{"MyStringTableVary"};
    std::string tranStr, tranButStr, tranButStr2;  // lookup keys while the language flag is off
    eng::Ref<eng::Button> FuncButton;               // the action button
    eng::Ref<eng::Text> showMsgText;
    eng::Ref<eng::Text> buttonText;   // first (close or cancel) caption; may be absent
    eng::Ref<eng::Text> buttonText2;  // action caption; may be absent

    // Fills the dialog. An empty caption keeps the template's own caption.
    void SetString(std::string str, std::string butStr, std::string butStr2);
    // Fills the texts from the delivered table (language flag off).
    void LoadStrings(eng::StringTable& table);
    // Destroys the dialog.
    void OnClose();

    void OnDisable() override;
};

}  // namespace qm
