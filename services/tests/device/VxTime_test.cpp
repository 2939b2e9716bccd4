/*
 * Checks how the time service works out the current date, first from the device clock and then, in
 * its Android form, from a second clock that is asked before the device. The fixture replaces the
 * device clock with a function that reads its `device` member, so a test moves time by assigning
 * that field. The clocks and the debug multiplier are static, which is why state is reset around
 * each test. The storage test goes through PlayerPrefs, where one date is spread over several
 * integer keys. Most results are compared as text, so a failure shows a readable date.
 */
#include "services/device/VxTime.h"
#include "services/device/VxTimeAndroid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "services/tests/ServiceTest.h"
#include "engine/data/PlayerPrefs.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using engine::LogLevel;
using engine::PlayerPrefs;
using VxPlugin::VxTime;
using VxPlugin::VxTimeAndroid;
using DateTime = VxTime::DateTime;

// Builds a local time with no time zone attached, so the expected dates do not depend on where the
// tests run.
DateTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

std::string Text(DateTime t) {
    // Flooring finds the right midnight for times before 1970 as well. Their count is negative, so
    // a cast toward zero would give the following day and a negative time of day.
    const local_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{t - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

class VxTimeTest : public VxPlugin::testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        VxTimeAndroid::ResetForTesting();
        // The function reads `device` at every call, so a test can change the field after the
        // service exists.
        VxTime::SetDeviceClockForTesting([this] { return device; });
    }
    void TearDown() override {
        VxTimeAndroid::ResetForTesting();
        ServiceTest::TearDown();
    }


    DateTime device = At(2024, 3, 1, 23, 30, 0);
};

TEST_F(VxTimeTest, InvalidTimeIsTheFirstInstantOfYearOne) {
    EXPECT_EQ(Text(VxTime::INVALID_TIME), "0001-01-01 00:00:00");
}

TEST_F(VxTimeTest, BaseReadsTheDeviceClockPlusTheDebugOffsets) {
    VxTime* time = Create<VxTime>();
    EXPECT_TRUE(time->IsImplemented());
    EXPECT_EQ(Text(time->GetCurrentDateWithTime()), "2024-03-01 23:30:00");
    EXPECT_EQ(Text(time->GetCurrentDate()), "2024-03-01 00:00:00");

    // One hour later is the next calendar day.
    time->SetDebugTimeDeltaHours(1.0f);
    EXPECT_EQ(Text(VxTime::UnsafeCurrentDateWithTime()), "2024-03-02 00:30:00");
    EXPECT_EQ(Text(VxTime::UnsafeCurrentDate()), "2024-03-02 00:00:00");
    // A new delta replaces the earlier one. 23:30 on March 1 minus 24.5 hours is 23:00 on February
    // 29, while adding to the former hour would give midnight on March 1.
    time->SetDebugTimeDeltaHours(-24.5f);
    EXPECT_EQ(Text(time->GetCurrentDateWithTime()), "2024-02-29 23:00:00");

    // The multiplier turns game seconds since start into extra seconds.
    time->SetDebugTimeDeltaHours(0.0f);
    Frames(30);
    const double gameTime = engine::Time::GameTimeAsDouble();
    ASSERT_GT(gameTime, 0.0);
    VxTime::SetDebugTimeMultiplier(3600.0f);
    // With a multiplier of 3600, each game second adds one hour. The product is floored to whole
    // seconds before it is added.
    const auto expected = device + seconds{static_cast<long long>(std::floor(gameTime * 3600.0))};
    EXPECT_EQ(Text(time->GetCurrentDateWithTime()), Text(expected));
}

TEST_F(VxTimeTest, BadDebugOffsetsAreRefusedOrGiveInvalidTime) {
    VxTime* time = Create<VxTime>();
    VxTime::SetDebugTimeMultiplier(std::numeric_limits<float>::quiet_NaN());
    time->SetDebugTimeDeltaHours(std::numeric_limits<float>::infinity());
    // Each refused value logs one warning and leaves the former 0 in place.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(VxTime::DebugTimeMultiplier(), 0.0f);
    EXPECT_EQ(time->DebugTimeDeltaHours(), 0.0f);

    // Beyond the year 9999.
    time->SetDebugTimeDeltaHours(1.0e8f);
    // 1.0e8 hours is about 11,400 years. The number is finite, so the failure shows only when the
    // date is read, as one error.
    EXPECT_EQ(time->GetCurrentDateWithTime(), VxTime::INVALID_TIME);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(VxTimeTest, StoredDateTimesRoundTripOrReadAsInvalid) {
    struct Case {
        const char* name;
        std::optional<bool> savedWithSeconds; // nullopt: nothing saved
        bool loadWithSeconds;
        const char* expected;
    };
    const DateTime value = At(2023, 7, 14, 18, 5, 9);
    const std::vector<Case> cases = {
        {"with seconds both ways", true, true, "2023-07-14 18:05:09"},
        {"saved with seconds, read as a date", true, false, "2023-07-14 00:00:00"},
        {"saved as a date", false, false, "2023-07-14 00:00:00"},
        {"saved as a date, read with seconds", false, true, "0001-01-01 00:00:00"},
        {"nothing saved", std::nullopt, false, "0001-01-01 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, keys from an earlier case could complete a later one: an hour left by a
        // save with seconds might make a date-only save readable with seconds.
        VxTime::DeleteDateTime("SLOT");
        if (c.savedWithSeconds) VxTime::SaveDateTime("SLOT", value, *c.savedWithSeconds);
        EXPECT_EQ(Text(VxTime::LoadDateTime("SLOT", c.loadWithSeconds)), c.expected);
    }

    VxTime::SaveDateTime("SLOT", value, true);
    // Each key is the slot name followed directly by the name of the part.
    EXPECT_EQ(PlayerPrefs::GetInt("SLOTYEAR"), 2023);
    EXPECT_EQ(PlayerPrefs::GetInt("SLOTMONTH"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("SLOTDAY"), 14);
    EXPECT_EQ(PlayerPrefs::GetInt("SLOTSECOND"), 9);
    PlayerPrefs::DeleteKey("SLOTMINUTE");
    EXPECT_EQ(VxTime::LoadDateTime("SLOT", true), VxTime::INVALID_TIME) << "one missing part is no date";
    VxTime::DeleteDateTime("SLOT");
    // MINUTE was removed by hand above, so the deletion also has to cope with a slot that is only
    // partly there.
    for (const char* suffix : {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"})
        EXPECT_FALSE(PlayerPrefs::HasKey(std::string("SLOT") + suffix)) << suffix;

    // Parts that make no calendar date (February 30) read as no date, with a warning.
    VxTime::SaveDateTime("SLOT", At(2023, 2, 28), false);
    PlayerPrefs::SetInt("SLOTDAY", 30);
    EXPECT_EQ(VxTime::LoadDateTime("SLOT", false), VxTime::INVALID_TIME);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "\"SLOT\" is not valid"));
}

TEST_F(VxTimeTest, AndroidAnswersTheTrustedClockAndInvalidTimeBeforeTheYear2000) {
    struct Case {
        const char* name;
        std::optional<DateTime> trusted; // nullopt: the clock fails
        DateTime deviceNow;
        const char* date;
        const char* dateWithTime;
    };
    const std::vector<Case> cases = {
        {"trusted clock wins over the device", At(2024, 5, 6, 13, 14, 15), At(2030, 1, 1), "2024-05-06 00:00:00",
         "2024-05-06 13:14:15"},
        {"first instant of 2000 is valid", At(2000, 1, 1), At(2030, 1, 1), "2000-01-01 00:00:00",
         "2000-01-01 00:00:00"},
        {"trusted before 2000 falls back to the device", At(1999, 12, 31, 23, 59, 59), At(2024, 2, 29, 8, 0, 0),
         "2024-02-29 00:00:00", "2024-02-29 08:00:00"},
        {"both clocks before 2000", At(1970, 1, 1), At(1999, 6, 1, 12, 0, 0), "0001-01-01 00:00:00",
         "0001-01-01 00:00:00"},
        {"failing trusted clock", std::nullopt, At(2024, 1, 1), "0001-01-01 00:00:00", "0001-01-01 00:00:00"},
    };
    VxTimeAndroid* time = Create<VxTimeAndroid>();
    EXPECT_TRUE(time->IsImplemented());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        device = c.deviceNow;
        VxTimeAndroid::SetTrustedClock([&c]() -> DateTime {
            // A clock that throws is treated differently from one that answers too early a date:
            // the device is not used, though its 2024 date would be valid, and the result is
            // INVALID_TIME.
            if (!c.trusted) throw std::runtime_error("clock offline");
            return *c.trusted;
        });
        EXPECT_EQ(Text(time->GetCurrentDate()), c.date);
        EXPECT_EQ(Text(time->GetCurrentDateWithTime()), c.dateWithTime);
        // The two reads above log one error each, and the exception's text ends the last one.
        const bool logged = log.Count(LogLevel::Error) == 2u && log.Messages().back().text.ends_with("clock offline");
        EXPECT_EQ(logged, !c.trusted.has_value());
    }
}

TEST_F(VxTimeTest, AndroidAddsTheDebugOffsetsToTheTrustedClockAndReadsItOnceOnCreation) {
    int readings = 0;
    VxTimeAndroid::SetTrustedClock([&] {
        ++readings;
        return At(2024, 1, 1, 23, 0, 0);
    });
    VxTimeAndroid* time = Create<VxTimeAndroid>();
    // Creating the component takes one reading by itself, before a date is asked for.
    EXPECT_EQ(readings, 1);
    EXPECT_TRUE(time->HasValidatedDependencies());

    time->SetDebugTimeDeltaHours(2.0f);
    // 23:00 plus two hours is 01:00 on the next day, so the offset must be added before the time
    // of day is cut off.
    EXPECT_EQ(Text(time->GetCurrentDate()), "2024-01-02 00:00:00");
    // An offset that lands before 2000 falls back to the device clock, without offsets.
    time->SetDebugTimeDeltaHours(-24.0f * 365.0f * 30.0f);
    // The offset is 262,800 hours, or 10,950 days, which leads to 1994-01-08 23:00. The answer is
    // therefore plain `device`, 2024-03-01 23:30.
    EXPECT_EQ(Text(time->GetCurrentDateWithTime()), Text(device));
}

} // namespace
