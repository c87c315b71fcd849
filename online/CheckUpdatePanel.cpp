/*
 * Fills the update panel from the reply that ComBoScript keeps in cbsinterval2. Init writes the
 * two version lines, schedules the store list and registers the panel with the hub; OnClose takes
 * it off again and destroys it. Fixed phrases pass through Shown for translation, while version
 * numbers are appended as they are.
 */
#include "online/CheckUpdatePanel.h"

#include <vector>

#include "online/ComBoScript.h"
#include "platform/device/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/l10n/TextAsKey.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/StartScene.h"

namespace qm {

namespace {
// With the language flag off the fixed parts are keys of the string table; the versions stay as they are.
std::string Shown(const std::string& chinese) {
    // The Chinese text is itself the lookup key, so changing a phrase also changes its key.
    // Without a table the Chinese text is shown.
    if (StartScene::isSelectLanCN) return chinese;
    eng::StringTable* table = eng::LocalizationSettings::GetTable(eng::TextAsKey::kTableName);
    return table ? eng::TextAsKey::Lookup(*table, chinese) : chinese;
}
}  // namespace

void CheckUpdatePanel::Bind(eng::ClassBinder<CheckUpdatePanel>& b) {
    b.Method("Init", &CheckUpdatePanel::Init)
        .Method("OnLinkStore", &CheckUpdatePanel::OnLinkStore)
        .Method("OnClose", &CheckUpdatePanel::OnClose)
        .Method("getDescription", &CheckUpdatePanel::getDescription);
}

void CheckUpdatePanel::Init(bool isHasCheck) {
    // With no stored reply the list is empty, which is why each index below has its own size test.
    // A reply of exactly 4 fields still gives a version from field 3 but no store list.
    const std::vector<std::string> fields =
        ComBoScript::cbsinterval2 ? ComBoScript::ReplyFields(*ComBoScript::cbsinterval2) : std::vector<std::string>{};
    if (fields.size() < 5)
        eng::Log::Warning("ddd CheckUpdatePanel.Init(): no complete update-check reply; the panel shows what it has");
    const std::string newest = fields.size() > 3 ? fields[3] : "";
    // A true isHasCheck skips the comparison; a comparison that yields no value counts as no newer
    // version.
    const bool newer = isHasCheck || ComBoScript::IsOlder(ComBoScript::kVersion, newest).value_or(false);
    if (eng::Text* t = newVer.live()) t->text = newer ? Shown(kNewVersionText) + newest : Shown(kNoNewVersionText);
    if (eng::Text* t = currentVer.live()) t->text = Shown(kCurrentVersionText) + ComBoScript::kVersion;
    // Invoke finds the method by the name registered in Bind, so the two strings must match.
    if (fields.size() > 4 && fields[4] != "0") Invoke("getDescription", 0.5f);
    if (CanvasScene* hub = CanvasScene::Of(this))
        hub->ObjsManage(true, gameObject());
    else
        eng::Log::Warning("ddd CheckUpdatePanel.Init(): no CanvasScene at the root; not on the open-panel stack");
}

void CheckUpdatePanel::OnLinkStore() { eng::Application::OpenURL(ComBoScript::kStoreUrl); }

void CheckUpdatePanel::OnClose() {
    // The object is destroyed only when CloseAll returns true, so its result is what keeps a
    // repeated call from destroying the panel again.
    if (close_.CloseAll(CanvasScene::Of(this), gameObject())) eng::Destroy(gameObject());
}

void CheckUpdatePanel::getDescription() {
    eng::Text* t = description.live();
    if (!t) return;
    t->gameObject()->SetActive(true);
    const std::string list = StoreList(InitSet::PlatformMark);
    // For a channel without a list, the text already in the element serves as the lookup key and
    // is shown translated.
    t->text = list.empty() ? Shown(t->text) : list;
}

std::string CheckUpdatePanel::StoreList(const std::string& channel) {
    // The four tables hold the same eight stores in different orders; those for oppo, samsung and
    // baidu start with the channel's own store.
    static const char* const kXiaomi[] = {"小米应用商店", "OPPO软件商店", "vivo应用商店", "三星应用商店",
                                          "苹果AppStore", "GooglePlay", "百度手机助手", "华为应用市场"};
    static const char* const kOppo[] = {"OPPO软件商店", "小米应用商店", "vivo应用商店", "三星应用商店",
                                        "苹果AppStore", "GooglePlay", "百度手机助手", "华为应用市场"};
    static const char* const kSamsung[] = {"三星应用商店", "小米应用商店", "OPPO软件商店", "vivo应用商店",
                                           "苹果AppStore", "GooglePlay", "百度手机助手", "华为应用市场"};
    static const char* const kBaidu[] = {"百度手机助手", "小米应用商店", "OPPO软件商店", "vivo应用商店",
                                         "三星应用商店", "苹果AppStore", "GooglePlay", "华为应用市场"};
    const char* const* stores = nullptr;
    if (channel == "xiaomi" || channel == "vivo" || channel == "huawei" || channel == "honor") stores = kXiaomi;
    else if (channel == "oppo") stores = kOppo;
    else if (channel == "samsung") stores = kSamsung;
    else if (channel == "baidu") stores = kBaidu;
    // An unknown channel matched no table; the empty result tells getDescription to keep the
    // element's own text.
    if (!stores) return "";
    std::string names;
    // The bound must equal the length of every table above. The separator goes before each name
    // but the first, so eight names get seven.
    for (int i = 0; i < 8; ++i) names += (i ? "、" : "") + std::string(stores[i]);
    // The text appended here starts with its own separator because it adds a ninth store, set in a
    // smaller size through rich-text tags.
    return "<color=#D6D6D6>支持的应用商店下载：</color>\n" + names +
           "、<size=72><color=#3E3F3F>荣耀应用市场（老旧版本无法更新）</color></size>。\n\n"
           "<color=#3FB4E0>您还可以通过我们的官网或网页搜索下载。</color>";
}

}  // namespace qm
