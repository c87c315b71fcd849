/*
 * Replaces Chinese texts by their table entries in two stages: Apply records the texts as keys,
 * blanks them and subscribes, and the callback fills them in when the table is delivered. Both
 * stages share one state object, held by the localisation service and reached weakly from the
 * callback.
 */
#include "platform/l10n/TextAsKey.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/l10n/LocalizationSettings.h"

namespace eng {

TextBinding TextBinding::Of(std::string* text) {
    return {[text] { return *text; }, [text](const std::string& v) { *text = v; }};
}

namespace {

// What one Apply call keeps: the table reference (its subscription lives in it), the texts and their
// keys. The localisation service holds it for the owner's lifetime; the callback only sees it weakly,
// so nothing keeps itself alive.
struct TextAsKeyState {
    LocalizedStringTable table{TextAsKey::kTableName};
    std::vector<TextBinding> texts;
    std::vector<std::string> keys;
    TextAsKey::Mode mode = TextAsKey::Mode::Once;
    TableChangedEvent::SubscriptionId subscription = 0;
};

}  // namespace

void TextAsKey::Blank(const std::vector<TextBinding>& texts) {
    for (const TextBinding& t : texts)
        if (t.set) t.set(std::string());
}

std::string TextAsKey::Lookup(const StringTable& table, const std::string& key) {
    if (std::optional<std::string> text = table.GetEntry(key)) return *text;
    Log::Warning("l10n: no entry for \"" + key + "\" in " + table.TableName() + " (" + table.GetLocale().code +
                 "); showing the key");
    return key;
}

bool TextAsKey::Apply(const Ref<EngineObject>& owner, std::vector<TextBinding> texts, bool isSelectLanCN,
                      Mode mode) {
    if (isSelectLanCN) return false;
    if (!owner) {
        Log::Error("l10n: text-as-key needs a living owner; texts left unchanged");
        return false;
    }
    LocalizationService* service = LocalizationSettings::Service();
    if (!service) return false;

    auto state = std::make_shared<TextAsKeyState>();
    state->mode = mode;
    for (TextBinding& t : texts) {
        // Keys are read before Blank wipes the texts. A binding without a getter gets an empty
        // key, so keys[i] still belongs to texts[i].
        state->keys.push_back(t.get ? t.get() : std::string());
        state->texts.push_back(std::move(t));
    }
    Blank(state->texts);

    // The state owns the table reference, whose channel stores this callback; a strong capture
    // would close a cycle.
    std::weak_ptr<TextAsKeyState> weak = state;
    state->subscription = state->table.TableChanged.Subscribe(owner, [weak](StringTable& table) {
        std::shared_ptr<TextAsKeyState> s = weak.lock();
        if (!s) return;
        for (std::size_t i = 0; i < s->texts.size(); ++i) {
            // With keys {"你好", ""} the first is looked up and the second skipped, without a
            // missing-entry warning.
            if (s->keys[i].empty() || !s->texts[i].set) continue;
            s->texts[i].set(Lookup(table, s->keys[i]));
        }
        if (s->mode == Mode::Once) {
            s->table.TableChanged.Unsubscribe(s->subscription);
            // The local strong reference s keeps the state valid through Release, until the
            // callback returns.
            if (LocalizationService* svc = LocalizationSettings::Service()) svc->Release(s.get());
        }
    });
    if (!state->subscription) return false;
    // Without this the state would die on return and the callback would find nothing to lock.
    service->KeepAlive(owner, state);
    return true;
}

}  // namespace eng
