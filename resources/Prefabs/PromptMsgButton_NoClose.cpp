// "Prefabs/PromptMsgButton_NoClose": a message and an action button that leaves the prompt open (the
// mandatory-update prompt); nothing closes it.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

eng::Object* BuildPromptMsgButtonNoClose() {
    kit::DialogButtons b;
    b.action = true;
    b.actionCaption = "确定";
    return kit::PromptDialog("PromptMsgButton_NoClose", b);
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PromptMsgButton_NoClose", &BuildPromptMsgButtonNoClose);
}  // namespace qm
