#include "platform/engine/Settings.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {

// The type column's codes. They are stored in the file: never renumber them.
constexpr sqlite3_int64 kIntType = 1;
constexpr sqlite3_int64 kFloatType = 2;
constexpr sqlite3_int64 kStringType = 3;

// How long a write waits for another connection to the same file before it counts as failed.
constexpr int kBusyTimeoutMs = 2000;

// Floats are stored as their IEEE-754 bit pattern in an INTEGER: an SQLite REAL would turn NaN into
// NULL, and the pattern keeps every float (NaN payloads and -0 included) exactly.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

// Runs a fixed statement (no parameters) to its end.
bool RunFixed(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

std::string Text(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

}  // namespace

Settings::Settings(std::string databaseFile) : file_(std::move(databaseFile)) {
    if (!Open()) Close();
}

Settings::~Settings() { Close(); }

std::string Settings::DefaultFile() { return AppFolders::DataFolder() + "/settings.db"; }

bool Settings::Open() {
    if (file_.empty()) {
        // SQLite would open a private temporary database for "", which only looks persistent.
        Log::Error("Settings: no database file given; settings are kept in memory for this run");
        return false;
    }
    auto fail = [this](const std::string& stage) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Log::Error("Settings: cannot use '" + file_ + "' (" + stage + ": " + why +
                   "); the file is left as it is and settings are kept in memory for this run");
        return false;
    };
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("open");
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite reads the file lazily: a read-only look first, so a file that is not a database is
    // refused before anything could write to it.
    if (!RunFixed(db_, "SELECT count(*) FROM sqlite_master")) return fail("read");
    // The default rollback journal with full sync: each change is on disk when its call returns, even
    // across a power loss, and a closed database is one file. Settings change rarely; the cost is small.
    if (!RunFixed(db_, "PRAGMA synchronous = FULL")) return fail("configure");
    if (!RunFixed(db_, kCreateTable)) return fail("create table");
    if (!Load()) return fail("load");
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kDelete, -1, &delete_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kDeleteAll, -1, &deleteAll_, nullptr) != SQLITE_OK)
        return fail("prepare");
    if (sqlite3_db_readonly(db_, "main") == 1)
        Log::Warning("Settings: '" + file_ + "' is read-only; changes will last only for this run");
    return true;
}

bool Settings::Load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, kSelectAll, -1, &st, nullptr) != SQLITE_OK) return false;
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        std::string key = Text(st, 0);
        const sqlite3_int64 type = sqlite3_column_int64(st, 1);
        const int stored = sqlite3_column_type(st, 2);  // read before any conversion of the column
        if (type == kIntType && stored == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values_[std::move(key)] = static_cast<int>(v);
                continue;
            }
        } else if (type == kFloatType && stored == SQLITE_INTEGER) {
            const sqlite3_int64 bits = sqlite3_column_int64(st, 2);
            if (bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max()) {
                values_[std::move(key)] = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
                continue;
            }
        } else if (type == kStringType && stored == SQLITE_TEXT) {
            values_[std::move(key)] = Text(st, 2);
            continue;
        }
        ++skipped;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    // Rows this version cannot read stay in the file untouched; a later Set of the key replaces them.
    if (skipped > 0)
        Log::Warning("Settings: ignored " + std::to_string(skipped) + " unreadable entries in '" + file_ + "'");
    return true;
}

void Settings::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    upsert_ = delete_ = deleteAll_ = nullptr;
    if (db_ && sqlite3_close(db_) != SQLITE_OK)
        Log::Error("Settings: closing '" + file_ + "' failed: " + sqlite3_errmsg(db_));
    db_ = nullptr;
}

bool Settings::Run(sqlite3_stmt* st, const std::string& what) {
    // A single statement outside BEGIN is its own transaction: committed (or rolled back) by this step.
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        Log::Error("Settings: " + what + " in '" + file_ + "' failed (" + sqlite3_errmsg(db_) +
                   "); the change is kept in memory for this run");
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

void Settings::Store(const std::string& key, const Value& value) {
    if (!db_) return;
    int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int64(upsert_, 2, kIntType);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_int64(upsert_, 2, kFloatType);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            rc = sqlite3_bind_int64(upsert_, 2, kStringType);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_text64(upsert_, 3, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
    if (rc != SQLITE_OK) {
        Log::Error("Settings: saving key '" + key + "' in '" + file_ + "' failed (" + sqlite3_errstr(rc) +
                   "); the change is kept in memory for this run");
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        return;
    }
    Run(upsert_, "saving key '" + key + "'");
}

template <class T>
T Settings::Get(const std::string& key, T def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

bool Settings::HasKey(const std::string& key) const { return values_.count(key) > 0; }
int Settings::GetInt(const std::string& key, int def) const { return Get<int>(key, def); }
float Settings::GetFloat(const std::string& key, float def) const { return Get<float>(key, def); }
std::string Settings::GetString(const std::string& key, const std::string& def) const {
    return Get<std::string>(key, def);
}

void Settings::SetInt(const std::string& key, int value) {
    Value& v = values_[key];
    v = value;
    Store(key, v);
}

void Settings::SetFloat(const std::string& key, float value) {
    Value& v = values_[key];
    v = value;
    Store(key, v);
}

void Settings::SetString(const std::string& key, std::string value) {
    Value& v = values_[key];
    v = std::move(value);
    Store(key, v);
}

void Settings::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (!db_) return;
    if (sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        Log::Error("Settings: deleting key '" + key + "' in '" + file_ + "' failed (" + sqlite3_errmsg(db_) +
                   "); the change is kept in memory for this run");
        sqlite3_clear_bindings(delete_);
        return;
    }
    Run(delete_, "deleting key '" + key + "'");
}

void Settings::DeleteAll() {
    values_.clear();
    if (db_) Run(deleteAll_, "deleting all keys");
}

}  // namespace eng
