// String tables and references to them.
//
// File format. A table is one file per locale:
//   <resources>/Localizations/StringTables/<TableName>/<locale code>.json
// holding one JSON object (UTF-8) whose members map a key to its text in that locale:
//   { "网络小差，请重试！": "Network hiccup, please retry!", "SafetyWarning": "a|b|c|d" }
// Keys are any text (components use their Chinese text as the key). Values must be JSON strings; a
// member with any other value is skipped with a log line and the table is reported as failed, the
// other members stay usable. A file that is not a JSON object loads no entries and fails the table.
// Every folder under StringTables/ is a table; the tables are loaded for the selected locale when
// localisation initialises and again at every locale change (see LocalizationSettings.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/l10n/Locale.h"

namespace eng {

// The entries of one table in one locale.
class StringTable {
public:
    StringTable() = default;
    StringTable(std::string tableName, Locale locale) : name_(std::move(tableName)), locale_(std::move(locale)) {}

    const std::string& TableName() const { return name_; }
    const Locale& GetLocale() const { return locale_; }

    // The text of the entry with this key; empty when there is none.
    std::optional<std::string> GetEntry(const std::string& key) const;
    void SetEntry(const std::string& key, const std::string& text) { entries_[key] = text; }
    bool RemoveEntry(const std::string& key) { return entries_.erase(key) > 0; }
    const std::map<std::string, std::string>& Entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    // Whether the last load of this table found its file missing or malformed (the entries that did
    // load are kept).
    bool LoadFailed() const { return loadFailed_; }

    // Replaces the entries with those of a table file's text (format above). Returns false, with the
    // reason in `error`, for malformed text or skipped members; the good members are kept.
    bool LoadJson(const std::string& text, std::string& error);
    // Empties the table and gives it a new name and locale (before a reload).
    void Reset(const std::string& tableName, const Locale& locale);
    void SetLoadFailed(bool failed) { loadFailed_ = failed; }

private:
    std::string name_;
    Locale locale_;
    std::map<std::string, std::string> entries_;
    bool loadFailed_ = false;
};

namespace detail {
struct TableChannel;
}

// The change notification of a table reference.
//
// A subscription's callback gets the loaded table: first after localisation has initialised, and
// again after every change of the selected locale. Deliveries happen at the device step of a later
// frame than the subscribe call (or the locale change), never inside it; several changes before a
// delivery give one delivery of the current table. A table whose file is missing or malformed is
// still delivered (then empty or partial). Subscribing starts localisation's initialisation if
// nobody has asked for it yet.
//
// A subscription belongs to an owner (a component or an object): once the owner is destroyed it gets
// no more deliveries and is dropped. A subscription with an empty owner lives until unsubscribed.
class TableChangedEvent {
public:
    using Callback = std::function<void(StringTable&)>;
    using SubscriptionId = std::uint64_t;

    // Returns the subscription's id; 0 (with a log line) when refused: no table name, no engine, an
    // owner that is already destroyed, or an empty callback.
    SubscriptionId Subscribe(Ref<EngineObject> owner, Callback callback);
    // Removes every subscription of this owner (also of an owner already destroyed).
    void Unsubscribe(const Ref<EngineObject>& owner);
    void Unsubscribe(SubscriptionId id);
    // Subscriptions whose owner is alive (or that have none).
    std::size_t SubscriberCount() const;

private:
    friend class LocalizedStringTable;
    explicit TableChangedEvent(std::shared_ptr<detail::TableChannel> channel) : channel_(std::move(channel)) {}
    std::shared_ptr<detail::TableChannel> channel_;
};

// A reference to a string table by name, as components hold it ("MyStringTableVary"). Copies share
// the name and the subscriptions.
class LocalizedStringTable {
public:
    LocalizedStringTable();
    explicit LocalizedStringTable(const std::string& tableName);

    const std::string& TableName() const;
    // Points the reference at another table; its subscriptions then get that table at a later frame.
    void SetTableName(const std::string& tableName);
    bool IsEmpty() const { return TableName().empty(); }

    // The loaded table in the selected locale; null until localisation has initialised (or without an
    // engine or table name). The pointer stays valid while the engine lives.
    StringTable* GetTable() const;

    TableChangedEvent TableChanged;
};

}  // namespace eng
