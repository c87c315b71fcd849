#include "shell/PromptMsgButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/StartScene.h"

namespace qm {

void PromptMsgButton::Bind(eng::ClassBinder<PromptMsgButton>& b) { b.Method("OnClose", &PromptMsgButton::OnClose); }

namespace {
// The one-button prompt is opened with empty captions; its close button keeps the template's caption.
std::string Caption(const std::string& given, const eng::Ref<eng::Text>& t) {
    if (!given.empty() || !t) return given;
    return t->text;
}
}  // namespace

void PromptMsgButton::SetString(std::string str, std::string butStr, std::string butStr2) {
    if (StartScene::isSelectLanCN) {
        if (eng::Text* t = showMsgText.live()) t->text = str;
        if (eng::Text* t = buttonText.live()) t->text = Caption(butStr, buttonText);
        if (eng::Text* t = buttonText2.live()) t->text = Caption(butStr2, buttonText2);
        return;
    }
    tranStr = str;
    tranButStr = Caption(butStr, buttonText);
    tranButStr2 = Caption(butStr2, buttonText2);
    // No Chinese shows while the table is on its way.
    for (auto* t : {showMsgText.live(), buttonText.live(), buttonText2.live()})
        if (t) t->text.clear();
    eng::Ref<eng::EngineObject> self(this);
    stringTable.TableChanged.Unsubscribe(self);  // a second SetString replaces the texts, not the listener count
    stringTable.TableChanged.Subscribe(self, [this](eng::StringTable& table) { LoadStrings(table); });
}

void PromptMsgButton::LoadStrings(eng::StringTable& table) {
    auto lookup = [&table](const std::string& key) {
        if (key.empty()) return key;
        return table.GetEntry(key).value_or(key);
    };
    if (eng::Text* t = showMsgText.live()) t->text = lookup(tranStr);
    if (eng::Text* t = buttonText.live()) t->text = lookup(tranButStr);
    if (eng::Text* t = buttonText2.live()) t->text = lookup(tranButStr2);
}

void PromptMsgButton::OnClose() { eng::Destroy(gameObject()); }

void PromptMsgButton::OnDisable() { stringTable.TableChanged.Unsubscribe(eng::Ref<eng::EngineObject>(this)); }

}  // namespace qm
