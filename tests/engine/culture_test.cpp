// The culture's date-time text and its parser: what ToString writes reads back in the same culture,
// with or without leading zeros, and a text of another culture's form does not read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Time.h"

namespace {

using eng::Clock;
using eng::Culture;
using eng::DateTime;

struct CultureGuard {
    ~CultureGuard() { Clock::Reset(); }
};

Culture German() {
    Culture c;
    c.name = "de-DE";
    c.decimalSeparator = ',';
    c.shortDatePattern = "dd.MM.yyyy";
    c.longTimePattern = "HH:mm:ss";
    return c;
}

TEST(CultureTest, WrittenTextReadsBackInTheSameCulture) {
    CultureGuard guard;
    for (const Culture& c : {Culture{}, German()}) {
        Clock::SetCulture(c);
        for (const DateTime& d : std::vector<DateTime>{{2024, 3, 5, 9, 7, 0}, {2024, 12, 31, 23, 59, 59},
                                                       {2000, 1, 1, 0, 0, 0}, {2024, 2, 29, 12, 30, 5}}) {
            const auto back = DateTime::Parse(d.ToString());
            ASSERT_TRUE(back) << c.name << " " << d.ToString();
            EXPECT_EQ(back->ToUnixSeconds(), d.ToUnixSeconds()) << c.name << " " << d.ToString();
        }
    }
}

TEST(CultureTest, TheParserTakesTheCulturesFormOnly) {
    CultureGuard guard;
    struct Case {
        bool german;
        std::string text;
        std::optional<std::string> read;  // as written back in en-US, or nullopt
    };
    const std::vector<Case> cases = {
        {false, "3/5/2024 9:07:00 AM", "3/5/2024 9:07:00 AM"},
        {false, "03/05/2024 09:07:00 PM", "3/5/2024 9:07:00 PM"},  // leading zeros are read too
        {false, "3/5/2024 12:00:00 AM", "3/5/2024 12:00:00 AM"},   // midnight
        {false, "05.03.2024 09:07:00", std::nullopt},              // another culture's form
        {false, "3/5/2024 9:07:00", std::nullopt},                 // no AM/PM
        {false, "2/30/2024 9:07:00 AM", std::nullopt},             // no such day
        {false, "3/5/2024 9:07:00 AM x", std::nullopt},            // trailing text
        {false, "", std::nullopt},
        {true, "05.03.2024 21:07:00", "3/5/2024 9:07:00 PM"},
        {true, "3/5/2024 9:07:00 AM", std::nullopt},
    };
    for (const Case& c : cases) {
        Clock::SetCulture(c.german ? German() : Culture{});
        const auto d = DateTime::Parse(c.text);
        Clock::SetCulture(Culture{});
        EXPECT_EQ(d ? std::optional<std::string>(d->ToString()) : std::nullopt, c.read) << c.text;
    }
}

}  // namespace
