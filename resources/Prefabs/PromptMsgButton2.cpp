// "Prefabs/PromptMsgButton2": the two-button prompt; the hub opens it with OnPromptMsgButton2 and hands
// the action button to the caller. Both buttons close the dialog.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

eng::Object* BuildPromptMsgButton2() {
    kit::DialogButtons b;
    b.close = true;
    b.closeCaption = "取消";
    b.action = true;
    b.actionCaption = "确定";
    b.actionCloses = true;
    return kit::PromptDialog("PromptMsgButton2", b);
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PromptMsgButton2", &BuildPromptMsgButton2);
}  // namespace qm
