/*
 * Turns a locale's JSON text into key-to-text entries and keeps the subscriptions of table
 * references. A reference and its change event share one channel, which holds the table name and
 * the subscription list. Subscribing checks its arguments and hands the record to the localisation
 * service; renaming a reference that has subscriptions tells the same service, and the loaded
 * table is fetched through it too.
 */
#include "platform/l10n/StringTable.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/l10n/TableChannel.h"

namespace eng {

// ---- StringTable ----

std::optional<std::string> StringTable::GetEntry(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void StringTable::Reset(const std::string& tableName, const Locale& locale) {
    name_ = tableName;
    locale_ = locale;
    entries_.clear();
    loadFailed_ = false;
}

bool StringTable::LoadJson(const std::string& text, std::string& error) {
    // Cleared before parsing, so text that fails to parse leaves the table empty instead of with
    // its former entries. The load-failed flag is not touched here; SetLoadFailed is a separate
    // step.
    entries_.clear();
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = std::string("a JSON object is expected, found ") + doc.type_name();
        return false;
    }
    std::string skipped;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_string()) {
            entries_[it.key()] = it->get<std::string>();
        } else {
            if (!skipped.empty()) skipped += ", ";
            skipped += "\"" + it.key() + "\" (" + it->type_name() + ")";
        }
    }
    // {"a": "x", "b": 3} keeps "a", names "b" (number) in the error and returns false, so a false
    // result does not mean an empty table.
    if (!skipped.empty()) {
        error = "members without a text value skipped: " + skipped;
        return false;
    }
    return true;
}

// ---- TableChangedEvent ----

namespace {
// Starts at 1 because Subscribe returns 0 for a refusal. One counter serves all channels, so an id
// is not shared between tables.
std::atomic<std::uint64_t> g_nextSubscription{1};
}

TableChangedEvent::SubscriptionId TableChangedEvent::Subscribe(Ref<EngineObject> owner, Callback callback) {
    const std::string& table = channel_->tableName;
    if (table.empty()) {
        Log::Error("l10n: a table subscription needs a table name; nothing subscribed");
        return 0;
    }
    if (!callback) {
        Log::Error("l10n: subscription to table " + table + " without a callback; nothing subscribed");
        return 0;
    }
    // A reference without a life block means no owner; one with a block but no living object means
    // a destroyed owner. Read before owner is moved from below.
    bool hasOwner = owner.LifeBlock() != nullptr;
    if (hasOwner && !detail::OwnerAlive(owner)) {
        Log::Error("l10n: subscription to table " + table + " by a destroyed owner; nothing subscribed");
        return 0;
    }
    LocalizationService* service = LocalizationSettings::Service();
    if (!service) return 0;
    detail::TableSubscription sub;
    sub.id = g_nextSubscription++;
    sub.owner = std::move(owner);
    sub.hasOwner = hasOwner;
    sub.callback = std::move(callback);
    SubscriptionId id = sub.id;
    service->AddSubscription(channel_, std::move(sub));
    return id;
}

void TableChangedEvent::Unsubscribe(const Ref<EngineObject>& owner) {
    auto& subs = channel_->subscriptions;
    // Comparing life blocks still matches an owner already destroyed; the hasOwner test keeps an
    // empty reference from removing the ownerless subscriptions.
    std::erase_if(subs, [&](const detail::TableSubscription& s) {
        return s.hasOwner && s.owner.LifeBlock() == owner.LifeBlock();
    });
}

void TableChangedEvent::Unsubscribe(SubscriptionId id) {
    std::erase_if(channel_->subscriptions, [&](const detail::TableSubscription& s) { return s.id == id; });
}

std::size_t TableChangedEvent::SubscriberCount() const {
    std::size_t n = 0;
    for (const auto& s : channel_->subscriptions)
        if (detail::SubscriptionAlive(s)) ++n;
    return n;
}

// ---- LocalizedStringTable ----

LocalizedStringTable::LocalizedStringTable() : TableChanged(std::make_shared<detail::TableChannel>()) {}

LocalizedStringTable::LocalizedStringTable(const std::string& tableName) : LocalizedStringTable() {
    TableChanged.channel_->tableName = tableName;
}

const std::string& LocalizedStringTable::TableName() const { return TableChanged.channel_->tableName; }

void LocalizedStringTable::SetTableName(const std::string& tableName) {
    if (TableChanged.channel_->tableName == tableName) return;
    TableChanged.channel_->tableName = tableName;
    // Without subscriptions nobody waits for the new table, so the service is not told.
    if (TableChanged.channel_->subscriptions.empty()) return;
    if (LocalizationService* service = LocalizationSettings::Service())
        service->OnTableNameChanged(TableChanged.channel_);
}

StringTable* LocalizedStringTable::GetTable() const {
    if (IsEmpty()) return nullptr;
    LocalizationService* service = LocalizationSettings::Service();
    return service ? service->GetTable(TableName()) : nullptr;
}

}  // namespace eng
