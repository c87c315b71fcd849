/*
 * Checks that settings are found by dotted path after a load, and that a missing or broken file
 * gives empty reads. Loads and lookups are static calls, so they share one configuration.
 */
#include <fstream>

#include "platform/engine/AppConfig.h"
#include "support/TestWorld.h"

using qmtest::WorldTest;

class EngineAppConfig : public WorldTest {};

TEST_F(EngineAppConfig, ReadsDottedKeysAndArrayIndexes) {
    ASSERT_TRUE(eng::AppConfig::LoadText(
        R"({"url":"http://127.0.0.1:1/a","objectStorage":{"bucket":"b"},"mailboxes":[{"port":25},{"port":"465"}]})"));
    EXPECT_EQ(eng::AppConfig::GetString("url"), "http://127.0.0.1:1/a");
    EXPECT_EQ(eng::AppConfig::GetString("objectStorage.bucket"), "b");
    EXPECT_EQ(eng::AppConfig::GetInt("mailboxes.0.port"), 25);
    // This port is a quoted string in the JSON, yet it reads as a number.
    EXPECT_EQ(eng::AppConfig::GetInt("mailboxes.1.port"), 465);
    EXPECT_EQ(eng::AppConfig::GetString("mailboxes.2.user", "none"), "none");
    // The path goes on below a plain string, which counts as absent.
    EXPECT_FALSE(eng::AppConfig::Has("objectStorage.bucket.x"));
}

TEST_F(EngineAppConfig, MissingOrMalformedFileReadsEmptyAndKeepsTheFile) {
    EXPECT_FALSE(eng::AppConfig::Load(world.folder() + "/absent.json"));
    EXPECT_TRUE(world.log().Contains("no file at"));
    std::string bad = world.folder() + "/bad.json";
    std::ofstream(bad) << "{\"accSecret\": \"s3cret\", ";
    EXPECT_FALSE(eng::AppConfig::Load(bad));
    EXPECT_EQ(eng::AppConfig::GetString("accSecret"), "");
    // The parse error may be logged, but without quoting the file, which can hold secrets.
    for (const auto& line : world.log().Lines()) EXPECT_EQ(line.find("s3cret"), std::string::npos);
    std::ifstream in(bad);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "{\"accSecret\": \"s3cret\", ");
}
