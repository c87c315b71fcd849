// Persistent settings on SQLite and the app's folders.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace fs = std::filesystem;
using eng::AppFolders;
using eng::LogCapture;
using eng::Settings;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // mkdtemp replaces the X characters in the pattern itself, so the finished name is read back
    // from there. If it fails, path_ stays empty, which the fixtures check in SetUp.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "qm_settings_XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code form is used because a destructor must not throw; a folder that cannot be
    // removed is left behind.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Gives a string rather than a path, so a result can be joined on with +. As / binds tighter,
    // dir_ / "data" + "/settings.db" joins from left to right.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Returns the whole file byte for byte. A file that cannot be opened gives an empty string, the
// same as an empty file, so callers check for existence themselves.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes by length and in binary mode, because some test contents contain zero bytes.
void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names only, without going into subfolders. A set makes two listings comparable whatever order
// the file system returns them in.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Runs SQL on a database the way another program would.
void RawSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed and goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // SQLite allocates the message itself, so it is released with sqlite3_free, which accepts null
    // when there was no error.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        ASSERT_FALSE(dir_.path().empty());
    }
    // AppFolders keeps its overrides for the whole process, so one test's folders would otherwise
    // reach the next.
    void TearDown() override { AppFolders::Reset(); }
    // Each call gives the same path, so a second Settings made from it stands for the program's
    // next start.
    std::string db() const { return dir_ / "settings.db"; }

    TempDir dir_;
};

TEST_F(SettingsTest, ValuesSurviveRestart) {
    {
        // The inner scope closes the first store before the file is opened again, so the values
        // below must come from disk.
        Settings s(db());
        ASSERT_TRUE(s.IsPersistent());
        EXPECT_EQ(s.File(), db());
        s.SetInt("GyroType", 1);
        s.SetInt("min", std::numeric_limits<int>::min());
        s.SetFloat("ipd", 63.5f);
        s.SetString("phoneNumber", "13800000000");
    }
    Settings s(db());
    ASSERT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.GetInt("GyroType"), 1);
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
    // An exact comparison is right here: 63.5 has an exact float form and must come back
    // unchanged.
    EXPECT_EQ(s.GetFloat("ipd"), 63.5f);
    EXPECT_EQ(s.GetString("phoneNumber"), "13800000000");
    EXPECT_FALSE(s.HasKey("never set"));
}

// Each change reaches the file when its call returns: a second connection opened while the first is
// still live (as after a crash of the first) sees it.
TEST_F(SettingsTest, EachChangeIsInTheFileAtOnce) {
    Settings writer(db());
    writer.SetInt("a", 1);
    writer.SetString("b", "x");
    // The temporary opens the file, reads and closes again within this line, while writer stays
    // open throughout.
    EXPECT_EQ(Settings(db()).GetInt("a"), 1);
    // Changes the type as well as the value, so the other connection must see the float and not
    // the old int 1.
    writer.SetFloat("a", 0.5f);
    writer.DeleteKey("b");
    {
        Settings reader(db());
        EXPECT_EQ(reader.GetFloat("a"), 0.5f);
        EXPECT_FALSE(reader.HasKey("b"));
    }
    writer.DeleteAll();
    EXPECT_FALSE(Settings(db()).HasKey("a"));
}

TEST_F(SettingsTest, KeyHoldsOneTypeAndOtherGettersReturnTheDefault) {
    // Of i, f and s, each case fills just the one whose getter must return the stored value. The
    // two left empty mean that the getter gives back its default.
    struct Case {
        const char* name;
        std::function<void(Settings&)> set;
        std::optional<int> i;
        std::optional<float> f;
        std::optional<std::string> s;
    };
    const std::vector<Case> cases = {
        {"int", [](Settings& s) { s.SetInt("k", 5); }, 5, {}, {}},
        {"float", [](Settings& s) { s.SetFloat("k", 2.5f); }, {}, 2.5f, {}},
        {"numeric string is not parsed", [](Settings& s) { s.SetString("k", "12"); }, {}, {}, "12"},
        {"int zero", [](Settings& s) { s.SetInt("k", 0); }, 0, {}, {}},
        {"int replaced by float", [](Settings& s) { s.SetInt("k", 5); s.SetFloat("k", 1.f); }, {}, 1.f, {}},
        {"float replaced by string", [](Settings& s) { s.SetFloat("k", 1.f); s.SetString("k", "v"); }, {}, {}, "v"},
        {"string replaced by int", [](Settings& s) { s.SetString("k", "v"); s.SetInt("k", -3); }, -3, {}, {}},
        {"int replaced by int", [](Settings& s) { s.SetInt("k", 1); s.SetInt("k", 2); }, 2, {}, {}},
    };
    // None of the cases stores one of these defaults, so a returned default cannot be mistaken for
    // a stored value.
    const int defI = -77;
    const float defF = -7.25f;
    const std::string defS = "default";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Every case starts from a new file. The error_code form passes over the first round, when
        // there is no file yet.
        fs::remove(db(), ec);
        // Runs twice per case: on the store that made the change, and on one opened afterwards.
        // Memory and file must agree.
        auto check = [&](const Settings& s) {
            EXPECT_TRUE(s.HasKey("k"));
            // For the case "12" stored as a string, i is empty, so GetInt must give -77 and not
            // 12.
            EXPECT_EQ(s.GetInt("k", defI), c.i.value_or(defI));
            EXPECT_EQ(s.GetFloat("k", defF), c.f.value_or(defF));
            EXPECT_EQ(s.GetString("k", defS), c.s.value_or(defS));
        };
        {
            Settings s(db());
            c.set(s);
            check(s);
        }
        check(Settings(db()));
    }
}

TEST_F(SettingsTest, HasDeleteAndDeleteAll) {
    {
        Settings s(db());
        EXPECT_FALSE(s.HasKey("empty"));
        EXPECT_EQ(s.GetString("empty", "def"), "def");
        s.SetString("empty", "");
        EXPECT_TRUE(s.HasKey("empty"));
        EXPECT_EQ(s.GetString("empty", "def"), "");  // an empty string is a value, not absence

        s.SetInt("gone", 1);
        s.SetInt("kept", 2);
        // Starts capturing just before the two deletes, to show that deleting a key which does not
        // exist is no error and is not logged.
        LogCapture log;
        s.DeleteKey("gone");
        s.DeleteKey("never there");
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(s.HasKey("gone"));
        EXPECT_EQ(s.GetInt("gone", 9), 9);
    }
    {
        Settings s(db());
        EXPECT_FALSE(s.HasKey("gone"));
        EXPECT_EQ(s.GetInt("kept"), 2);
        EXPECT_TRUE(s.HasKey("empty"));
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("kept"));
        EXPECT_FALSE(s.HasKey("empty"));
        // Written in the same session as DeleteAll. The reopened store below must hold this key
        // and none of the deleted ones.
        s.SetInt("after", 3);  // still usable after DeleteAll
    }
    Settings s(db());
    EXPECT_FALSE(s.HasKey("kept"));
    EXPECT_FALSE(s.HasKey("empty"));
    EXPECT_EQ(s.GetInt("after"), 3);
}

TEST_F(SettingsTest, FloatsRoundTripBitExact) {
    // These are the values that a detour through text or a database number tends to change:
    // SQLite, for one, turns a NaN stored as a real number into NULL.
    const std::vector<float> values = {
        0.1f,
        1.f / 3.f,
        -0.f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(std::uint32_t{0x7fc01234}),  // quiet NaN with a payload
        std::bit_cast<float>(std::uint32_t{0xffa00001}),  // negative signalling NaN
    };
    {
        Settings s(db());
        for (size_t i = 0; i < values.size(); ++i) s.SetFloat("f" + std::to_string(i), values[i]);
    }
    Settings s(db());
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(s.HasKey("f" + std::to_string(i)));
        // Compares the bits, because == would not do: NaN never equals itself, and -0 equals 0. A
        // default of 42 would show up as a mismatch if the value could not be read.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.GetFloat("f" + std::to_string(i), 42.f)),
                  std::bit_cast<std::uint32_t>(values[i]));
    }
}

TEST_F(SettingsTest, StringsAndKeysKeepAnyContent) {
    // Keys and values with quotes or SQL text must be stored as plain data; pasted into a
    // statement, they would break it. The empty key is a valid key. The long entry is 1,048,579
    // bytes, and its "end" shows whether the tail was cut off.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"msg", "网络小差，请重试！"},
        {"键", "值"},
        {"emoji 🎬", "VR 🥽 \u00e9\u00e8"},
        {"quotes", "it's \"quoted\" `here`"},
        {"'); DROP TABLE settings; --", "'; DELETE FROM settings; --"},
        {"lines", "a\nb\r\nc\td"},
        {"", "the empty key"},
        {"long", std::string(1 << 20, 'x') + "end"},
    };
    {
        Settings s(db());
        // All entries go into one store before any is read, so one that damaged the table would
        // harm the others as well.
        for (const auto& [k, v] : entries) s.SetString(k, v);
    }
    Settings s(db());
    for (const auto& [k, v] : entries) {
        SCOPED_TRACE(k.substr(0, 40));
        EXPECT_EQ(s.GetString(k, "missing"), v);
    }
}

// A file that is not our database is refused without touching it; the program goes on in memory.
TEST_F(SettingsTest, UnusableFileRunsInMemoryAndIsLeftUntouched) {
    // The length is given because the header ends in a zero byte, where a plain C string would
    // stop. With the 4080 filler bytes the file is 4096 bytes long.
    std::string sqliteHeaderThenGarbage("SQLite format 3\0", 16);
    sqliteHeaderThenGarbage += std::string(4080, '\x5a');
    std::string binary;
    // A fixed pattern, so every run tests the same bytes: 7, 138, then 269 & 255 = 13. As 131 is
    // odd, each stretch of 256 contains every byte value, zero included.
    for (int i = 0; i < 8192; ++i) binary.push_back(static_cast<char>((i * 131 + 7) & 0xff));

    struct Case {
        const char* name;
        // Prepares the folder as well, so the state that make leaves behind is what must be found
        // unchanged later.
        std::function<std::string(const TempDir&)> make;  // returns the path to open
    };
    const std::vector<Case> cases = {
        {"text garbage",
         [](const TempDir& d) {
             WriteBytes(d / "settings.db", "this is not a database\n" + std::string(5000, '#'));
             return d / "settings.db";
         }},
        {"binary garbage",
         [&](const TempDir& d) {
             WriteBytes(d / "settings.db", binary);
             return d / "settings.db";
         }},
        {"sqlite header then garbage",
         [&](const TempDir& d) {
             WriteBytes(d / "settings.db", sqliteHeaderThenGarbage);
             return d / "settings.db";
         }},
        {"another program's database with a settings table of its own shape",
         [](const TempDir& d) {
             // This is a valid database and opens without trouble. Only its columns differ, so the
             // store has to look at the table's shape and not just at its name.
             RawSql(d / "settings.db", "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('x', 'y');");
             return d / "settings.db";
         }},
        {"folder missing", [](const TempDir& d) { return d / "no/such/folder/settings.db"; }},
        {"path is a folder",
         [](const TempDir& d) {
             fs::create_directory(d / "settings.db");
             return d / "settings.db";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder instead of the fixture's, so the listings do not mix.
        TempDir dir;
        const std::string path = c.make(dir);
        // False for the missing folder and for the path that is a folder; those have no bytes to
        // compare, only the listing.
        const bool isFile = fs::is_regular_file(path);
        const std::string before = isFile ? ReadBytes(path) : "";
        // Taken before the store opens, so that anything SQLite puts beside the file appears as a
        // difference.
        const auto listing = Listing(dir.path());
        {
            LogCapture log;
            Settings s(path);
            EXPECT_FALSE(s.IsPersistent());
            EXPECT_TRUE(log.Contains("Settings: cannot use '" + path + "'")) << (log.Lines().empty() ? "" : log.Lines()[0]);
            EXPECT_TRUE(log.Contains("kept in memory"));
            // In memory the store must still do everything: set, read, delete one key and delete
            // all.
            s.SetInt("a", 4);
            s.SetString("b", "in memory");
            s.DeleteKey("b");
            EXPECT_EQ(s.GetInt("a"), 4);
            EXPECT_FALSE(s.HasKey("b"));
            s.DeleteAll();
            EXPECT_FALSE(s.HasKey("a"));
        }
        if (isFile) {
            // Read after the store is closed, which also catches anything written on closing.
            EXPECT_EQ(ReadBytes(path), before);
        }
        // For the missing folder this shows too that the store did not create the folders on the
        // way.
        EXPECT_EQ(Listing(dir.path()), listing);  // no journal or other file left beside it
    }
}

TEST_F(SettingsTest, FailedWriteLogsAndKeepsTheValueInMemory) {
    const std::string sub = dir_ / "sub";
    fs::create_directory(sub);
    Settings s(sub + "/settings.db");
    // The store must begin as a working one on disk, so that the failures below come from the
    // writes and not from opening.
    ASSERT_TRUE(s.IsPersistent());
    s.SetInt("a", 1);
    fs::remove_all(sub);  // the file and its folder vanish under the open database

    LogCapture log;
    // An existing key and a new one: each failed save logs its own line, hence the count of 2.
    s.SetInt("a", 2);
    s.SetString("b", "new");
    EXPECT_EQ(log.Count("Settings: saving key"), 2);
    EXPECT_TRUE(log.Contains("kept in memory"));
    EXPECT_EQ(s.GetInt("a"), 2);
    EXPECT_EQ(s.GetString("b"), "new");
    log.Clear();
    // A delete that fails in the file still counts in memory, so the key is gone for the rest of
    // the session.
    s.DeleteKey("a");
    EXPECT_TRUE(log.Contains("Settings: deleting key 'a'"));
    EXPECT_FALSE(s.HasKey("a"));
}

// Rows this version cannot read (another type code, a value of the wrong kind) are skipped with a
// warning, the rest loads, and the rows stay in the file.
TEST_F(SettingsTest, UnreadableRowsAreSkippedAndKept) {
    { Settings(db()).SetInt("good", 7); }
    // The columns are key, type code and value. Code 1 is the int type. 4294967296 is 2 to the
    // power of 32, one more than 32 bits can hold; cut down to an int it would become 0, so the
    // row must be skipped, not shortened.
    RawSql(db(),
           "INSERT INTO settings VALUES('future', 99, 1);"
           "INSERT INTO settings VALUES('int as text', 1, 'seven');"
           "INSERT INTO settings VALUES('int too big', 1, 4294967296);");
    {
        LogCapture log;
        Settings s(db());
        // Odd rows do not make the file unusable, unlike a table of another shape.
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_TRUE(log.Contains("ignored 3 unreadable entries"));
        EXPECT_EQ(s.GetInt("good"), 7);
        EXPECT_FALSE(s.HasKey("future"));
        EXPECT_FALSE(s.HasKey("int as text"));
        EXPECT_FALSE(s.HasKey("int too big"));
        // Saves while the skipped rows are in the table. A store that wrote back only what it had
        // loaded would lose them here.
        s.SetInt("good", 8);
    }
    // Counts through SQLite directly, because Settings does not show the rows it skipped.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM settings", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // One good row and the three skipped ones; the second save of "good" replaced its row and
    // added none.
    EXPECT_EQ(sqlite3_column_int(st, 0), 4);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

TEST_F(SettingsTest, DefaultFileIsInTheDataFolder) {
    AppFolders::SetDataFolder(dir_ / "data/");
    // The trailing slash of the folder given above is dropped, so the path has a single slash
    // before the file name.
    EXPECT_EQ(Settings::DefaultFile(), dir_ / "data" + "/settings.db");
    Settings s(Settings::DefaultFile());
    // The test never creates "data" itself, so a persistent store shows that the folder was made
    // on the way.
    EXPECT_TRUE(s.IsPersistent());
    s.SetInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "data/settings.db"));
}

// ---- AppFolders ----

class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        ASSERT_FALSE(dir_.path().empty());
        for (const char* name : kVars) {
            const char* v = std::getenv(name);
            // An unset variable is kept as nullopt, apart from an empty one, so that TearDown can
            // unset it again.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        // Never let a test create folders in the real home.
        setenv("HOME", (dir_ / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CACHE_HOME");
        // Must come after the variables are changed: the defaults are read once and then kept
        // until a reset.
        AppFolders::Reset();
    }
    // Puts the variables back first and resets afterwards, so that the next reader of the defaults
    // sees the real environment. The loop goes by what was saved, so it does nothing if SetUp
    // stopped before saving.
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) setenv(kVars[i], saved_[i]->c_str(), 1);
            else unsetenv(kVars[i]);
        }
        AppFolders::Reset();
    }
    // Setting a variable to "" is not the same as unsetting it, and the cases need both.
    static void SetOrUnset(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }

    // saved_ is filled in this order, and TearDown pairs the two by index.
    static constexpr const char* kVars[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    std::vector<std::optional<std::string>> saved_;
    TempDir dir_;
};

TEST_F(AppFoldersTest, DefaultsFollowXdgBaseDirectories) {
    const std::string home = dir_ / "home";
    struct Case {
        const char* name;
        std::optional<std::string> data, cache;  // the variables; nullopt = unset
        std::string wantData, wantCache;
        bool warns;
    };
    // An empty or relative value counts as unset and gives the folder under home, but only the
    // relative one is worth a warning. One or several trailing slashes vanish before the app's
    // folder name is added.
    const std::vector<Case> cases = {
        {"set", dir_ / "xd", dir_ / "xc", dir_ / "xd/quelmora", dir_ / "xc/quelmora", false},
        {"set with trailing slash", dir_ / "xd2/", dir_ / "xc2//", dir_ / "xd2/quelmora", dir_ / "xc2/quelmora", false},
        {"unset", std::nullopt, std::nullopt, home + "/.local/share/quelmora", home + "/.cache/quelmora", false},
        {"empty", "", "", home + "/.local/share/quelmora", home + "/.cache/quelmora", false},
        {"relative is ignored", "rel/data", "rel/cache", home + "/.local/share/quelmora", home + "/.cache/quelmora",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOrUnset("XDG_DATA_HOME", c.data);
        SetOrUnset("XDG_CACHE_HOME", c.cache);
        AppFolders::Reset();
        // Capturing starts before the folders are asked for, since that is when the variables are
        // read and a warning can appear.
        LogCapture log;
        EXPECT_EQ(AppFolders::DataFolder(), c.wantData);
        EXPECT_EQ(AppFolders::CacheFolder(), c.wantCache);
        // Asking for a folder also creates it, with its parents: nothing else in the test makes
        // these.
        EXPECT_TRUE(fs::is_directory(c.wantData));
        EXPECT_TRUE(fs::is_directory(c.wantCache));
        EXPECT_EQ(log.Contains("ignoring relative $XDG_DATA_HOME"), c.warns);
        EXPECT_EQ(log.Contains("ignoring relative $XDG_CACHE_HOME"), c.warns);
    }
    EXPECT_EQ(AppFolders::StreamingAssetsFolder(), std::string(QM_RESOURCE_DIR) + "/StreamingAssets");
}

TEST_F(AppFoldersTest, DefaultsAreReadOnceUntilReset) {
    setenv("XDG_DATA_HOME", (dir_ / "first").c_str(), 1);
    AppFolders::Reset();
    EXPECT_EQ(AppFolders::DataFolder(), dir_ / "first/quelmora");
    setenv("XDG_DATA_HOME", (dir_ / "second").c_str(), 1);
    // The variable has changed, but the first answer holds, so the folder cannot move while the
    // program runs.
    EXPECT_EQ(AppFolders::DataFolder(), dir_ / "first/quelmora");
    AppFolders::Reset();
    EXPECT_EQ(AppFolders::DataFolder(), dir_ / "second/quelmora");
}

TEST_F(AppFoldersTest, OverridesAreUsedUntilReset) {
    // Two levels deep and with a trailing slash: the levels are created and the slash is dropped.
    AppFolders::SetDataFolder(dir_ / "d/deep/");
    AppFolders::SetCacheFolder(dir_ / "c");
    AppFolders::SetStreamingAssetsFolder(dir_ / "sa/");
    EXPECT_EQ(AppFolders::DataFolder(), dir_ / "d/deep");
    EXPECT_EQ(AppFolders::CacheFolder(), dir_ / "c");
    EXPECT_EQ(AppFolders::StreamingAssetsFolder(), dir_ / "sa");
    EXPECT_TRUE(fs::is_directory(dir_ / "d/deep"));
    EXPECT_TRUE(fs::is_directory(dir_ / "c"));
    EXPECT_FALSE(fs::exists(dir_ / "sa"));  // read-only content: never made

    AppFolders::SetCacheFolder("");  // back to the default for that folder only
    EXPECT_EQ(AppFolders::CacheFolder(), dir_ / "home/.cache/quelmora");
    // Clearing the cache override must leave the data override in place.
    EXPECT_EQ(AppFolders::DataFolder(), dir_ / "d/deep");

    AppFolders::Reset();
    EXPECT_EQ(AppFolders::DataFolder(), dir_ / "home/.local/share/quelmora");
    EXPECT_EQ(AppFolders::StreamingAssetsFolder(), std::string(QM_RESOURCE_DIR) + "/StreamingAssets");
}

TEST_F(AppFoldersTest, FolderThatCannotBeMadeIsLoggedNotThrown) {
    // A plain file blocks both paths below in different ways: one would lie inside it, the other
    // is the file itself.
    WriteBytes(dir_ / "blocker", "a file where a folder should go");
    AppFolders::SetDataFolder(dir_ / "blocker/data");
    AppFolders::SetCacheFolder(dir_ / "blocker");
    LogCapture log;
    EXPECT_EQ(AppFolders::DataFolder(), dir_ / "blocker/data");
    // The second call repeats the answer but not the message, as the count of 1 below shows. The
    // path is returned even though the folder does not exist.
    EXPECT_EQ(AppFolders::DataFolder(), dir_ / "blocker/data");
    EXPECT_EQ(AppFolders::CacheFolder(), dir_ / "blocker");
    EXPECT_EQ(log.Count("AppFolders: cannot create folder '" + (dir_ / "blocker/data") + "'"), 1);
    // The closing quote matters: without it, this text would also match the message about
    // "blocker/data".
    EXPECT_EQ(log.Count("AppFolders: cannot create folder '" + (dir_ / "blocker") + "'"), 1);
    // The file in the way is neither replaced nor emptied.
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a folder should go");

    // Settings in such a folder still run, in memory.
    Settings s(Settings::DefaultFile());
    EXPECT_FALSE(s.IsPersistent());
}

}  // namespace
