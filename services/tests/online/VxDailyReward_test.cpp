/*
 * Drives the daily reward through a clock that the tests control: VxTimeAndroid is given a lambda
 * that reads the fixture's `now` and `clockFails`, so assigning those fields moves time or breaks
 * the clock for the service. Table tests run dates through ConsumeReward and compare the returned
 * result, the day number and what is left in PlayerPrefs. The preferences outlive a single step
 * and are shared by reward instances, so the table loops call Reset before each scenario or case.
 * Other tests write the stored keys directly to reach states that a normal run of days would not
 * produce.
 */
#include "services/online/VxDailyReward.h"
#include "services/device/VxTimeAndroid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "services/tests/ServiceTest.h"
#include "engine/data/PlayerPrefs.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using engine::LogLevel;
using engine::PlayerPrefs;
using VxPlugin::VxDailyReward;
using VxPlugin::VxTime;
using VxPlugin::VxTimeAndroid;
using DateTime = VxTime::DateTime;
using Result = VxDailyReward::eConsumeResult;

// Defaults to noon, so a test that passes no hour stays clear of midnight, and one that probes the
// day boundary has to say so: `DayAt(2024, 3, 11, 0, 1)` is one minute into 11 March. A day past
// the end of the month runs on into the next one, so 30 February 2024 would become 1 March.
DateTime DayAt(int y, unsigned mo, unsigned d, int h = 12, int mi = 0) {
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi};
}

// Rounds down to the day, so 23:59 keeps its own date, and so do times before 1970, where
// truncating toward zero would land a day late. A four-digit year needs 10 characters plus the
// terminator, which fits the buffer.
std::string DateText(DateTime t) {
    const year_month_day date{floor<days>(t)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// Gives results as text so that a failed comparison prints the enumerator's name instead of a
// number. There is no default label, which lets a compiler that checks enum switches point out a
// missing case.
const char* Name(Result r) {
    switch (r) {
    case Result::NotConsumed: return "NotConsumed";
    case Result::Consumed: return "Consumed";
    case Result::BackFromTheFuture: return "BackFromTheFuture";
    }
    return "?";
}

// A time service that works but says it is not implemented on this platform.
class UnimplementedTime : public VxTime {
    ENGINE_CLASS(UnimplementedTime, VxTime)
public:
    bool IsImplemented() const override { return false; }
};

// The registry's layout: the time service and the daily reward on sibling child objects.
class VxDailyRewardTest : public VxPlugin::testing::ServiceTest {
protected:
    // The clock lambda captures the fixture and reads its fields on each call, so a test can
    // change `now` at any point, but the lambda must not be called once the fixture is gone. The
    // registry has to exist before the first AddService, which parents its child to it.
    void SetUp() override {
        ServiceTest::SetUp();
        VxTimeAndroid::ResetForTesting();
        VxTimeAndroid::SetTrustedClock([this] {
            if (clockFails) throw std::runtime_error("clock offline");
            return now;
        });
        registry = engine::GameObject::Create("VxPlugins");
        AddService<VxTimeAndroid>();
        reward = AddService<VxDailyReward>();
    }
    void TearDown() override {
        VxTimeAndroid::ResetForTesting();
        ServiceTest::TearDown();
    }

    // Parents the child before adding the component, so the service is already under the registry
    // when it is attached. It reads `registry` at the time of the call, so a test can assign a new
    // root and build a second set of services beside the first.
    template <class T>
    T* AddService() {
        engine::GameObject* child = engine::GameObject::Create(T::StaticClass().Name());
        child->GetTransform()->SetParent(registry->GetTransform());
        return child->AddComponent<T>();
    }

    Result Consume(int& days) { return reward->ConsumeReward(days); }

    // The time the clock reports.
    DateTime now = DayAt(2024, 3, 10);
    // When set, the clock throws instead of returning `now`.
    bool clockFails = false;
    engine::GameObject* registry = nullptr;
    VxDailyReward* reward = nullptr;
};

// One consume attempt and the state expected around it. `days` is 0 both for a refused attempt and
// for the first day of a streak, so `result` is needed to tell the two apart.
struct Step {
    DateTime now;
    bool availableBefore;
    Result result;
    int days;
    const char* lastConsume; // stored after the step ("0001-01-01" when none)
    int storedCount;         // -1 when none
};

// Steps run in order on the same stored state, so each one depends on those before it. The list
// must not be empty, because the first step's date is read as the expected initial date for the
// whole scenario.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// How DateText prints the last consume date while none is stored.
constexpr const char* kNone = "0001-01-01";

// The rules depend on calendar days since the last consume, not on elapsed hours. One day later
// adds 1 to the count, two or more set it to 0, the same day is refused, and an earlier day gives
// BackFromTheFuture. From 31 December 23:59 to 1 January 00:01 only two minutes pass, yet the
// count goes from 0 to 1. A step back in time leaves the stored date and count alone: after 3 May
// stored 1, a try on 2 May is refused and 4 May still yields 2.
TEST_F(VxDailyRewardTest, ConsumeFollowsTheCalendarRules) {
    const std::vector<Scenario> scenarios = {
        {"first run starts the calendar and grants nothing that day",
         {{DayAt(2024, 3, 10, 9), false, Result::NotConsumed, 0, kNone, -1},
          {DayAt(2024, 3, 10, 23), false, Result::NotConsumed, 0, kNone, -1},
          {DayAt(2024, 3, 11, 0, 1), true, Result::Consumed, 0, "2024-03-11", 0},
          {DayAt(2024, 3, 11, 22), false, Result::NotConsumed, 0, "2024-03-11", 0}}},
        {"consecutive days count up across month, leap-day and year ends",
         {{DayAt(2024, 2, 27), false, Result::NotConsumed, 0, kNone, -1},
          {DayAt(2024, 2, 28), true, Result::Consumed, 0, "2024-02-28", 0},
          {DayAt(2024, 2, 29), true, Result::Consumed, 1, "2024-02-29", 1},
          {DayAt(2024, 3, 1), true, Result::Consumed, 2, "2024-03-01", 2},
          {DayAt(2024, 3, 2), true, Result::Consumed, 3, "2024-03-02", 3}}},
        {"23:59 and 00:01 are one day apart",
         {{DayAt(2023, 12, 30), false, Result::NotConsumed, 0, kNone, -1},
          {DayAt(2023, 12, 31, 23, 59), true, Result::Consumed, 0, "2023-12-31", 0},
          {DayAt(2024, 1, 1, 0, 1), true, Result::Consumed, 1, "2024-01-01", 1}}},
        {"a gap of two days or more resets the streak to 0",
         {{DayAt(2024, 5, 1), false, Result::NotConsumed, 0, kNone, -1},
          {DayAt(2024, 5, 2), true, Result::Consumed, 0, "2024-05-02", 0},
          {DayAt(2024, 5, 3), true, Result::Consumed, 1, "2024-05-03", 1},
          {DayAt(2024, 5, 5), true, Result::Consumed, 0, "2024-05-05", 0},
          {DayAt(2024, 5, 6), true, Result::Consumed, 1, "2024-05-06", 1}}},
        {"going back in time changes nothing until a day after the last consume",
         {{DayAt(2024, 5, 1), false, Result::NotConsumed, 0, kNone, -1},
          {DayAt(2024, 5, 2), true, Result::Consumed, 0, "2024-05-02", 0},
          {DayAt(2024, 5, 3), true, Result::Consumed, 1, "2024-05-03", 1},
          {DayAt(2024, 5, 2, 8), false, Result::BackFromTheFuture, 0, "2024-05-03", 1},
          {DayAt(2024, 5, 3, 20), false, Result::NotConsumed, 0, "2024-05-03", 1},
          {DayAt(2024, 5, 4), true, Result::Consumed, 2, "2024-05-04", 2}}},
        {"a date not after the initial date grants nothing",
         {{DayAt(2024, 5, 10), false, Result::NotConsumed, 0, kNone, -1},
          {DayAt(2024, 5, 9), false, Result::NotConsumed, 0, kNone, -1},
          {DayAt(2024, 5, 11), true, Result::Consumed, 0, "2024-05-11", 0}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // Without this, the second scenario's 27 February would be judged against the 11 March
        // consume left by the first.
        reward->Reset();
        const DateTime firstDay = scenario.steps.front().now;
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + " on " + DateText(step.now));
            now = step.now;
            EXPECT_EQ(reward->IsRewardAvailable(), step.availableBefore);
            // A value no step expects, so the check on `days` also proves that a refused attempt
            // writes 0 to it.
            int days = -99;
            EXPECT_STREQ(Name(Consume(days)), Name(step.result));
            EXPECT_EQ(days, step.days);
            EXPECT_EQ(DateText(reward->GetLastConsumeDate()), step.lastConsume);
            // The -1 default separates a missing key from the 0 that the first consume stores.
            EXPECT_EQ(PlayerPrefs::GetInt("CONSECUTIVE_CONSUME_COUNT", -1), step.storedCount);
            EXPECT_EQ(DateText(reward->GetInitialDate()), DateText(firstDay)) << "the first attempt fixes the initial date";
            EXPECT_FALSE(reward->IsRewardAvailable()) << "at most one reward per day";
        }
    }
}

TEST_F(VxDailyRewardTest, DatesAreStoredAsDateOnlyIntsUnderTheirKeys) {
    int days = 0;
    now = DayAt(2024, 12, 31, 18);
    Consume(days);
    now = DayAt(2025, 1, 1, 7);
    Consume(days);
    EXPECT_EQ(PlayerPrefs::GetInt("INITIAL_DATEYEAR"), 2024);
    EXPECT_EQ(PlayerPrefs::GetInt("INITIAL_DATEMONTH"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("INITIAL_DATEDAY"), 31);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_CONSUME_DATEYEAR"), 2025);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_CONSUME_DATEMONTH"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_CONSUME_DATEDAY"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("LAST_CONSUME_DATEHOUR"));
    // It is 07:00, but the span is zero because only the dates are compared.
    EXPECT_EQ(reward->GetTimeSpanSinceLastConsume(), seconds::zero());
    now = DayAt(2025, 1, 3, 23);
    // Midnight on 1 January to 23:00 on 3 January is 71 hours; without the time of day it is two
    // days, or 48.
    EXPECT_EQ(reward->GetTimeSpanSinceLastConsume(), hours{48}) << "whole days, the time of day dropped";

    // A partly deleted date is no date: the next attempt starts the calendar again.
    PlayerPrefs::DeleteKey("INITIAL_DATEMONTH");
    EXPECT_FALSE(reward->HasInitialDate());
    // The last consume of 1 January is still stored and two days old, yet nothing is granted: a
    // missing initial date takes precedence.
    EXPECT_EQ(Consume(days), Result::NotConsumed);
    EXPECT_EQ(DateText(reward->GetInitialDate()), "2025-01-03");
}

// The preview is the stored count plus 1 when the last consume was yesterday, so 4 gives 5, and 0
// in the other cases. A missing count is taken as 0, which makes the preview 1. The cases store no
// initial date, so the preview does not depend on one.
TEST_F(VxDailyRewardTest, ConsecutiveDaysPreviewTheNextConsume) {
    struct Case {
        const char* name;
        const char* lastConsume; // nullptr: none stored
        int storedCount;         // -1: none stored
        DateTime today;
        int expected;
    };
    const std::vector<Case> cases = {
        {"day after a consume that stored 4", "2024-06-01", 4, DayAt(2024, 6, 2), 5},
        {"same day", "2024-06-01", 4, DayAt(2024, 6, 1, 23), 0},
        {"two days later", "2024-06-01", 4, DayAt(2024, 6, 3), 0},
        {"no previous consume", nullptr, -1, DayAt(2024, 6, 2), 0},
        {"count key deleted, consumed yesterday", "2024-06-01", -1, DayAt(2024, 6, 2), 1},
        {"no cap at 500 days", "2024-06-01", 500, DayAt(2024, 6, 2), 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reward->Reset();
        if (c.lastConsume) {
            int y = 0;
            unsigned mo = 0, d = 0;
            ASSERT_EQ(std::sscanf(c.lastConsume, "%d-%u-%u", &y, &mo, &d), 3);
            VxTime::SaveDateTime("LAST_CONSUME_DATE", DayAt(y, mo, d, 0), false);
        }
        // A count of -1 leaves the key absent instead of storing a number.
        if (c.storedCount >= 0) PlayerPrefs::SetInt("CONSECUTIVE_CONSUME_COUNT", c.storedCount);
        now = c.today;
        EXPECT_EQ(reward->GetConsecutiveConsumeDays(), c.expected);
    }

    // Count key deleted, last consume yesterday: the consume grants day 1.
    reward->Reset();
    // Unlike the preview, a consume needs an initial date before today; without one this attempt
    // would only start the calendar and return NotConsumed.
    VxTime::SaveDateTime("INITIAL_DATE", DayAt(2024, 5, 1), false);
    VxTime::SaveDateTime("LAST_CONSUME_DATE", DayAt(2024, 6, 1), false);
    now = DayAt(2024, 6, 2);
    int days = 0;
    EXPECT_EQ(Consume(days), Result::Consumed);
    EXPECT_EQ(days, 1);
}

TEST_F(VxDailyRewardTest, NoWorkingClockOrNoImplementationGrantsAndStoresNothing) {
    int days = 0;
    now = DayAt(2024, 3, 10);
    Consume(days); // starts the calendar
    now = DayAt(2024, 3, 11);
    // Shows that a reward is due on this day, so the refusals that follow come from the clock and
    // not from the calendar.
    ASSERT_TRUE(reward->IsRewardAvailable());

    clockFails = true;
    // The exception from the clock does not reach the caller; it ends up as an error in the log.
    EXPECT_FALSE(reward->IsValidCurrentDate());
    EXPECT_FALSE(reward->IsRewardAvailable());
    EXPECT_EQ(Consume(days), Result::NotConsumed);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "clock offline"));
    clockFails = false;

    now = DayAt(1999, 3, 11); // the device clock is set back too
    VxTime::SetDeviceClockForTesting([] { return DayAt(1999, 3, 11); });
    // The refused consume alone would prove little, since 1999 also lies before the stored initial
    // date. This check shows that the date itself is rejected.
    EXPECT_FALSE(reward->IsValidCurrentDate());
    EXPECT_EQ(Consume(days), Result::NotConsumed);
    EXPECT_FALSE(reward->HasPreviousConsumeDate());

    // Another registry whose time service is not implemented on this platform.
    registry = engine::GameObject::Create("VxPlugins");
    AddService<UnimplementedTime>();
    VxDailyReward* other = AddService<VxDailyReward>();
    // Puts the device clock on the day after the stored initial date, so the year 1999 cannot be
    // the reason for the refusals below.
    VxTime::SetDeviceClockForTesting([] { return DayAt(2024, 3, 11); });
    EXPECT_FALSE(other->IsImplemented());
    EXPECT_FALSE(other->IsRewardAvailable());
    EXPECT_EQ(other->ConsumeReward(days), Result::NotConsumed);
    // Both rewards use the same preference keys, so asking the first one shows that the second
    // stored nothing.
    EXPECT_FALSE(reward->HasPreviousConsumeDate());
    EXPECT_EQ(days, 0);

    // A daily reward without any time service answers as not implemented, with one warning.
    auto* alone = engine::GameObject::Create("alone")->AddComponent<VxDailyReward>();
    // Drops earlier messages, so the single warning counted below covers both calls together.
    log.Clear();
    EXPECT_FALSE(alone->IsImplemented());
    EXPECT_EQ(alone->ConsumeReward(days), Result::NotConsumed);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(VxDailyRewardTest, FollowsItsTimeServiceAndResetClearsEverything) {
    EXPECT_TRUE(reward->IsImplemented());
    ASSERT_EQ(reward->GetDependencies().size(), 1u);
    // The dependency names the base class VxTime, although the fixture registers VxTimeAndroid.
    EXPECT_EQ(reward->GetDependencies()[0], &VxTime::StaticClass());

    int days = 0;
    now = DayAt(2024, 3, 10);
    Consume(days);
    now = DayAt(2024, 3, 11);
    Consume(days);
    now = DayAt(2024, 3, 12);
    Consume(days);
    // 10 March starts the calendar, 11 March grants day 0 and 12 March day 1, so both dates and
    // the count are stored before the clearing starts.
    ASSERT_EQ(days, 1);

    // Removes the count only; the last consume date stays.
    reward->ClearConsecutiveConsumeCount();
    EXPECT_FALSE(PlayerPrefs::HasKey("CONSECUTIVE_CONSUME_COUNT"));
    EXPECT_TRUE(reward->HasPreviousConsumeDate());
    reward->Reset();
    EXPECT_FALSE(reward->HasInitialDate());
    EXPECT_FALSE(reward->HasPreviousConsumeDate());
    // Checks each part by itself, because a date with one part missing already reads as absent and
    // would hide leftover keys.
    for (const char* key : {"INITIAL_DATEYEAR", "INITIAL_DATEMONTH", "INITIAL_DATEDAY", "LAST_CONSUME_DATEYEAR",
                            "LAST_CONSUME_DATEMONTH", "LAST_CONSUME_DATEDAY"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

} // namespace
