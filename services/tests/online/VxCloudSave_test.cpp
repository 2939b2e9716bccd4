/*
 * Checks the cloud save record: its capped history of ids, its date text and its XML form. The
 * history runs from oldest to newest, and its last entry is the record's current id, which the
 * cloud service later compares with the local save. Records are written with ToXML and read with
 * FromXML, and a round trip has to give back equal fields and the same text. Text that cannot be
 * read gives null and an error that states only its size.
 */
#include "services/online/VxCloudSave.h"

#include "engine/core/Log.h"
#include "engine/math/Guid.h"
#include "services/tests/ServiceTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::VxCloudSave;

using VxPlugin::testing::IsGuid;

// Numbers the ids from oldest to newest, so the first one left in a history tells how many were
// dropped.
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
    // One id is added in each case. 999 becomes 1000 and nothing is lost; 1000 becomes 1001, so
    // id-0 goes; 1005 becomes 1006, so the six ids id-0 to id-5 go and id-6 is first.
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
    // Changing the caller's vector afterwards must not reach the record, which holds its own copy.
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
    // Asking for the id changes the record: the new id is stored as the first history entry, and
    // that is why the second call returns the same one.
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

    // In turn: a day that 2023 lacks, a one-digit month, a T as separator, hour 24, no seconds,
    // and no text at all.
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
    // The history is not part of this text, and the game data stands on its own line, followed by
    // dots.
    EXPECT_EQ(record.ToString(),
              "SomeDateString={2021-07-01 08:09:10}DeviceName={Pixel}PlayerName={ACE}GameDataXML={\n<g/>...\n}"
              "TotalSecondsPlayed={90.5}GameProgress={0.75}");
}

// A record with every field set to a value other than its default.
VxCloudSave SmallRecord() {
    // The game data is itself XML with a declaration, a line break and an ampersand, so the writer
    // has to escape it rather than nest it as elements.
    VxCloudSave record("ACE", "<?xml version=\"1.0\"?>\n<Save><Team>R&D</Team></Save>", 90.5f, 0.75f,
                       {"aaaaaaaa-0000-4000-8000-000000000001", "bbbbbbbb-0000-4000-8000-000000000002"});
    record.DeviceName = "Pixel 7";
    record.SetSomeDateString("2021-07-01 08:09:10");
    return record;
}

TEST(VxCloudSaveTest, XmlFormHasTheHistoryThenTheFieldsThenTheDate) {
    // Inside the game data &, < and > are escaped, while double quotes and the line break stay as
    // they are. No line break follows the closing tag.
    EXPECT_EQ(SmallRecord().ToXML(),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<VxCloudSave xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
              "  <GUIDHistory>\n"
              "    <guid>aaaaaaaa-0000-4000-8000-000000000001</guid>\n"
              "    <guid>bbbbbbbb-0000-4000-8000-000000000002</guid>\n"
              "  </GUIDHistory>\n"
              "  <GameDataXML>&lt;?xml version=\"1.0\"?&gt;\n"
              "&lt;Save&gt;&lt;Team&gt;R&amp;D&lt;/Team&gt;&lt;/Save&gt;</GameDataXML>\n"
              "  <TotalSecondsPlayed>90.5</TotalSecondsPlayed>\n"
              "  <DeviceName>Pixel 7</DeviceName>\n"
              "  <PlayerName>ACE</PlayerName>\n"
              "  <GameProgress>0.75</GameProgress>\n"
              "  <SomeDate>2021-07-01 08:09:10</SomeDate>\n"
              "</VxCloudSave>");
}

TEST(VxCloudSaveTest, XmlReadsBackEveryField) {
    std::vector<VxCloudSave> records;
    records.push_back(SmallRecord());
    // Texts with blanks at the ends, markup, quotes and line breaks; floats without a short
    // decimal form; the full history.
    VxCloudSave awkward(" \"O'Neil\" <2> ", "\n  <a b=\"1\">x &amp; y</a>\n", 0.1f, 1.0f / 3.0f, {});
    // Exactly 1000 ids reach the cap without dropping one.
    for (int i = 0; i < 1000; ++i) awkward.AddGUIDToHistory(engine::NewGuid());
    awkward.DeviceName = "Galaxy S9 & Co.";
    awkward.SetSomeDateString("1999-12-31 23:59:59");
    records.push_back(awkward);
    // Nothing set but the date: empty history and empty texts.
    VxCloudSave empty;
    empty.PlayerName = "";
    empty.DeviceName = "";
    empty.SetSomeDateString("2030-01-02 03:04:05");
    records.push_back(empty);

    for (const VxCloudSave& original : records) {
        SCOPED_TRACE(original.ToString());
        const std::string xml = original.ToXML();
        ASSERT_FALSE(xml.empty());
        const std::unique_ptr<VxCloudSave> copy = VxCloudSave::FromXML(xml);
        ASSERT_NE(copy, nullptr);
        // The histories are compared directly because GetCurrentGUID would add an id to the empty
        // one.
        EXPECT_EQ(copy->GUIDHistory, original.GUIDHistory);
        EXPECT_EQ(copy->SomeDateString(), original.SomeDateString());
        EXPECT_EQ(copy->GameDataXML, original.GameDataXML);
        // Floats are compared for equality, so the XML needs enough digits to give back the same
        // bits for 0.1f and 1/3.
        EXPECT_EQ(copy->TotalSecondsPlayed, original.TotalSecondsPlayed);
        EXPECT_EQ(copy->DeviceName, original.DeviceName);
        EXPECT_EQ(copy->PlayerName, original.PlayerName);
        EXPECT_EQ(copy->GameProgress, original.GameProgress);
        EXPECT_EQ(copy->ToXML(), xml);
    }
}

TEST(VxCloudSaveTest, TextThatIsNotARecordReadsAsNullWithoutLoggingTheText) {
    const std::string whole = SmallRecord().ToXML();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"plain text", "PLAYER ACE secret"},
        {"cut short", whole.substr(0, whole.find("<PlayerName>ACE") + 15)},
        {"another root", "<PlayerProfile><PlayerName>ACE</PlayerName></PlayerProfile>"},
        {"value of the wrong type", "<VxCloudSave><PlayerName>ACE</PlayerName>"
                                    "<TotalSecondsPlayed>ninety</TotalSecondsPlayed></VxCloudSave>"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each case makes its first message the one from this FromXML call.
        engine::LogCapture log;
        EXPECT_EQ(VxCloudSave::FromXML(text), nullptr);
        ASSERT_FALSE(log.Messages().empty());
        const std::string& first = log.Messages().front().text;
        EXPECT_EQ(log.Messages().front().level, LogLevel::Error);
        EXPECT_EQ(first.rfind("Cannot deserialize save:", 0), 0u) << first;
        // The size stands in for the content: the 17 characters of the plain text case give
        // "XML:(17 bytes)" at the end.
        EXPECT_TRUE(first.ends_with("\nXML:(" + std::to_string(text.size()) + " bytes)")) << first;
        // Later messages are searched too, since a parser error could also quote the text.
        for (const auto& message : log.Messages()) {
            EXPECT_EQ(message.text.find("ACE"), std::string::npos) << message.text;
            EXPECT_EQ(message.text.find("secret"), std::string::npos) << message.text;
        }
    }
}

} // namespace
