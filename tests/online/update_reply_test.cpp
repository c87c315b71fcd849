// The update-check reply rules: acceptance, group 0's fields, version order and the rating interval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/ComBoScript.h"

using qm::ComBoScript;

// The accepted text ends in its bar, so nothing has to follow it; the same text without that last
// character is refused. "3|x" has the bar but no comma.
TEST(UpdateReply, AcceptedOnlyWithACommaAndABar) {
    EXPECT_TRUE(ComBoScript::IsAcceptedReply("3,x,0,6.1.5,0|"));
    EXPECT_FALSE(ComBoScript::IsAcceptedReply("3,x,0,6.1.5,0"));
    EXPECT_FALSE(ComBoScript::IsAcceptedReply("3|x"));
    EXPECT_FALSE(ComBoScript::IsAcceptedReply(""));
}

TEST(UpdateReply, FieldsComeFromGroupZeroOnly) {
    EXPECT_EQ(ComBoScript::ReplyFields("3,x,0,6.1.5,0|9,9,9,9.9,9"),
              (std::vector<std::string>{"3", "x", "0", "6.1.5", "0"}));
    // Empty fields keep their places: two commas give three fields. An empty group 0 still gives
    // one empty field, not an empty list.
    EXPECT_EQ(ComBoScript::ReplyFields(",,|"), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(ComBoScript::ReplyFields("|1,2"), (std::vector<std::string>{""}));
}

TEST(UpdateReply, VersionsCompareAsNumbersAndMissingPartsAreLower) {
    struct Case {
        std::string a, b;
        // nullopt means the pair can't be compared, which is a different result from false, "not
        // older".
        std::optional<bool> older;
    };
    for (const Case& c : std::vector<Case>{
             {"6.1.5", "6.1.10", true},
             {"6.1.10", "6.1.5", false},
             {"6.1.5", "6.1.5", false},
             {"6.1.5", "6.1.5.0", true},
             {"6.1", "6.1.5", true},
             {"6.2", "6.1.5", false},
             {"6.1.5", "6", std::nullopt},
             {"6.1.5", "6.1.5.0.1", std::nullopt},
             {"6.1.5", "6.1.x", std::nullopt},
             {"6.1.5", "6..1", std::nullopt},
             {"6.1.5", "-6.1", std::nullopt},
             {"6.1.5", "", std::nullopt},
             {"6.1.5", "99999999999.1", std::nullopt},
         })
        EXPECT_EQ(ComBoScript::IsOlder(c.a, c.b), c.older) << c.a << " vs " << c.b;
}

TEST(UpdateReply, RatingIntervalIsDaysHoursAndMinutes) {
    // Days stand before the point, then two digits each for hours and minutes: 3 days, 4 h, 5 min
    // give 3.0405, and the 59 s are dropped.
    EXPECT_FLOAT_EQ(ComBoScript::IntervalFromSeconds(((3 * 24 + 4) * 60 + 5) * 60 + 59), 3.0405f);
    EXPECT_FLOAT_EQ(ComBoScript::IntervalFromSeconds(59), 0.f);
    EXPECT_FLOAT_EQ(ComBoScript::IntervalFromSeconds(23 * 3600 + 59 * 60), 0.2359f);
    EXPECT_FLOAT_EQ(ComBoScript::IntervalFromSeconds(-5), 0.f);
}
