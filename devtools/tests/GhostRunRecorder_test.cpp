// The ghost record writer and the leader records it committed: one track's records
// regenerated give the committed bytes; runs and writes that cannot succeed say why; and every
// tournament track's records read for each difficulty and, played on a kinematic car over the
// built track, pass every lap trigger in order.

#include "devtools/GhostRunRecorder.h"

#include "content/tracks/TRACKS.h"
#include "race/replay/REPLAYS.h"
#include "race/replay/Replay.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace ghost_run_recorder_test {

using drift::content::GhostRun;
using drift::content::GhostTrackRuns;
using engine::Vector3;
namespace fs = std::filesystem;

/// The records of the track's leader folder below an assets root: file name to bytes.
std::map<std::string, std::string> RecordFiles(const std::string& assetsRoot, eTrack track) {
    // Collects every entry of the folder, not only records. The map sorts by file name, and as the
    // names are scores padded with zeros to ten digits, that order is also the score order.
    std::map<std::string, std::string> files;
    const fs::path folder = fs::path(assetsRoot) / "Resources" / REPLAYS::ReplayFolder(track, eReplayType::Leader);
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception. The callers notice it through the names or the number of files.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Binary mode, so that no line-end conversion changes the bytes being compared.
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Lets a test compare the file lists first: a failure then prints readable names and not the
// records' contents.
std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

/// A counted run with a record of `snapshots` snapshots whose last one carries `score`.
GhostRun FakeRun(eTrack track, int skill, std::int64_t score, int snapshots = 2) {
    GhostRun run;
    run.track = track;
    run.skill = skill;
    run.score = score;
    for (int i = 0; i < snapshots; ++i) {
        auto snap = std::make_unique<snapShot>();
        // Each snapshot lies one unit further along z, so the poses differ from one another.
        snap->pz = static_cast<float>(i);
        snap->qw = 1.0f;
        // Only the last snapshot carries the score. With two snapshots and a score of 1234 the
        // values are 0 and 1234.
        snap->score = i + 1 == snapshots ? score : 0;
        run.record.m_arSnapshots.push_back(std::move(snap));
    }
    return run;
}

class GhostRunRecorderTest : public drift::testing::CommittedAssetsTest {};

TEST_F(GhostRunRecorderTest, OneTrackRecordedAgainGivesTheCommittedRecordsByteForByte) {
    // japan3 has the shortest runs. The committed records come from the whole program's run,
    // in which this track follows nine others: the same bytes show that nothing of the
    // earlier runs reaches a later one.
    const eTrack track = eTrack::japan3;
    // Drives the track once for each skill. `complete` is checked before anything is written, and
    // the recorded failures are printed if a skill got no counted run.
    const GhostTrackRuns runs = drift::content::RecordGhostTrack(track);
    ASSERT_TRUE(runs.complete) << ::testing::PrintToString(runs.failures);
    ASSERT_EQ(runs.runs.size(), drift::content::GhostSkills().size());
    // The new records go below the test's own data folder, so the committed ones stay untouched
    // and can be compared.
    const std::string out = DataFolder() + "/assets";
    ASSERT_TRUE(drift::content::WriteGhostRecords(out, runs).has_value());

    const auto made = RecordFiles(out, track);
    const auto committed = RecordFiles(DRIFT_ASSETS_DIR, track);
    // Has to hold before the loop below, which looks up each made name among the committed files
    // with at() and would throw on a missing one.
    ASSERT_EQ(Names(made), Names(committed));
    // Compares inside EXPECT_TRUE so that a difference prints the file name and not two binary
    // strings.
    for (const auto& [name, bytes] : made) EXPECT_TRUE(bytes == committed.at(name)) << name << " differs";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(engine::Resources::Root(), DRIFT_ASSETS_DIR) << "the caller's root is kept";
    EXPECT_EQ(engine::Paths::PersistentDataPath(), DataFolder()) << "the caller's data folder is back";
}

// Uses the values just outside each range: -1 and the number of skills, and the track values
// `current` and `qty`. The check covers the exact message as well as the empty record.
TEST_F(GhostRunRecorderTest, ASkillOrTrackOutsideItsRangeDrivesNothing) {
    struct Case {
        eTrack track;
        int skill;
        std::string says;
    };
    // The first skill index past the end. The expected messages spell out the ranges 0..2 and
    // 0..12, so adding a skill or a track means changing those texts too.
    const int skills = static_cast<int>(drift::content::GhostSkills().size());
    const std::vector<Case> cases = {
        {eTrack::japan3, -1, "skill -1 is out of range 0..2; nothing driven"},
        {eTrack::japan3, skills, "skill 3 is out of range 0..2; nothing driven"},
        {eTrack::current, 0, "track -1 is out of range 0..12; nothing driven"},
        {eTrack::qty, 0, "track 13 is out of range 0..12; nothing driven"},
    };
    for (const Case& c : cases) {
        const GhostRun run = drift::content::DriveGhostRun(c.track, c.skill, 0);
        EXPECT_EQ(run.failure, c.says);
        EXPECT_TRUE(run.record.m_arSnapshots.empty());
    }
}

TEST_F(GhostRunRecorderTest, WithoutTheTrackSceneEverySeedFailsAndTheTrackIsIncomplete) {
    // The game's resources, but no track scenes.
    const std::string root = DataFolder() + "/no-scenes";
    // An empty Scenes folder next to a link to the real Resources makes the scene the only thing
    // that is missing, so the failure cannot come from some other asset.
    fs::create_directories(root + "/Scenes");
    fs::create_directory_symlink(fs::path(DRIFT_ASSETS_DIR) / "Resources", root + "/Resources");
    engine::Resources::SetRoot(root);
    std::vector<std::uint32_t> tried;
    // The callback also receives failed runs, which is how the test learns which seeds were tried
    // and in what order.
    const GhostTrackRuns runs =
        drift::content::RecordGhostTrack(eTrack::japan1, [&tried](const GhostRun& run) { tried.push_back(run.seed); });

    EXPECT_FALSE(runs.complete);
    EXPECT_TRUE(runs.runs.empty());
    // The equality covers order and length. The seeds appear once and not once per skill, so no
    // later skill was driven.
    EXPECT_EQ(tried, drift::content::GhostSeeds()) << "the first skill tries every seed, then the track stops";
    ASSERT_EQ(runs.failures.size(), drift::content::GhostSeeds().size());
    // The failures stand in the order of the attempts, so the first one belongs to the first skill
    // and seed 0.
    EXPECT_EQ(runs.failures.front(), "japan1, skill steady, seed 0: the track scene \"track_1\" did not load");
    EXPECT_EQ(engine::Paths::PersistentDataPath(), DataFolder());
}

// Starts with a folder that holds an older record and an unrelated file, writes two new records,
// and checks which names remain, what they contain and how many bytes are reported.
TEST_F(GhostRunRecorderTest, WritingReplacesTheFoldersRecordsAndKeepsOtherFiles) {
    GhostTrackRuns runs;
    runs.track = eTrack::canyon1;
    runs.runs.push_back(FakeRun(eTrack::canyon1, 0, 1234));
    runs.runs.push_back(FakeRun(eTrack::canyon1, 1, 98765));
    const std::string out = DataFolder() + "/assets";
    // Written out and not asked from REPLAYS, so the test also pins the folder name that belongs
    // to canyon1.
    const fs::path folder = fs::path(out) / "Resources/_SHARED/Replays/track_4_leader";
    fs::create_directories(folder);
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before WriteGhostRecords looks at the folder.
    std::ofstream(folder / "0000000007.qvtr") << "an older run";
    std::ofstream(folder / "notes.txt") << "kept";

    const std::optional<std::size_t> bytes = drift::content::WriteGhostRecords(out, runs);

    ASSERT_TRUE(bytes.has_value());
    const auto files = RecordFiles(out, eTrack::canyon1);
    // The record with score 7 is gone while notes.txt is still there. Scores are padded to ten
    // digits, so 1234 becomes "0000001234".
    EXPECT_EQ(Names(files), (std::vector<std::string>{"0000001234.qvtr", "0000098765.qvtr", "notes.txt"}));
    EXPECT_EQ(files.at("0000001234.qvtr"), runs.runs[0].record.Write());
    // The returned size counts the two new records only; the bytes of notes.txt are not part of
    // it.
    EXPECT_EQ(*bytes, files.at("0000001234.qvtr").size() + files.at("0000098765.qvtr").size());
    // Reads one file back, which shows that the score in the name and the one in the last snapshot
    // agree.
    const std::optional<ReplayXML> back = ReplayXML::Read(files.at("0000098765.qvtr"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->m_arSnapshots.back()->score, 98765);
}

TEST_F(GhostRunRecorderTest, AnAssetsRootThatIsAFileWritesNothingAndSaysSo) {
    GhostTrackRuns runs;
    runs.track = eTrack::canyon1;
    runs.runs.push_back(FakeRun(eTrack::canyon1, 0, 1234));
    // No folder can be created below a path that is a regular file, so the write fails early. It
    // must return no size and log exactly one warning.
    const std::string blocked = DataFolder() + "/a-file";
    std::ofstream(blocked) << "not a folder";

    EXPECT_FALSE(drift::content::WriteGhostRecords(blocked, runs).has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(GhostRunRecorderTest, TheTableRanksTheRecordsAndShowsTheCupsOfTheDifficultyThatDrawsEach) {
    GhostTrackRuns runs;
    runs.track = eTrack::japan1;
    // Out of score order on purpose: the rows follow the scores, as the reader sorts.
    runs.runs.push_back(FakeRun(eTrack::japan1, 2, 210000));
    runs.runs.push_back(FakeRun(eTrack::japan1, 0, 90000));
    runs.runs.push_back(FakeRun(eTrack::japan1, 1, 160000));

    const std::string rows = drift::content::GhostTableRows(runs);

    std::vector<std::string> lines;
    // Cuts the text at each line feed: for "a\nb\n" it takes positions 0 to 1, then 2 to 3, and
    // stops. Text after the last line feed is not collected, so each row has to end with one to be
    // counted.
    for (std::size_t from = 0, to; (to = rows.find('\n', from)) != std::string::npos; from = to + 1)
        lines.push_back(rows.substr(from, to - from));
    ASSERT_EQ(lines.size(), 3u);
    // MatchesRegex has to match the whole line, so the last cup value must also end the row. The
    // runs went in as skills 2, 0, 1 and come out as steady, keen, bold: the lowest score is
    // paired with easy and the highest with hard.
    EXPECT_THAT(lines[0], ::testing::MatchesRegex("japan1 +track_1 +steady +90000 .* easy +80000 +125000 +150000"));
    EXPECT_THAT(lines[1], ::testing::MatchesRegex("japan1 +track_1 +keen +160000 .* medium +100000 +150000 +200000"));
    EXPECT_THAT(lines[2], ::testing::MatchesRegex("japan1 +track_1 +bold +210000 .* hard +125000 +175000 +225000"));
}

// ---- The committed records ----

constexpr std::uintmax_t kRecordsBudgetBytes = 12'000'000;

TEST(GhostRecordsTest, TheCommittedRecordsStayWithinTheirBudget) {
    std::uintmax_t bytes = 0;
    const fs::path replays = fs::path(DRIFT_ASSETS_DIR) / "Resources/_SHARED/Replays";
    std::error_code ec;
    // With the error code, a missing folder gives no entries and a sum of zero. The upper limit
    // alone would accept that, hence the check that the sum is above zero.
    for (const auto& entry : fs::recursive_directory_iterator(replays, ec))
        if (entry.is_regular_file()) bytes += entry.file_size();
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(bytes, kRecordsBudgetBytes);
}

class CommittedGhostRecords : public drift::testing::PlayerCarTest, public ::testing::WithParamInterface<eTrack> {
protected:
    /// Carries a kinematic player car through the record's poses over the built track, no
    /// more than 2 m per physics step, in the count-down phase (laps and checkpoints are
    /// counted, the motor and resets rest). The car, for its lap count.
    carController* PlayOnKinematicCar(const ReplayXML& record) {
        // The caller plays several records in one test, so the scene and car of the previous
        // record are cleared first. The time settings and the track load follow the reset.
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        // A track that does not load is reported here and gives a null pointer, which the caller
        // checks before it looks at any laps.
        if (!LoadTrack(TRACKS::GetSceneNameFromTrack(GetParam()))) {
            ADD_FAILURE() << "the track does not load cleanly";
            return nullptr;
        }
        controller->gameCurrentState = GameState::GameCountDown;
        Steps(1); // the builder's markers go
        // Needs a record with at least one snapshot; the caller has checked that. The car is
        // created at this pose, so the loop below only has to move it onwards.
        const snapShot& first = *record.m_arSnapshots.front();
        carController* car = MakeCar(first.pos(), first.rot());
        if (!car) return nullptr;
        Steps(1);
        auto* body = car->GetComponent<engine::Rigidbody>();
        // A kinematic body is not moved by forces or gravity, so the car follows the recorded
        // poses and not its own driving.
        body->SetIsKinematic(true);
        // Nothing looks on: the render step then skips its pass over the track's renderers.
        for (engine::Camera* camera : engine::Camera::AllCameras()) camera->SetEnabled(false);
        // Takes neighbouring snapshots in pairs. Writing i + 1 < size() avoids subtracting from an
        // unsigned size, and a record with one snapshot makes no move at all.
        for (std::size_t i = 0; i + 1 < record.m_arSnapshots.size(); ++i) {
            const snapShot& a = *record.m_arSnapshots[i];
            const snapShot& b = *record.m_arSnapshots[i + 1];
            // Long gaps are split so that the car does not jump over a thin trigger between two
            // physics steps. A gap of 5 m gives ceil(2.5) = 3 steps of about 1.67 m. A gap of zero
            // still gives one step, so a change of rotation alone is applied.
            const int steps = std::max(1, static_cast<int>(std::ceil((b.pos() - a.pos()).Magnitude() / 2.0f)));
            // Starts at 1 because the pose of `a` was reached at the end of the previous pair. At
            // k == steps t is exactly 1, so each recorded pose is met without drift.
            for (int k = 1; k <= steps; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                body->MovePosition(Vector3::Lerp(a.pos(), b.pos(), t));
                body->MoveRotation(engine::Quaternion::Slerp(a.rot(), b.rot(), t));
                // Both moves are set before the step, so position and rotation change together.
                Steps(1);
            }
        }
        return car;
    }
};

// Works in three passes over one track's records: each file is parsed and its name checked, then
// each difficulty draws a replay, then every record is driven over the track and its lap triggers
// are counted.
TEST_P(CommittedGhostRecords, EachDifficultyReadsOneAndEveryRecordCompletesTheLapOverTheBuiltTrack) {
    const eTrack track = GetParam();
    const auto files = RecordFiles(DRIFT_ASSETS_DIR, track);
    ASSERT_GE(files.size(), 3u) << "one record per graded skill at least";

    // name -> snapshot count, of the records in name (= score) order.
    std::map<std::string, std::size_t> counts;
    std::vector<ReplayXML> records;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        std::string error;
        std::optional<ReplayXML> record = ReplayXML::Read(bytes, &error);
        ASSERT_TRUE(record.has_value()) << error;
        ASSERT_FALSE(record->m_arSnapshots.empty());
        // Strictly below MAXSNAP, so a record never fills the limit completely.
        EXPECT_LT(record->m_arSnapshots.size(), static_cast<std::size_t>(Replay::MAXSNAP));
        EXPECT_EQ(name, REPLAYS::ReplayName(record->m_arSnapshots.back()->score) + REPLAYS::REPLAY_EXTENSION)
            << "named by the score of its last snapshot";
        counts[name] = record->m_arSnapshots.size();
        records.push_back(std::move(*record));
    }

    // The reader draws each difficulty from its own third of the scores.
    std::vector<std::size_t> drawn;
    for (const eGameDifficulty difficulty : {eGameDifficulty::easy, eGameDifficulty::medium, eGameDifficulty::hard}) {
        Replay replay;
        ASSERT_TRUE(REPLAYS::ReadReplay(replay, difficulty, eReplayType::Leader, track));
        // The snapshot count serves as the mark by which the drawn record is recognised below.
        drawn.push_back(static_cast<std::size_t>(replay.m_nbSnaps));
    }
    // With exactly three files each third holds a single record, so the draw is fixed and can be
    // compared. With more files only the success of the reading is checked.
    if (files.size() == 3) {
        std::vector<std::size_t> inOrder;
        for (const auto& [name, count] : counts) inOrder.push_back(count);
        EXPECT_EQ(drawn, inOrder) << "easy the lowest score, hard the highest";
    }

    for (std::size_t r = 0; r < records.size(); ++r) {
        SCOPED_TRACE("record " + std::to_string(r));
        // The errors counted at the end of this pass should belong to this record alone.
        log.Clear();
        const carController* car = PlayOnKinematicCar(records[r]);
        ASSERT_NE(car, nullptr);
        // The track is loaded anew for each record, so the lap points are read from the controller
        // only after the drive.
        const auto& laps = controller->LapPointList();
        ASSERT_FALSE(laps.empty());
        // The count has to equal the number of lap points: a trigger that was missed leaves it
        // lower. The next two checks add that the car still counts as going forward and that the
        // lap is complete at the last point.
        EXPECT_EQ(car->lapCheckCount, static_cast<int>(laps.size()));
        EXPECT_TRUE(car->isGoingLapCheckForward);
        EXPECT_TRUE(car->IsLapComplete(laps.back().Get()));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
}

// Makes one test per track from GhostTracks(). The track's name becomes part of the test name, so
// it has to be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(GhostRecords, CommittedGhostRecords, ::testing::ValuesIn(drift::content::GhostTracks()),
                         [](const auto& info) { return std::string(TrackTypeName(info.param)); });

} // namespace ghost_run_recorder_test
