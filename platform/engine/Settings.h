// Persistent key-value settings (int, float, string), kept in an SQLite database file.
//
// A key holds one value of one type. Setting a key with another type replaces both value and type; a
// getter of another type than the stored one returns its default (GetInt on a float key returns def).
// Floats keep their exact 32-bit pattern; strings are UTF-8 of any content.
//
// Every Set and Delete is written at once, as its own transaction, so a crash loses nothing. Reads come
// from an in-memory copy loaded at open and never touch the disk.
//
// Faults never stop the program and never destroy stored data: when the file cannot be opened or is not
// a settings database, the error is logged, the file is left exactly as it was, and the settings live in
// memory for this run (IsPersistent() is false). A write that fails is logged and the new value is still
// kept in memory.
//
// Not thread-safe: use it from the engine's thread.
#pragma once
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Settings {
public:
    // Opens the database file, creating it (but not its folder) when missing, and loads every value.
    explicit Settings(std::string databaseFile);
    // Closes the database.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Whether the key holds a value of any type.
    bool HasKey(const std::string& key) const;
    // The value, or `def` when the key is absent or holds another type.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    // Stores the value (replacing any value and type the key had) and writes it to the file at once.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    // Removes the key (nothing happens when it is absent); written at once.
    void DeleteKey(const std::string& key);
    // Removes every key; written at once.
    void DeleteAll();

    // False when the database could not be opened: the settings then last only for this run.
    bool IsPersistent() const { return db_ != nullptr; }
    // The database file as given.
    const std::string& File() const { return file_; }

    // Where the app keeps its settings: AppFolders::DataFolder() + "/settings.db".
    static std::string DefaultFile();

private:
    using Value = std::variant<int, float, std::string>;

    bool Open();
    bool Load();
    void Close();
    void Store(const std::string& key, const Value& value);
    bool Run(sqlite3_stmt* statement, const std::string& what);
    template <class T>
    T Get(const std::string& key, T def) const;

    std::string file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unordered_map<std::string, Value> values_;
};

}  // namespace eng
