/*
 * Exercises the cloud-save record without a fixture: each test builds a VxCloudSave, changes it
 * and reads it back. The id history carries most of the rules: it holds at most 1000 ids, loses
 * the oldest first, and its last entry is the current id. The date goes in and out as text, and a
 * refused text is reported to the log, which the date test collects in its own LogCapture.
 */
#include "services/VxCloudSave.h"

#include "engine/core/Log.h"
#include "engine/math/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::VxCloudSave;

bool IsGuid(const std::string& text) {
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_match(text, form);
}

// The ids run from the oldest, id-0, upwards, so the front of a trimmed history tells how many
// entries were dropped.
std::vector<std::string> NumberedIds(std::size_t count) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) ids.push_back("id-" + std::to_string(i));
    return ids;
}

TEST(VxCloudSaveTest, HistoryKeepsTheNewestThousandIds) {
    struct Case {
        std::size_t before;
        std::size_t after;
        std::string first;
    };
    // With 1005 ids the new one makes 1006, so the 6 oldest (id-0 to id-5) go and id-6 comes
    // first.
    const std::vector<Case> cases = {
        {0, 1, "new"},
        {999, 1000, "id-0"},
        {1000, 1000, "id-1"},
        // A longer history read from elsewhere is cut down to the cap in one step.
        {1005, 1000, "id-6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        VxCloudSave record("P", "<x/>", 1.0f, 0.5f, NumberedIds(c.before));
        record.AddGUIDToHistory("new");
        EXPECT_EQ(record.GUIDHistory.size(), c.after);
        EXPECT_EQ(record.GUIDHistory.front(), c.first);
        EXPECT_EQ(record.GetCurrentGUID(), "new");
        EXPECT_TRUE(record.HistoryContainsGUID("new"));
    }
}

TEST(VxCloudSaveTest, ConstructorCopiesTheHistoryAndFillsTheDefaults) {
    std::vector<std::string> history = {"a", "b"};
    VxCloudSave record("NAME", "<save/>", 12.5f, 0.25f, history);
    // Growing the source vector after construction must not reach the record.
    history.push_back("c");
    EXPECT_EQ(record.GUIDHistory, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record.GetCurrentGUID(), "b");
    EXPECT_FALSE(record.HistoryContainsGUID("c"));

    const VxCloudSave empty;
    EXPECT_TRUE(empty.GUIDHistory.empty());
    EXPECT_EQ(empty.PlayerName, "PLAYER");
    EXPECT_EQ(empty.GameDataXML, "");
    EXPECT_FALSE(empty.DeviceName.empty());
}

TEST(VxCloudSaveTest, CurrentGuidOfAnEmptyHistoryIsANewIdThatStays) {
    VxCloudSave record;
    const std::string first = record.GetCurrentGUID();
    EXPECT_TRUE(IsGuid(first)) << first;
    // The getter has a side effect: on an empty history it stores the id it makes, so the second
    // read finds that one.
    EXPECT_EQ(record.GUIDHistory, std::vector<std::string>{first});
    EXPECT_EQ(record.GetCurrentGUID(), first);
    EXPECT_EQ(record.GUIDHistory.size(), 1u);
}

TEST(VxCloudSaveTest, DateTextReadsBackExactlyAndRefusesOtherForms) {
    engine::LogCapture log;
    VxCloudSave record;
    record.SetSomeDateString("2024-02-29 23:05:09");
    EXPECT_EQ(record.SomeDateString(), "2024-02-29 23:05:09");
    EXPECT_TRUE(log.Messages().empty());

    // In order: no leap day in 2023, a one-digit month, a T separator, hour 24, missing seconds,
    // empty text.
    for (const char* bad : {"2023-02-29 10:00:00", "2024-1-05 10:00:00", "2024-01-05T10:00:00",
                            "2024-01-05 24:00:00", "2024-01-05 10:00", ""}) {
        SCOPED_TRACE(bad);
        log.Clear();
        record.SetSomeDateString(bad);
        // A refused text leaves the earlier date in place.
        EXPECT_EQ(record.SomeDateString(), "2024-02-29 23:05:09");
        EXPECT_TRUE(log.Has(LogLevel::Error, std::string("VxCloudSave can't parse DateTime value:String '") + bad +
                                                 "' was not recognized as a valid DateTime."));
    }
}

TEST(VxCloudSaveTest, ToStringListsTheValues) {
    VxCloudSave record("ACE", "<g/>", 90.5f, 0.75f, {});
    record.DeviceName = "Pixel";
    record.SetSomeDateString("2021-07-01 08:09:10");
    EXPECT_EQ(record.ToString(),
              "SomeDateString={2021-07-01 08:09:10}DeviceName={Pixel}PlayerName={ACE}GameDataXML={\n<g/>...\n}"
              "TotalSecondsPlayed={90.5}GameProgress={0.75}");
}

} // namespace
