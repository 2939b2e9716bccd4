/*
 * Pins the behaviour of the score code from three sides: the preference keys and values it stores,
 * the local record tables it reads back, and the "#"-separated line it builds for the server.
 * Tests fill the static SESSION fields with a finished race, call the static SCORE functions, then
 * compare the getters with the raw preference keys, so a renamed key fails as clearly as a wrong
 * value. SESSION and the stored preferences carry over from one call to the next within a test, so
 * the order of saves matters. The captured log is checked too: ordinary use must not warn, while
 * bad arguments and edited stores must.
 */
#include "vehicle/score/SCORE.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/PlayerProfile.h"
#include "foundation/store/VxSystemInfo.h"
#include "foundation/testing/GameTest.h"
#include "services/device/VxTime.h"
#include "vehicle/score/RecordListSorter.h"
#include "vehicle/score/SESSION.h"

#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/input/HeadlessInput.h"
#include "engine/text/StringFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

// The player "DRIFTER" with the first car of the garage (Kodora Turbo), the committed language
// files and a device clock that reads 7 March 2025, 23:59:30.
class ScoreTest : public drift::testing::GameTest {
protected:
    // The base fixture goes first, then the language state is dropped and a fresh profile is
    // installed. The name is set in lower case while the stored keys and rows are expected with
    // "DRIFTER", so the upper-casing is covered as well.
    void SetUp() override {
        GameTest::SetUp();
        Language::ResetForTesting();
        GameManager::Instance().m_PlayerProfile = std::make_unique<PlayerProfile>();
        GameManager::Instance().m_PlayerProfile->SetName("drifter");
        using namespace std::chrono;
        // A fixed local time keeps the expected dates constant. It lies 30 seconds before
        // midnight, so a time shifted forward by half a minute or more would give 8 March and fail
        // the date checks.
        VxPlugin::VxTime::SetDeviceClockForTesting(
            [] { return local_days{2025y / March / 7} + hours{23} + minutes{59} + seconds{30}; });
    }
    // Runs after a failed ASSERT too, so the clock and the resource root that a test replaced do
    // not leak into the next one. The base fixture is torn down last, the reverse of SetUp.
    void TearDown() override {
        VxPlugin::VxTime::ResetForTesting();
        engine::Resources::SetRoot("");
        Language::ResetForTesting();
        GameTest::TearDown();
    }

    // A finished race as the results screen sees it.
    static void FinishedRace(std::int64_t total, float playTime, std::int64_t bestCombo, int longestDrift) {
        // The values stay in the static fields until they are overwritten, and a save or a score
        // line reads them from there. In a combo row, bestCombo becomes the score and longestDrift
        // the time.
        SESSION::RECORD.TOTAL_SCORE = total;
        SESSION::STAT.PLAY_TIME = playTime;
        SESSION::STAT.BEST_COMBO = bestCombo;
        SESSION::STAT.LONGEST_DRIFT = longestDrift;
    }
};

TEST_F(ScoreTest, RecordsLiveUnderTheirScoreKeysAndReadZeroUntilWritten) {
    // One record kind per case. Medals, flags and times are widened to 64 bits by the readers, so
    // a single loop can compare them all.
    struct Case {
        const char* label;
        std::string key;
        std::function<std::int64_t()> read;
        std::function<void()> write;
        std::int64_t written;
    };
    // Medals are stored as numbers, bronze as 1 and silver as 2. The totals and the best score
    // exceed 2,147,483,647, so a record squeezed into 32 bits would not read back equal.
    const std::vector<Case> cases = {
        {"career total", "SCORE_careertotal", [] { return SCORE::CareerTotal(); },
         [] { SCORE::SetCareerTotal(9'000'000'001); }, 9'000'000'001},
        {"events won", "SCORE_eventwon", [] { return SCORE::EventWon(); }, [] { SCORE::SetEventWon(17); }, 17},
        {"medal", "SCORE_japan3medal", [] { return static_cast<std::int64_t>(SCORE::GetMedalByTrack(eTrack::japan3)); },
         [] { SCORE::SetMedalByTrack(eTrack::japan3, eMedal::silver); }, 2},
        {"car park medal", "SCORE_parkingmedal",
         [] { return static_cast<std::int64_t>(SCORE::GetMedalByTrack(eTrack::parking)); },
         [] { SCORE::SetMedalByTrack(eTrack::parking, eMedal::bronze); }, 1},
        {"upgrade reward flag", "SCORE_canyon2upgrade_unlockgold",
         [] { return static_cast<std::int64_t>(SCORE::GetUpgradeUnlockByTrack(eTrack::canyon2, eMedal::gold)); },
         [] { SCORE::SetUpgradeUnlockByTrack(eTrack::canyon2, eMedal::gold); }, 1},
        {"best score", "SCORE_sanfrancisco3highscore", [] { return SCORE::GetBestScoreByTrack(eTrack::sanfrancisco3); },
         [] { SCORE::SetBestScoreByTrack(eTrack::sanfrancisco3, 99'999'999'999); }, 99'999'999'999},
        {"player's career total", "SCORE_DRIFTERcareertotal", [] { return SCORE::PlayerIndCareerTotal(); },
         [] { SCORE::SetPlayerIndCareerTotal(5'000'000'000); }, 5'000'000'000},
        {"player's career time", "SCORE_DRIFTERcareertime",
         [] { return static_cast<std::int64_t>(SCORE::PlayerIndCareerTime()); },
         [] { SCORE::SetPlayerIndCareerTime(3'600); }, 3'600},
    };
    // Reading comes before writing, because the first check needs a key that does not exist yet.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.read(), 0);
        c.write();
        EXPECT_EQ(c.read(), c.written);
        // The raw read bypasses SCORE. Its default of -1 differs from every written value, so a
        // value stored under another key shows up here even if getter and setter agree with each
        // other.
        EXPECT_EQ(PlayerPrefsExt::GetLong(c.key, -1), c.written);
    }
    // A flag belongs to one track and medal only.
    EXPECT_EQ(SCORE::GetUpgradeUnlockByTrack(eTrack::canyon2, eMedal::silver), 0);
    EXPECT_EQ(SCORE::GetUpgradeUnlockByTrack(eTrack::canyon1, eMedal::gold), 0);
    // Reading a record that was never written is a normal case and must stay silent.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(ScoreTest, AStoredMedalOnlyEverImproves) {
    // Each pair is the medal written and the medal expected afterwards. The steps build on each
    // other: silver and none come after gold, so both must leave gold in place.
    const std::vector<std::pair<eMedal, eMedal>> steps = {
        {eMedal::bronze, eMedal::bronze}, {eMedal::gold, eMedal::gold}, {eMedal::silver, eMedal::gold},
        {eMedal::none, eMedal::gold}};
    for (const auto& [medal, best] : steps) {
        SCORE::SetMedalByTrack(eTrack::alps2, medal);
        EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::alps2), best) << MedalName(medal);
    }
    // The neighbouring track of the same scenery keeps its own record.
    EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::alps1), eMedal::none);
}

TEST_F(ScoreTest, AStoredBestScoreOnlyEverRises) {
    // Pairs of score written and best score expected, applied in order. 74,999 is one point short
    // of the stored 75,000 and is ignored; 5,000,000,000 needs more than 32 bits; -1 must not
    // replace it.
    const std::vector<std::pair<std::int64_t, std::int64_t>> steps = {
        {0, 0}, {75'000, 75'000}, {74'999, 75'000}, {5'000'000'000, 5'000'000'000}, {-1, 5'000'000'000}};
    for (const auto& [score, best] : steps) {
        SCORE::SetBestScoreByTrack(eTrack::japan1, score);
        EXPECT_EQ(SCORE::GetBestScoreByTrack(eTrack::japan1), best) << score;
    }
    EXPECT_EQ(SCORE::GetBestScoreByTrack(eTrack::canyon1), 0);
}

TEST_F(ScoreTest, AScoreIsValidUpTo6000PointsPerSecondOfARaceLengthAtMost) {
    struct Case {
        const char* label;
        std::int64_t total;
        float playTime;
        bool valid;
    };
    // The limit applies to the rounded ratio. 600,050 / 100 = 6,000.5 rounds to the even 6,000 and
    // passes, where rounding halves up would give 6,001 and fail; 600,150 / 100 = 6,001.5 rounds
    // to 6,002 and fails. With no play time the division gives infinity or NaN, and both must be
    // rejected, while zero points in a real race are valid.
    const std::vector<Case> cases = {
        {"6,000 per second", 600'000, 100.0f, true},
        {"6,001 per second", 600'100, 100.0f, false},
        // The ratio rounds with halves to even.
        {"6,000.5 per second", 600'050, 100.0f, true},
        {"6,001.5 per second", 600'150, 100.0f, false},
        {"the whole race length", 1'800'000, 300.0f, true},
        {"beyond the race length", 0, 300.5f, false},
        {"a positive total over no play time", 1, 0.0f, false},
        {"nothing over no play time", 0, 0.0f, false},
        {"nothing in a race", 0, 100.0f, true},
    };
    // The race length is a writable static, so it is fixed before the loop: 300.0 seconds is still
    // valid and 300.5 is not, even with a score of 0.
    CONST::RACE_TIME = 300.0f;
    for (const Case& c : cases) {
        SESSION::RECORD.TOTAL_SCORE = c.total;
        SESSION::STAT.PLAY_TIME = c.playTime;
        EXPECT_EQ(SCORE::IsValidScore(), c.valid) << c.label;
    }
}

TEST_F(ScoreTest, TablesAfterCareerAndOnlineRaces) {
    // A career race on career position 3, a better one, then an online race there.
    FinishedRace(80'000, 120.5f, 20'000, 7);
    // One call serves three tables: it appends a track row and a combo row and rewrites the single
    // career row. The index in the log line is the position of the new row, 0 for an empty table.
    SCORE::SaveLocalScore("DRIFTER", 3, true);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Index: 0 name: DRIFTER level: 3 score: 80000"));
    FinishedRace(99'999'999'999, 121.5f, 9'999'999, 12);
    SCORE::SaveLocalScore("DRIFTER", 3, true);
    FinishedRace(60'000, 90.0f, 30'000, 9);
    // The false marks the online race. It adds no track or combo row, so both tables stay at 2
    // rows and its combo of 30,000 appears nowhere, but it still counts towards the career row and
    // the profile's career.
    SCORE::SaveLocalScore("RIVAL", 3, false);

    // The stored rows, field by field; the play time rounds with halves to even.
    struct Entry {
        const char* key;
        std::string text;
    };
    // The table name alone holds the row count; a row's fields follow as table, "_", row index and
    // field name. Rows are stored in the order the races were driven, so row 0 is the lower score.
    // 120.5 s becomes 120 and 121.5 s becomes 122, both the even neighbour. The date is year,
    // month, day.
    const std::vector<Entry> entries = {
        {"LOCAL_SCORE_TRACK_3", "2"},
        {"LOCAL_SCORE_TRACK_3_0NAME", "DRIFTER"},
        {"LOCAL_SCORE_TRACK_3_0CARMODEL", "Kodora Turbo"},
        {"LOCAL_SCORE_TRACK_3_0SCORE", "80000"},
        {"LOCAL_SCORE_TRACK_3_0TIME", "120"},
        {"LOCAL_SCORE_TRACK_3_0DATE", "25/03/07"},
        {"LOCAL_SCORE_TRACK_3_1SCORE", "99999999999"},
        {"LOCAL_SCORE_TRACK_3_1TIME", "122"},
        {"LOCAL_SCORE_COMBO", "2"},
        {"LOCAL_SCORE_COMBO_0SCORE", "20000"},
        {"LOCAL_SCORE_COMBO_0TIME", "7"},
        {"LOCAL_SCORE_COMBO_1SCORE", "9999999"},
        {"LOCAL_SCORE_COMBO_1TIME", "12"},
        // One career row, rewritten by every race whoever drove it, with the profile's
        // career after the race: 80,000 + 99,999,999,999 + 60,000 points, 120 + 122 + 90 s.
        {"LOCAL_SCORE_CAREER_0NAME", "RIVAL"},
        {"LOCAL_SCORE_CAREER_0SCORE", "100000139999"},
        {"LOCAL_SCORE_CAREER_0TIME", "332"},
        {"LOCAL_SCORE_CAREER_0DATE", "25/03/07"},
        {"SCORE_DRIFTERcareertotal", "100000139999"},
        {"SCORE_DRIFTERcareertime", "332"},
    };
    // Numbers are compared as text too, so one loop covers names, counts, scores and dates; a
    // missing key shows as "(none)".
    for (const Entry& e : entries) EXPECT_EQ(PlayerPrefsExt::GetString(e.key, "(none)"), e.text) << e.key;
    // These are the keys just past the last expected row of each table.
    for (const char* key : {"LOCAL_SCORE_TRACK_3_2SCORE", "LOCAL_SCORE_COMBO_2SCORE", "LOCAL_SCORE_CAREER_1NAME"})
        EXPECT_FALSE(PlayerPrefsExt::HasKey(key)) << key;

    // Read back highest first.
    const std::vector<RecordTemplate> track = SCORE::GetLocalTrackScore(3);
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[0].score, 99'999'999'999);
    EXPECT_EQ(track[0].time, 122);
    EXPECT_EQ(track[1].name, "DRIFTER");
    EXPECT_EQ(track[1].car_model, "Kodora Turbo");
    EXPECT_EQ(track[1].score, 80'000);
    EXPECT_EQ(track[1].date, "25/03/07");
    const std::vector<RecordTemplate> combo = SCORE::GetLocalTrackCombo();
    ASSERT_EQ(combo.size(), 2u);
    EXPECT_EQ(combo[0].score, 9'999'999);
    EXPECT_EQ(combo[1].score, 20'000);
    // A track without races gives an empty list and, as the next check shows, no warning.
    EXPECT_TRUE(SCORE::GetLocalTrackScore(4).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(ScoreTest, TablesAreNeverTrimmed) {
    // Scores rise from 0 to 39,000, so reading highest first has to reverse the whole stored
    // order. Track 11 is the last valid position. Race 0 has no points and no combo, yet it gets a
    // row in both tables like the others.
    for (int race = 0; race < 40; ++race) {
        FinishedRace(1'000 * race, 100.0f, race, 1);
        SCORE::SaveLocalScore("DRIFTER", 11, true);
    }
    const std::vector<RecordTemplate> track = SCORE::GetLocalTrackScore(11);
    ASSERT_EQ(track.size(), 40u);
    EXPECT_EQ(track.front().score, 39'000);
    EXPECT_EQ(track.back().score, 0);
    EXPECT_EQ(SCORE::GetLocalTrackCombo().size(), 40u);
}

TEST_F(ScoreTest, TheCareerTableShowsTheCurrentPlayerAndTheDeviceTotal) {
    // Nothing saved: the defaults of a row, the player's name and the device-wide total.
    SCORE::SetCareerTotal(7'000'000'000);
    std::vector<RecordTemplate> career = SCORE::GetLocalTrackCareer();
    // The career table has exactly one row even when no career row was ever saved; the fields
    // nobody stored come back as the row's defaults.
    ASSERT_EQ(career.size(), 1u);
    EXPECT_EQ(career[0].name, "DRIFTER");
    EXPECT_EQ(career[0].car_model, "EMPTY");
    EXPECT_EQ(career[0].score, 7'000'000'000);
    EXPECT_EQ(career[0].time, 0);
    EXPECT_EQ(career[0].date, "00/00/00");

    // Saved by another name, it still reads as the current player with the device total.
    FinishedRace(50'000, 200.0f, 0, 0);
    // The save adds the 50,000 points to the player's own career, not to the device total, which
    // stays at 7,000,000,000. On reading, name and score are replaced by the current player and
    // that total; car and time come from the stored row.
    SCORE::SaveLocalScore("RIVAL", 0, false);
    PlayerPrefsExt::SetInt("LOCAL_SCORE_CAREER", 3); // row 0 is read whatever the count
    career = SCORE::GetLocalTrackCareer();
    ASSERT_EQ(career.size(), 1u);
    EXPECT_EQ(career[0].name, "DRIFTER");
    EXPECT_EQ(career[0].car_model, "Kodora Turbo");
    EXPECT_EQ(career[0].score, 7'000'000'000);
    EXPECT_EQ(career[0].time, 200);
}

TEST_F(ScoreTest, BadTrackPositionsAndEditedCountsWarnAndLoseNoRow) {
    FinishedRace(1'000, 100.0f, 500, 2);
    struct Case {
        const char* label;
        std::function<void()> call;
        const char* warning;
    };
    // The two valid ends are 0 and 11, so 12 and -1 are the nearest positions outside. Only the
    // track part of the save is refused; the rest of it goes on.
    const std::vector<Case> cases = {
        {"save past the tracks", [] { SCORE::SaveLocalScore("DRIFTER", 12, true); },
         "SCORE.SaveLocalScore: track 12 is out of range 0..11; no track row is saved."},
        {"read before the tracks", [] { EXPECT_TRUE(SCORE::GetLocalTrackScore(-1).empty()); },
         "SCORE.GetLocalTrackScore: track -1 is out of range 0..11; no rows are read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared per case, so that a warning can only come from the call under test.
        log.Clear();
        c.call();
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning));
    }
    // The combo row of the race past the tracks is kept.
    EXPECT_EQ(PlayerPrefsExt::GetInt("LOCAL_SCORE_COMBO", 0), 1);

    // A negative count appends after the stored rows rather than over them.
    PlayerPrefsExt::SetInt("LOCAL_SCORE_COMBO", -4);
    log.Clear();
    // With the count at -4 the stored rows are counted instead: row 0 exists, so the new row
    // becomes row 1 and the count is written back as 2. The same call also stores the first row of
    // track 2, which the next step relies on.
    SCORE::SaveLocalScore("DRIFTER", 2, true);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "SCORE.SaveLocalScore: row count -4 of LOCAL_SCORE_COMBO is below 0; using the 1 stored rows."));
    EXPECT_EQ(PlayerPrefsExt::GetInt("LOCAL_SCORE_COMBO", 0), 2);
    EXPECT_EQ(SCORE::GetLocalTrackCombo().size(), 2u);

    // A count beyond the stored rows reads the rows there are.
    PlayerPrefsExt::SetInt("LOCAL_SCORE_TRACK_2", 1'000'000'000);
    log.Clear();
    // Reading stops at the first row that is not stored, here row 1, so a count of a billion
    // neither loops that far nor yields empty rows.
    EXPECT_EQ(SCORE::GetLocalTrackScore(2).size(), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "SCORE.GetLocalTrackScore: LOCAL_SCORE_TRACK_2 counts 1000000000 rows "
                                           "but row 1 is not stored; reading 1 rows."));
}

TEST_F(ScoreTest, RowsSortByScoreHighestFirst) {
    RecordTemplate low;
    low.score = 10;
    RecordTemplate high;
    high.score = 5'000'000'000;
    // -1 places the first argument first, which makes the order descending. The high score does
    // not fit 32 bits, so the comparison has to be done on the full 64-bit values.
    EXPECT_EQ(RecordListSorter::Compare(high, low), -1);
    EXPECT_EQ(RecordListSorter::Compare(low, high), 1);
    EXPECT_EQ(RecordListSorter::Compare(low, low), 0);
}

// The score line in a language that writes decimal commas and "." between date parts: its
// separators reach what people read, never what the server parses.
TEST_F(ScoreTest, TheFiveScoreLinesFieldByField) {
    // German is the useful case because a culture-aware format would write 215,5 and 07.03.2025
    // into a line that must hold 215.5 and 03/07/2025.
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    // The device id is both the first field and part of the digest, so it has to be fixed for the
    // digest to be a constant.
    engine::PlayerPrefs::SetString(VxPlugin::VxSystemInfo::UUID_KEY, "device-1");
    // "#" separates the fields of the line, so it has to be removed from free text: this model is
    // expected as "Pixel7 Pro", and the player "A#B" as "AB".
    engine::HeadlessInput::Instance().SetDeviceModel("Pixel#7 Pro");
    Frame();
    FinishedRace(123'456, 215.5f, 45'678, 9);

    // MD5 of "AB" + "device-1" + the shipped server hash key "000000".
    const std::string digest = "509050aa57b7d6f44c4fa8c0552785cc";
    struct Case {
        const char* label;
        std::function<std::string()> line;
        std::string expected;
    };
    const std::string head = "device-1#Pixel7 Pro#AB#Kodora Turbo#";
    const std::string keys = "#phone#0#0#" + digest + "#";
    // After the head come track, play time, total, longest drift, best combo, table and request
    // type. Queries send 0 for play time and total but still carry the session's drift and combo.
    // The field after the digest is 1 only when posting for a track. Track 12 goes through
    // unchanged and without a warning, although the local tables end at 11.
    const std::vector<Case> cases = {
        {"post for a track", [] { return SCORE::FormattedPostDataForTrack("A#B", 4); },
         head + "4#215.5#123456#9#45678#score#postdata" + keys + "1#03/07/2025"},
        {"post for the career", [] { return SCORE::FormattedPostDataForCareer("A#B"); },
         head + "0#215.5#123456#9#45678#career#postdata" + keys + "0#03/07/2025"},
        {"query of a track", [] { return SCORE::FormattedGetDataForTrack("A#B", 12); },
         head + "12#0#0#9#45678#score#getdata" + keys + "0#03/07/2025"},
        {"query of the career", [] { return SCORE::FormattedGetDataForCareer("A#B"); },
         head + "0#0#0#9#45678#career#getdata" + keys + "0#03/07/2025"},
        {"query of the combos", [] { return SCORE::FormattedGetDataForCombo("A#B"); },
         head + "0#0#0#9#45678#combo#getdata" + keys + "0#03/07/2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string line = c.line();
        EXPECT_EQ(line, c.expected);
        // 17 fields need 16 separators; one "#" left in a name would shift every field after it.
        EXPECT_EQ(std::count(line.begin(), line.end(), '#'), 16);
    }

    // What people read uses the language's culture: grouped labels and the tables' date.
    EXPECT_EQ(engine::FormatCulture(Language::GetCurrentCulture(), "{0:N0}", SESSION::RECORD.TOTAL_SCORE), "123.456");
    // The local tables are not split at "#", so the name is stored as it was given, and the date
    // takes the German "." between its parts.
    SCORE::SaveLocalScore("A#B", 0, true);
    EXPECT_EQ(SCORE::GetLocalTrackScore(0).at(0).date, "25.03.07");
    EXPECT_EQ(SCORE::GetLocalTrackScore(0).at(0).name, "A#B");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(ScoreTest, AHashInTheCarsNameStaysOutOfTheScoreLine) {
    // The committed resources with an English car name that holds "#".
    const std::filesystem::path shipped = engine::Resources::Folder();
    // The edit is made on a copy in the test's own data folder, which leaves the committed
    // language file untouched.
    const std::filesystem::path resources = std::filesystem::path(DataFolder()) / "assets/Resources";
    // This also creates the parent folders. The directory copy below creates only its own last
    // level, so it would fail without them.
    std::filesystem::create_directories(resources / "Settings");
    std::filesystem::copy(shipped / "Languages", resources / "Languages");
    std::filesystem::copy_file(shipped / "Settings/GameKeys.json", resources / "Settings/GameKeys.json");
    const std::filesystem::path english = resources / "Languages/EN_MAIN.xml";
    std::string xml = *engine::File::ReadAllText(english.string());
    const std::string entry = "<entry name=\"car14_name\">Kodora Turbo</entry>";
    // Stops the test if the car's entry has changed; otherwise replace would get npos as its
    // position and throw.
    ASSERT_NE(xml.find(entry), std::string::npos);
    xml.replace(xml.find(entry), entry.size(), "<entry name=\"car14_name\">Kodora #1</entry>");
    ASSERT_TRUE(engine::File::WriteAllText(english.string(), xml));
    // The root is the folder that contains "Resources", not that folder itself. Language is reset
    // afterwards, so that the switch to English takes its texts from the edited copy and not from
    // what was loaded before.
    engine::Resources::SetRoot(DataFolder() + "/assets");
    Language::ResetForTesting();
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    engine::PlayerPrefs::SetString(VxPlugin::VxSystemInfo::UUID_KEY, "device-1");

    // Cutting at the first "#0#" leaves the four fields before the track number: device id, model,
    // player and car. The car "Kodora #1" has lost only its "#", and its space remains.
    const std::string line = SCORE::FormattedGetDataForCombo("AB");
    EXPECT_EQ(line.substr(0, line.find("#0#")), "device-1#Headless#AB#Kodora 1");
    EXPECT_EQ(std::count(line.begin(), line.end(), '#'), 16);
}

TEST_F(ScoreTest, AScoreLineRequestOutsideItsKindsIsSentAsTheFirstKind) {
    engine::PlayerPrefs::SetString(VxPlugin::VxSystemInfo::UUID_KEY, "device-1");
    // The casts produce values outside both enums. Each is replaced on its own by the kind
    // numbered 0, getdata and score, with its own warning, and the line is still built.
    const std::string line = SCORE::FormatScore("AB", 1, 0, 0, static_cast<eServerResuestType>(5),
                                                static_cast<eServerResuestFor>(-1));
    EXPECT_NE(line.find("#score#getdata#"), std::string::npos) << line;
    EXPECT_TRUE(log.Has(LogLevel::Warning, "SCORE.FormatScore: request type 5 is out of range 0..1; using getdata."));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "SCORE.FormatScore: request for -1 is out of range 0..2; using score."));
}

TEST_F(ScoreTest, ArgumentsThatNameNoRecordReadTheDefaultAndWriteNothing) {
    struct Case {
        const char* label;
        std::function<void()> call;
    };
    // The enumerators current and qty name no single track, and eMedal::qty no medal. Getters
    // answer with none or 0 and setters return without storing.
    const std::vector<Case> cases = {
        {"medal of the current track", [] { EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::current), eMedal::none); }},
        {"medal past the tracks", [] { SCORE::SetMedalByTrack(eTrack::qty, eMedal::gold); }},
        {"medal past gold", [] { SCORE::SetMedalByTrack(eTrack::japan1, eMedal::qty); }},
        {"flag of the current track", [] { SCORE::SetUpgradeUnlockByTrack(eTrack::current, eMedal::gold); }},
        {"flag of no medal", [] { EXPECT_EQ(SCORE::GetUpgradeUnlockByTrack(eTrack::japan1, eMedal::qty), 0); }},
        {"best score of the current track", [] { EXPECT_EQ(SCORE::GetBestScoreByTrack(eTrack::current), 0); }},
        {"best score past the tracks", [] { SCORE::SetBestScoreByTrack(eTrack::qty, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        c.call();
        // Exactly one warning per call: the bad argument is reported, and not repeated by a helper
        // further down.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::japan1), eMedal::none);
    // These are the keys that would appear if a track or medal without a name were joined into the
    // key anyway, for example "SCORE_" + "" + "medal".
    for (const char* key : {"SCORE_medal", "SCORE_upgrade_unlockgold", "SCORE_japan1upgrade_unlock", "SCORE_highscore"})
        EXPECT_FALSE(PlayerPrefsExt::HasKey(key)) << key;

    // A stored number that is no medal (an edited store) reads as none and is replaced by
    // the next medal.
    PlayerPrefsExt::SetInt("SCORE_japan2medal", 9);
    log.Clear();
    EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::japan2), eMedal::none);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    // If 9 were taken at face value it would outrank bronze, and the rule that medals only improve
    // would block this write for good.
    SCORE::SetMedalByTrack(eTrack::japan2, eMedal::bronze);
    EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::japan2), eMedal::bronze);
}

} // namespace
