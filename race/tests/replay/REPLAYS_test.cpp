/*
 * Checks how replay records are found, chosen, parsed and copied into a Replay, and how the paths
 * for writing them are formed. The fixture writes record files below a private resource root, and
 * ReadReplay then lists the track's folder, picks a name by difficulty or forced score, and fills
 * the replay. The tests share the resource cache, the cheat settings, the random state and the
 * platform as global state, so the fixture resets some of these, and tests that rewrite a file in
 * between clear the cache first.
 */
#include "race/replay/REPLAYS.h"

#include "race/replay/ReplayXML.h"

#include "devtools/CHEATS.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/Scene.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace REPLAYS_test {

using engine::LogLevel;

// Relative to the Resources folder below the root and without a file extension, which is the form
// that ReplayFolder returns.
constexpr const char* kFolder = "_SHARED/Replays/track_5_leader";
constexpr eTrack kTrack = eTrack::canyon2; // scene "track_5"

class ReplaysTest : public drift::testing::GameTest {
protected:
    // The base set-up comes first because the root is built from its data folder.
    void SetUp() override {
        GameTest::SetUp();
        CHEATS::ResetForTesting();
        // Inside the test's own folder, which the base fixture removes.
        m_root = DataFolder() + "/assets";
        engine::Resources::SetRoot(m_root);
    }
    // Undoes the global changes before the base fixture removes the folder that the resource root
    // points to.
    void TearDown() override {
        CHEATS::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    // The ASSERT macros leave only this helper when they fail, not the calling test, which goes on
    // with the failure recorded.
    void WriteResource(const std::string& relativePath, const std::string& bytes) {
        const std::filesystem::path path = std::filesystem::path(m_root) / "Resources" / relativePath;
        ASSERT_TRUE(engine::File::CreateDirectory(path.parent_path().string()));
        ASSERT_TRUE(engine::File::WriteAllText(path.string(), bytes));
    }
    /// A ghost record of the test track named `name`, whose snapshots carry these scores.
    void WriteGhost(const std::string& name, const std::vector<std::int64_t>& scores) {
        WriteResource(std::string(kFolder) + "/" + name + ".qvtr", Record(scores));
    }
    /// Ghost records named by their scores, one snapshot each carrying that score.
    void WriteGhosts(const std::vector<std::int64_t>& scores) {
        // The name is padded to ten digits, so 1000 becomes "0000001000" and these names sort as
        // text in score order.
        for (std::int64_t score : scores) WriteGhost(REPLAYS::ReplayName(score), {score});
    }
    static std::string Record(const std::vector<std::int64_t>& scores) {
        ReplayXML record;
        for (std::int64_t score : scores) {
            auto s = std::make_unique<snapShot>();
            s->score = score;
            // Ties a second field to the score, so a test can tell that more than the score was
            // read: 15230 / 4 = 3807.5, which a float holds exactly.
            s->px = static_cast<float>(score) / 4.0f;
            record.m_arSnapshots.push_back(std::move(s));
        }
        return record.Write();
    }
    /// The score of the record that ReadReplay chose (-1 when it failed).
    std::int64_t ChosenScore(eGameDifficulty diff) {
        // Identifies the chosen record by its first snapshot, which works because the ghosts
        // written for these tests start with distinct scores. An empty record also gives -1, even
        // though ReadReplay itself succeeds on one.
        Replay replay;
        if (!REPLAYS::ReadReplay(replay, diff, eReplayType::Leader, kTrack) || replay.m_nbSnaps == 0) return -1;
        return replay.At(0).score;
    }

    std::string m_root;
};

TEST_F(ReplaysTest, FolderAndNamesFollowTheTrackTypeAndScore) {
    EXPECT_EQ(REPLAYS::ReplayFolder(kTrack, eReplayType::Leader), kFolder);
    // The number in the folder name comes from the track's scene and the suffix from the replay
    // type.
    EXPECT_EQ(REPLAYS::ReplayFolder(eTrack::japan2, eReplayType::Follower), "_SHARED/Replays/track_2_follower");
    EXPECT_EQ(REPLAYS::ReplayName(15230), "0000015230");
    EXPECT_EQ(REPLAYS::ReplayName(0), "0000000000");
}

TEST_F(ReplaysTest, ReadsTheChosenRecordIntoTheReplayWithItsLogs) {
    WriteGhost("0000015230", {100, 200, 15230});
    Replay replay;
    ASSERT_TRUE(REPLAYS::ReadReplay(replay, eGameDifficulty::easy, eReplayType::Leader, kTrack));
    ASSERT_EQ(replay.m_nbSnaps, 3);
    EXPECT_EQ(replay.At(0).score, 100);
    EXPECT_EQ(replay.At(2).score, 15230);
    EXPECT_EQ(replay.At(2).px, 15230.0f / 4.0f);
    // The slot just past the count must be empty, so three snapshots fill slots 0 to 2 only.
    EXPECT_EQ(replay.m_arSnapshots[3], nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Info, std::string("resPath=") + kFolder));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Reading replay : 0000015230"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "NBSNAPS=3"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(ReplaysTest, EachDifficultyDrawsFromItsThirdOfTheSortedRecords) {
    using Scores = std::set<std::int64_t>;
    struct Case {
        // The expected sets match slices of a third of the records, rounded up, with a start past
        // the end moved back to the last record. Four records give slices of 2: easy takes the
        // first two, medium the next two, and hard, which would start at the fifth, gets the
        // fourth. Medium and hard can therefore share a record.
        int records; // scoring 1000, 2000, ...
        Scores easy, medium, hard;
    };
    const std::vector<Case> cases = {
        {1, {1000}, {1000}, {1000}},
        {2, {1000}, {2000}, {2000}},
        {3, {1000}, {2000}, {3000}},
        {4, {1000, 2000}, {3000, 4000}, {4000}},
        {5, {1000, 2000}, {3000, 4000}, {5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records");
        // Files from earlier cases stay in the folder, so the cases must be listed by rising
        // record count; a smaller count later on would still see the larger set.
        for (int k = 1; k <= c.records; ++k) WriteGhosts({k * 1000});
        // The folder has gained a file since the last read, and a cached listing would hide it.
        engine::Resources::ClearCache();
        const auto draws = [&](eGameDifficulty diff) {
            Scores chosen;
            // Reseeding for 32 seeds makes the draws repeatable and gives a slice of two records
            // ample chance to yield both. The set must match exactly, so a record outside the
            // slice also fails the test.
            for (int seed = 1; seed <= 32; ++seed) {
                engine::Random::InitState(seed);
                chosen.insert(ChosenScore(diff));
            }
            return chosen;
        };
        EXPECT_EQ(draws(eGameDifficulty::easy), c.easy);
        EXPECT_EQ(draws(eGameDifficulty::medium), c.medium);
        EXPECT_EQ(draws(eGameDifficulty::hard), c.hard);
    }
}

TEST_F(ReplaysTest, AForcedScorePicksItsRecordAndOtherwiseTheLowest) {
    WriteGhosts({1000, 2000, 3000});
    // The scores inside these two files differ from the forced values, so a wrong match would
    // show: taking "4000.5" for 4000 would return 4005.
    WriteGhost("4000.5", {4005}); // names that are not integers never match
    WriteGhost("best", {3002});
    CHEATS::s_forceReplayScore = 2000;
    EXPECT_EQ(ChosenScore(eGameDifficulty::easy), 2000);
    EXPECT_EQ(ChosenScore(eGameDifficulty::hard), 2000);
    // Each value tests another miss: 2500 has no file, 4000 resembles the start of "4000.5", and 0
    // is what a lenient parser might make of "best". The lowest record is expected even for hard,
    // so 0 also counts as a forced score and does not turn the forcing off.
    for (int unmatched : {2500, 4000, 0}) {
        CHEATS::s_forceReplayScore = unmatched;
        EXPECT_EQ(ChosenScore(eGameDifficulty::hard), 1000) << unmatched;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(ReplaysTest, NamesSortAsTextSoAShortNameFallsOutOfScoreOrder) {
    WriteGhosts({100});
    // With the extension, '5' is compared with 'q' and this file comes first; without it,
    // "0000000100" is a prefix of this name and sorts before it. The results below therefore show
    // whether the bare names are sorted.
    WriteGhost("0000000100.5", {150}); // its file lists before "0000000100.qvtr", its name after
    WriteGhost("50", {50});
    // Three records make one per difficulty, so the outcome does not depend on the random state.
    EXPECT_EQ(ChosenScore(eGameDifficulty::easy), 100);
    EXPECT_EQ(ChosenScore(eGameDifficulty::medium), 150);
    EXPECT_EQ(ChosenScore(eGameDifficulty::hard), 50); // "50" sorts after "0000000100.5"
}

TEST_F(ReplaysTest, ADifficultyOrTypeOutOfRangeWarnsAndFallsBack) {
    WriteGhosts({1000, 2000, 3000});
    engine::Random::InitState(3);
    EXPECT_EQ(ChosenScore(static_cast<eGameDifficulty>(-1)), 1000);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "REPLAYS.ReadReplay: difficulty -1 is out of range 0..2; using 0 (easy)."));
    Replay replay;
    // The ghosts exist only in the leader folder, so the read succeeds only through the fallback
    // to that type.
    EXPECT_TRUE(REPLAYS::ReadReplay(replay, eGameDifficulty::hard, eReplayType::None, kTrack));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "REPLAYS.ReplayFolder: replay type -1 is out of range 0..1; using 0 (Leader)."));
    EXPECT_EQ(replay.At(0).score, 3000);
}

TEST_F(ReplaysTest, ARecordWithoutSnapshotsIsAnEmptyReplay) {
    WriteResource(std::string(kFolder) + "/0000000000.qvtr",
                  R"(<?xml version="1.0" encoding="utf-8"?><ReplayXML><snapShotXMLs /></ReplayXML>)");
    Replay replay;
    // A well-formed record with no snapshots counts as a successful read, unlike a missing or
    // unreadable one.
    ASSERT_TRUE(REPLAYS::ReadReplay(replay, eGameDifficulty::medium, eReplayType::Leader, kTrack));
    EXPECT_EQ(replay.m_nbSnaps, 0);
    EXPECT_TRUE(log.Has(LogLevel::Info, "NBSNAPS=0"));
}

TEST_F(ReplaysTest, AReadReplacesWhatTheReplayHeld) {
    WriteGhost("0000000100", {1, 2});
    Replay replay;
    // Ten old snapshots against two new ones: if the read only overwrote slots, 2 to 9 would keep
    // stale data.
    for (int i = 0; i < 10; ++i) replay.m_arSnapshots[static_cast<std::size_t>(i)] = std::make_unique<snapShot>();
    replay.m_nbSnaps = 10;
    ASSERT_TRUE(REPLAYS::ReadReplay(replay, eGameDifficulty::easy, eReplayType::Leader, kTrack));
    EXPECT_EQ(replay.m_nbSnaps, 2);
    EXPECT_EQ(replay.At(1).score, 2);
    for (int i = 2; i < 10; ++i) EXPECT_EQ(replay.m_arSnapshots[static_cast<std::size_t>(i)], nullptr) << i;
}

TEST_F(ReplaysTest, ARecordBeyondTheReplayCapacityKeepsItsFirstSnapshots) {
    std::vector<std::int64_t> scores;
    // Goes four past the capacity of 4096, with scores 0 to 4099, so each score equals its index
    // and the last one kept must be 4095.
    for (int i = 0; i < Replay::MAXSNAP + 4; ++i) scores.push_back(i);
    WriteGhost("0000004099", scores);
    Replay replay;
    ASSERT_TRUE(REPLAYS::ReadReplay(replay, eGameDifficulty::easy, eReplayType::Leader, kTrack));
    EXPECT_EQ(replay.m_nbSnaps, Replay::MAXSNAP);
    EXPECT_EQ(replay.At(0).score, 0);
    EXPECT_EQ(replay.At(Replay::MAXSNAP - 1).score, Replay::MAXSNAP - 1);
    // The logged count is that of the record before it is cut, so it differs from the replay's own
    // count.
    EXPECT_TRUE(log.Has(LogLevel::Info, "NBSNAPS=4100"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "REPLAYS.CopyToReplay: the record holds 4100 snapshots, more than the 4096 "
                                           "a replay holds; keeping the first 4096."));
}

TEST_F(ReplaysTest, AFolderWithoutAssetsFails) {
    Replay replay;
    EXPECT_FALSE(REPLAYS::ReadReplay(replay, eGameDifficulty::easy, eReplayType::Leader, kTrack));
    // A file without an extension is not picked up as an asset, so the folder now exists but still
    // offers nothing to read.
    WriteResource(std::string(kFolder) + "/README", "not an asset");
    WriteGhost("tutorial/0000000100", {100}); // a sub-folder is not searched
    EXPECT_FALSE(REPLAYS::ReadReplay(replay, eGameDifficulty::easy, eReplayType::Leader, kTrack));
    // One error from each of the two reads: first no folder at all, then a folder with no usable
    // asset directly in it.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "No replays found in resources loadall"));
    EXPECT_EQ(replay.m_nbSnaps, 0);
}

TEST_F(ReplaysTest, AnAssetThatIsNotTextFails) {
    // The smallest PNG header the texture loader accepts: signature and a 1 x 1 IHDR.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\0\0\0\0", 33);
    WriteResource(std::string(kFolder) + "/0000001000.png", png);
    Replay replay;
    EXPECT_FALSE(REPLAYS::ReadReplay(replay, eGameDifficulty::easy, eReplayType::Leader, kTrack));
    // The file is chosen by name before its type is examined, so its name is logged ahead of the
    // failure.
    EXPECT_TRUE(log.Has(LogLevel::Info, "Reading replay : 0000001000"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot cast replay file as text asset!"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(ReplaysTest, ARecordThatDoesNotReadFailsAndNamesTheCause) {
    struct Case {
        const char* label;
        std::string bytes;
        // Must match the parser's wording exactly, as it is inserted into the expected warning. In
        // the first case offset 9 is the end of the nine-character text.
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"not XML", "ReplayXML", "XML parse error at offset 9: No document element found"},
        {"wrong root", "<Replay><snapShotXMLs/></Replay>", "the root element is <Replay>, expected <ReplayXML>"},
        {"infinite", "<ReplayXML><snapShotXMLs><snapShot><px>INF</px></snapShot></snapShotXMLs></ReplayXML>",
         "snapShot 0: <px> \"INF\" is not a finite number"},
        {"NaN", "<ReplayXML><snapShotXMLs><snapShot><vy>NaN</vy></snapShot></snapShotXMLs></ReplayXML>",
         "snapShot 0: <vy> \"NaN\" is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        // The cases write to the same path, so without this a cached asset from the previous case
        // could be read instead.
        engine::Resources::ClearCache();
        WriteResource(std::string(kFolder) + "/0000001000.qvtr", c.bytes);
        Replay replay;
        EXPECT_FALSE(REPLAYS::ReadReplay(replay, eGameDifficulty::easy, eReplayType::Leader, kTrack));
        EXPECT_EQ(replay.m_nbSnaps, 0);
        // A bad record is reported twice: a general error, and a warning that names the asset and
        // the cause.
        EXPECT_TRUE(log.Has(LogLevel::Error, "Replay deserialization failed!"));
        EXPECT_TRUE(log.Has(LogLevel::Warning, std::string("REPLAYS.ReadReplay: \"") + kFolder +
                                                   "/0000001000\" is not a replay record (" + c.cause +
                                                   "); no replay is read."));
    }
}

TEST_F(ReplaysTest, TheDeclaredEncodingIsHonoured) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Latin-1 "é" in an ignored attribute, then a UTF-16 record with its byte order mark.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ReplayXML note=\"caf\xE9\"><snapShotXMLs>"
                               "<snapShot><score>1000</score><px>2.5</px></snapShot></snapShotXMLs></ReplayXML>";
    // Holds the text as single bytes while already declaring utf-16; the loop below turns it into
    // what the declaration says.
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-16\"?><ReplayXML><snapShotXMLs>"
                             "<snapShot><score>1000</score><px>2.5</px></snapShot></snapShotXMLs></ReplayXML>";
    std::string utf16 = "\xFF\xFE";
    // Appends a zero byte to each character, giving little-endian UTF-16 to go with the FF FE
    // mark: '<' becomes 3C 00. This works only because the text is plain ASCII. The braces matter
    // too, since parentheses would select the constructor that takes a count and a character.
    for (char ch : utf8) utf16 += std::string{ch, '\0'};
    for (const Case& c : {Case{"ISO-8859-1", latin1}, Case{"UTF-16", utf16}}) {
        SCOPED_TRACE(c.label);
        engine::Resources::ClearCache();
        WriteResource(std::string(kFolder) + "/0000001000.qvtr", c.bytes);
        Replay replay;
        ASSERT_TRUE(REPLAYS::ReadReplay(replay, eGameDifficulty::easy, eReplayType::Leader, kTrack));
        ASSERT_EQ(replay.m_nbSnaps, 1);
        EXPECT_EQ(replay.At(0).score, 1000);
        EXPECT_EQ(replay.At(0).px, 2.5f);
    }
}

TEST_F(ReplaysTest, TheTutorialRecordReadsOrFailsAsADeserialization) {
    Replay replay;
    // With no file written yet, the missing asset gives the same general error as a malformed
    // record, and only the warning tells them apart.
    EXPECT_FALSE(REPLAYS::ReplayTutorialReplay(replay));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Replay deserialization failed!"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "REPLAYS.ReplayTutorialReplay: there is no text asset at "
                                           "\"_SHARED/Replays/tutorial/tutorial\"; no replay is read."));

    // The first call already looked for this path, so the cache is emptied before the file
    // appears.
    engine::Resources::ClearCache();
    WriteResource("_SHARED/Replays/tutorial/tutorial.qvtr", Record({7, 8, 9, 10}));
    ASSERT_TRUE(REPLAYS::ReplayTutorialReplay(replay));
    EXPECT_EQ(replay.m_nbSnaps, 4);
    EXPECT_EQ(replay.At(3).score, 10);
    EXPECT_TRUE(log.Has(LogLevel::Info, "NBSNAPS=4"));
}

TEST_F(ReplaysTest, TheWriterPathLiesUnderTheDataFolder) {
    const std::string root = engine::Resources::Root();
    EXPECT_EQ(REPLAYS::GetDataRoot(), root + "/StreamingAssets/Replays/");
    engine::SceneManager::RegisterScene("track_5", [] {});
    // The scene has an empty builder and is loaded only for its name, which the write path below
    // contains as "track_5".
    engine::SceneManager::LoadScene("track_5");
    EXPECT_EQ(REPLAYS::GetWriteReplayName(eReplayType::Leader, 15230),
              root + "/StreamingAssets/Replays/track_5_leader/0000015230.qvtr");
    // On this platform the files lie below "/Raw" in place of "/StreamingAssets". The setting is
    // global and is undone by the fixture's TearDown.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(REPLAYS::GetWriteReplayName(eReplayType::Follower, 7), root + "/Raw/Replays/track_5_follower/0000000007.qvtr");
}

} // namespace REPLAYS_test
