/*
 * Fills the sibling text from the string table, doing nothing when the language flag is on, the
 * key is empty or no text component exists.
 */
#include "resources/Prefabs/TemplateText.h"

#include "platform/engine/Object.h"
#include "platform/l10n/TextAsKey.h"
#include "platform/ui/Text.h"
#include "shell/StartScene.h"

namespace qm {

void TemplateText::Awake() {
    if (StartScene::isSelectLanCN || key.empty()) return;
    eng::Ref<eng::Text> text = gameObject()->GetComponent<eng::Text>();
    if (!text) return;
    // Copied, so the lookup callback does not read this component's field later.
    std::string k = key;
    eng::TextBinding binding{[k] { return k; }, [text](const std::string& v) {
                                 if (text) text->text = v;
                             }};
    eng::TextAsKey::Apply(eng::Ref<eng::EngineObject>(this), {binding}, false);
}

}  // namespace qm
