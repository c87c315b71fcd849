// "Localizations/UmptPre": the mandatory-update prompt's texts per language offered (message, first
// caption, action caption, separated by ","), read from the resource without instantiating it.
#include "online/UmptScr.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

namespace qm {
namespace {

eng::Object* BuildUmptPre() {
    eng::Object* root = eng::Object::Create("UmptPre");
    root->AddComponent<UmptScr>()->str = R"json({
  "Chinese (Simplified)": "发现新版本，请更新到最新版本后使用！,取消,立即更新",
  "English": "A new version is out. Please update to the newest version to go on.,Cancel,Update now"
})json";
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Localizations/UmptPre", &BuildUmptPre);
}  // namespace qm
