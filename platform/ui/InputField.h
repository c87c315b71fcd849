// A one-line (or multi-line) text entry.
//
// Editing: a press on the field (when it takes input, see Selectable) selects it in the event system,
// which focuses it; typed text (EventSystem::SendTextInput, the on-screen keyboard) then goes in at the
// end: "\b" erases the last character, "\n" ends the edit in a single-line field and is a new line in
// a multi-line one. Each keystroke that changes the text invokes onValueChanged(text). Losing the
// selection (a press elsewhere, the keyboard's done, EndEdit) ends the edit: onEndEdit(text) runs once.
// A read-only field takes focus but no text.
//
// Every way in (typing, AppendText, SetText) keeps to the content type and characterLimit (code points;
// 0 = no limit): characters the type does not take are dropped one by one, and the text is cut at the
// limit. A single-line field drops new lines and tabs.
//   Standard, Password: any printable text;  Alphanumeric: ASCII letters and digits;
//   IntegerNumber, Pin: digits and one leading '-' (Pin: digits only);
//   DecimalNumber: digits, one leading '-' and one '.'.
// The text component shows the text, or one asteriskChar per character for Password and Pin (rich
// text is not interpreted in either case); the placeholder graphic is enabled only while the text is
// empty.
//
// Bindings: onEndEdit and onValueChanged take constant arguments as any event does, including the
// field's own handle (AddPersistentListener(target, "OnNameDone", field) passes the InputField), or the
// text (AddDynamicPersistentListener).
//
// Handlers: "SetText" (string), "SetTextWithoutNotify" (string), "AppendText" (string), "EndEdit",
// "ActivateInputField", and Selectable's.
#pragma once
#include <string>

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace eng {

class Graphic;
class Text;

class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
    QM_COMPONENT(InputField, Selectable)
public:
    enum class ContentType { Standard, Alphanumeric, IntegerNumber, DecimalNumber, Password, Pin };
    enum class LineType { SingleLine, MultiLine };

    static void Bind(ClassBinder<InputField>& b);

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;
    bool readOnly = false;
    std::string asteriskChar = "*";

    Text* textComponent() const;
    void SetTextComponent(Text* t);
    Graphic* placeholder() const;
    void SetPlaceholder(Graphic* g);

    const std::string& text() const { return text_; }
    // Notifies onValueChanged when the text changes.
    void SetText(const std::string& text) { Replace(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Replace(text, false); }
    // Adds the text at the end as if typed in one go (no special keys), notifying once if it changed.
    // Works whether or not the field is focused (scripts and tests type through it).
    void AppendText(const std::string& text);
    // Being edited: selected and focused.
    bool isFocused() const { return focused_; }
    // Selects and focuses the field (when it takes input).
    void ActivateInputField();
    // Ends the edit: focus and selection go, and onEndEdit(text) runs if the field was focused or its
    // text was typed into since the last end.
    void EndEdit();

    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnEnable() override;
    void OnDisable() override;

    // What the text component shows for this text.
    std::string DisplayedText() const;

private:
    // The text kept to the content type, line type and limit, as if typed after `prefix`.
    std::string Validate(const std::string& prefix, const std::string& added) const;
    void Replace(const std::string& text, bool notify);
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
    bool typed_ = false;  // typed into since the last end edit
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
};

}  // namespace eng
