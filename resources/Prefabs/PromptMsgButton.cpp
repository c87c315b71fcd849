// "Prefabs/PromptMsgButton": the one-button prompt; the hub opens it with OnPromptMsgButton.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

eng::Object* BuildPromptMsgButton() {
    kit::DialogButtons b;
    b.close = true;
    b.closeCaption = "确定";
    return kit::PromptDialog("PromptMsgButton", b);
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PromptMsgButton", &BuildPromptMsgButton);
}  // namespace qm
