/*
 * Checks how a checkpoint takes its number and branch from its object's name, and how the level
 * parser then links the checkpoints, gives them track directions and registers them as a path.
 * Each test first adds named, positioned checkpoints, then calls setupCheckpoints once, and
 * finally inspects the links, the directions and the path controller's list. The order matters: a
 * checkpoint reads its name while its component is being added, and the linking works from the
 * numbers stored then. Expected directions are worked out from the positions, on the ground plane
 * with y at 0.
 */
#include "race/track/CheckPoint.h"

#include "race/track/LevelParser.h"
#include "vehicle/ghost/AIPath.h"
#include "vehicle/ghost/AIPathController.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace CheckPoint_test {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

// Puts the path controller and the level parser on one "GameController" object and keeps the added
// checkpoints by name. The pointers held here are plain observers; the components belong to their
// game objects.
class CheckPointTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* race = GameObject::Create("GameController");
        paths = race->AddComponent<AIPathController>();
        parser = race->AddComponent<LevelParser>();
    }

    /// A checkpoint object at `position` (x, z on the ground).
    CheckPoint* Add(const std::string& name, float x, float z) {
        // The object gets its name before the component is added, because the checkpoint reads its
        // number from that name inside AddComponent. Naming it afterwards would leave the number
        // at -1 and log a warning.
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(Vector3(x, 0, z));
        CheckPoint* c = go->AddComponent<CheckPoint>();
        m_byName[name] = c;
        return c;
    }
    // Lookup uses the exact spelling given to Add, so "CP_0004" and "cp_0004" are different keys
    // here even though the linking ignores case. An unknown name throws instead of yielding a null
    // checkpoint.
    CheckPoint* operator[](const std::string& name) { return m_byName.at(name); }

    /// The unit vector from checkpoint `from` towards `to` (a point).
    Vector3 Towards(const std::string& from, const Vector3& to) {
        return (to - (*this)[from]->GetTransform()->Position()).Normalized();
    }
    Vector3 At(const std::string& name) { return (*this)[name]->GetTransform()->Position(); }

    // Compares by the length of the difference, since normalising leaves rounding errors that
    // exact equality would reject. Directions that are expected to be untouched are compared
    // exactly with zero instead.
    static void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
        EXPECT_LT((actual - expected).Magnitude(), 1e-5f) << what << ": " << actual << " vs " << expected;
    }

    AIPathController* paths = nullptr;
    LevelParser* parser = nullptr;

private:
    std::map<std::string, CheckPoint*> m_byName;
};

// ---- Names ---------------------------------------------------------------------------------

struct NameCase {
    const char* name;
    // -1 when the name has no valid number.
    int number;
    // 0 on the main track, 1 for the suffix "_a" and 2 for "_b".
    int splitId;
    bool warned;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase. Without it a failing case would be reported as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class CheckPointNameTest : public CheckPointTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CheckPointNameTest, FourDigitsAfterTheFirstUnderscoreNumberItOrOneWarningSaysWhy) {
    const NameCase& c = GetParam();
    CheckPoint* checkPoint = nullptr;
    EXPECT_NO_THROW(checkPoint = Add(c.name, 0, 0));
    EXPECT_EQ(checkPoint->number, c.number) << "read inside AddComponent";
    EXPECT_EQ(checkPoint->splitId, c.splitId);
    EXPECT_EQ(checkPoint->IsSplitCheckpoint(), c.splitId != 0);
    // Linking, path building and later reads use the stored number: one warning per name.
    Add("cp_9999", 0, 10);
    // The added cp_9999 has a valid name, so any warning counted below comes from the name under
    // test, and a second one would mean the linking had parsed that name again.
    parser->setupCheckpoints();
    EXPECT_EQ(checkPoint->number, c.number);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1u : 0u);
    if (c.warned) {
        EXPECT_TRUE(log.Has(LogLevel::Warning, "CheckPoint.Awake: the name \"" + std::string(c.name) +
                                                   "\" has no four-digit number 0000..9999 after its first \"_\"; "
                                                   "its number is -1."));
    }
}

// Exactly four characters after the first underscore are read and all must be digits: "cp_00123"
// gives 0012, hence 12, while a sign or a space in one of the four places fails. In
// "track_cp_0001" the first underscore is followed by "cp_0", so there is no number. The branch
// suffix is judged separately and is case-sensitive: "cp_00x2_a" has no number but is still on
// branch 1, and "CP_0007_A" has a number but no branch.
INSTANTIATE_TEST_SUITE_P(Names, CheckPointNameTest,
                         ::testing::Values(NameCase{"cp_0012", 12, 0, false}, NameCase{"cp_0012_a", 12, 1, false},
                                           NameCase{"cp_0012_b", 12, 2, false}, NameCase{"cp_0000", 0, 0, false},
                                           NameCase{"cp_00123", 12, 0, false}, NameCase{"CP_0007_A", 7, 0, false},
                                           NameCase{"cp_0007_c", 7, 0, false}, NameCase{"cp_12", -1, 0, true},
                                           NameCase{"cp_00x2_a", -1, 1, true}, NameCase{"cp_+012", -1, 0, true},
                                           NameCase{"cp_ 012", -1, 0, true}, NameCase{"cp_-012", -1, 0, true},
                                           NameCase{"cp_", -1, 0, true}, NameCase{"cp0012", -1, 0, true},
                                           NameCase{"track_cp_0001", -1, 0, true}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // The index keeps the generated test names distinct, whatever
                             // CaseName makes of names that differ only in a sign or a space.
                             return engine::testing::CaseName(info.param.name) + "_" +
                                    std::to_string(info.index);
                         });

// ---- Linking -------------------------------------------------------------------------------

TEST_F(CheckPointTest, AForkLinksEachBranchAndPointsTheLastMainCheckpointBetweenThem) {
    // Made out of order: the linking sorts by name, case-insensitively.
    Add("cp_0006_b", 10, 20);
    // The layout is a main track 3, 4 that forks into 5a, 6a on the left and 5b, 6b on the right,
    // and merges again at 7 before 8.
    Add("cp_0005_a", -10, 10);
    Add("CP_0004", 0, 0);
    Add("cp_0007", 0, 30);
    Add("cp_0005_b", 10, 10);
    Add("cp_0003", 0, -10);
    Add("cp_0006_a", -10, 20);
    Add("cp_0008", 0, 45);
    parser->setupCheckpoints();

    struct Link {
        const char* name;
        const char* prev;
        const char* next;
    };
    // A checkpoint has a single link each way, so the fork and the merge can each name only one
    // branch. CP_0004 leads on to the first branch, cp_0005_a, while both branches point back to
    // it. At the merge both branch ends lead to cp_0007, whose own back link is cp_0006_b, the
    // later of the two in name order.
    for (const Link& l : {Link{"cp_0003", nullptr, "CP_0004"}, Link{"CP_0004", "cp_0003", "cp_0005_a"},
                          Link{"cp_0005_a", "CP_0004", "cp_0006_a"}, Link{"cp_0006_a", "cp_0005_a", "cp_0007"},
                          Link{"cp_0005_b", "CP_0004", "cp_0006_b"}, Link{"cp_0006_b", "cp_0005_b", "cp_0007"},
                          Link{"cp_0007", "cp_0006_b", "cp_0008"}, Link{"cp_0008", "cp_0007", nullptr}}) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ((*this)[l.name]->prevCheckpoint.Get(), l.prev ? (*this)[l.prev] : nullptr);
        EXPECT_EQ((*this)[l.name]->nextCheckPoint.Get(), l.next ? (*this)[l.next] : nullptr);
    }
    // Both the last checkpoint before the fork and the first one after the merge count as split
    // edges; a checkpoint inside a branch does not.
    EXPECT_TRUE((*this)["CP_0004"]->IsAtSplitEdge());
    EXPECT_TRUE((*this)["cp_0007"]->IsAtSplitEdge());
    EXPECT_FALSE((*this)["cp_0003"]->IsAtSplitEdge());
    EXPECT_FALSE((*this)["cp_0005_a"]->IsAtSplitEdge());

    // The branches start at (-10, 0, 10) and (10, 0, 10), so their midpoint is (0, 0, 10) and the
    // direction from the origin is (0, 0, 1). Aiming at the linked successor cp_0005_a would tilt
    // it to the left.
    ExpectNear((*this)["CP_0004"]->trackDirection, Vector3(0, 0, 1), "between the branches' first checkpoints");
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"cp_0003", "CP_0004"},
                                                                                 {"cp_0005_a", "cp_0006_a"},
                                                                                 {"cp_0006_a", "cp_0007"},
                                                                                 {"cp_0005_b", "cp_0006_b"},
                                                                                 {"cp_0006_b", "cp_0007"},
                                                                                 {"cp_0007", "cp_0008"}})
        ExpectNear((*this)[from]->trackDirection, Towards(from, At(to)), from);
    EXPECT_EQ((*this)["cp_0008"]->trackDirection, Vector3::zero) << "the last one is never processed";

    // All branches go into one path in name order, so same-numbered checkpoints of the two
    // branches stand next to each other. The list is therefore not a drivable sequence of links.
    ASSERT_EQ(paths->aiPathList.size(), 1u);
    std::vector<std::string> order;
    for (const auto& h : paths->aiPathList[0]->checkPoints) order.push_back(h->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"cp_0003", "CP_0004", "cp_0005_a", "cp_0005_b", "cp_0006_a",
                                               "cp_0006_b", "cp_0007", "cp_0008"}));
}

// The missing number 8 does not break the links, which join 7 and 9, but it does change the
// direction of 7. That checkpoint copies the direction of 6, about (0.707, 0, 0.707), where aiming
// at cp_0009 would give (1, 0, 0).
TEST_F(CheckPointTest, APlainChainPointsEachAtTheNextAndCopiesThePredecessorBeforeAGap) {
    Add("cp_0005", 0, 0);
    Add("cp_0006", 0, 10);
    Add("cp_0007", 10, 20);
    Add("cp_0009", 30, 20);
    Add("cp_0010", 30, 40);
    parser->setupCheckpoints();

    EXPECT_EQ((*this)["cp_0005"]->prevCheckpoint.Get(), nullptr);
    EXPECT_EQ((*this)["cp_0010"]->nextCheckPoint.Get(), nullptr);
    EXPECT_EQ((*this)["cp_0007"]->nextCheckPoint.Get(), (*this)["cp_0009"]);
    EXPECT_EQ((*this)["cp_0009"]->prevCheckpoint.Get(), (*this)["cp_0007"]);
    ExpectNear((*this)["cp_0005"]->trackDirection, Vector3(0, 0, 1), "cp_0005");
    ExpectNear((*this)["cp_0006"]->trackDirection, Towards("cp_0006", At("cp_0007")), "cp_0006");
    ExpectNear((*this)["cp_0007"]->trackDirection, (*this)["cp_0006"]->trackDirection, "7 before the gap");
    ExpectNear((*this)["cp_0009"]->trackDirection, Vector3(0, 0, 1), "cp_0009");
    EXPECT_EQ((*this)["cp_0010"]->trackDirection, Vector3::zero);
    for (const char* name : {"cp_0005", "cp_0006", "cp_0007", "cp_0009", "cp_0010"})
        EXPECT_FALSE((*this)[name]->IsAtSplitEdge()) << name;
}

// Branch b has no checkpoint 6, so cp_0005_b links straight to the merge. The numbers 5 and 7 are
// not consecutive, so its direction is copied from cp_0004. That one aims at the midpoint (0, 0,
// 12.5) of the two branch starts and is (0, 0, 1).
TEST_F(CheckPointTest, AShorterBranchLinksItsLastCheckpointToTheMerge) {
    Add("cp_0003", 0, -10);
    Add("cp_0004", 0, 0);
    Add("cp_0005_a", -10, 10);
    Add("cp_0006_a", -10, 20);
    Add("cp_0005_b", 10, 15);
    Add("cp_0007", 0, 30);
    parser->setupCheckpoints();

    EXPECT_EQ((*this)["cp_0005_b"]->prevCheckpoint.Get(), (*this)["cp_0004"]);
    EXPECT_EQ((*this)["cp_0005_b"]->nextCheckPoint.Get(), (*this)["cp_0007"]);
    EXPECT_EQ((*this)["cp_0006_a"]->nextCheckPoint.Get(), (*this)["cp_0007"]);
    EXPECT_EQ((*this)["cp_0007"]->prevCheckpoint.Get(), (*this)["cp_0006_a"]) << "the later link in name order wins";
    ExpectNear((*this)["cp_0004"]->trackDirection, Towards("cp_0004", (At("cp_0005_a") + At("cp_0005_b")) * 0.5f),
               "cp_0004");
    ExpectNear((*this)["cp_0005_b"]->trackDirection, (*this)["cp_0004"]->trackDirection, "5 to 7 is a gap");
}

// With no main checkpoint after the fork there is no merge to find. The search from cp_0002_b then
// ends on the last entry of the list, although that entry belongs to the other branch.
TEST_F(CheckPointTest, ABranchRunningToTheEndOfTheListEndsOnTheLastCheckpoint) {
    Add("cp_0001", 0, 0);
    Add("cp_0002_a", -5, 10);
    Add("cp_0002_b", 5, 10);
    Add("cp_0003_a", -5, 20);
    parser->setupCheckpoints();
    EXPECT_EQ((*this)["cp_0002_b"]->nextCheckPoint.Get(), (*this)["cp_0003_a"]) << "the last one looked at";
    EXPECT_EQ((*this)["cp_0003_a"]->prevCheckpoint.Get(), (*this)["cp_0002_b"]);
}

// One checkpoint gives the linking no pair to work on, yet a path holding just that checkpoint is
// still registered.
TEST_F(CheckPointTest, ASingleCheckpointIsLeftUnlinkedAndStillReachesThePath) {
    CheckPoint* only = Add("cp_0001", 4, 4);
    parser->setupCheckpoints();
    EXPECT_EQ(only->prevCheckpoint.Get(), nullptr);
    EXPECT_EQ(only->nextCheckPoint.Get(), nullptr);
    EXPECT_EQ(only->trackDirection, Vector3::zero);
    ASSERT_EQ(paths->aiPathList.size(), 1u);
    ASSERT_EQ(paths->aiPathList[0]->checkPoints.size(), 1u);
    EXPECT_EQ(paths->aiPathList[0]->checkPoints[0].Get(), only);
}

// An empty scene is an accepted case: no empty path is registered and nothing is logged.
TEST_F(CheckPointTest, NoCheckpointsGiveNoPath) {
    parser->setupCheckpoints();
    EXPECT_TRUE(paths->aiPathList.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// A gap normally copies the predecessor's direction, but the first checkpoint has none. It falls
// back to aiming across the gap, from (0, 0, 0) to (10, 0, 10), which is about (0.707, 0, 0.707).
TEST_F(CheckPointTest, TheFirstCheckpointBeforeAGapPointsAtItsSuccessor) {
    Add("cp_0001", 0, 0);
    Add("cp_0003", 10, 10);
    Add("cp_0004", 10, 30);
    parser->setupCheckpoints();
    ExpectNear((*this)["cp_0001"]->trackDirection, Towards("cp_0001", At("cp_0003")), "no predecessor to copy");
    ExpectNear((*this)["cp_0003"]->trackDirection, Vector3(0, 0, 1), "cp_0003");
}

TEST_F(CheckPointTest, WithoutAPathRegistryTheLinkingWarnsAndStillLinks) {
    // Immediate destruction removes the controller before the parser looks for it. The fixture's
    // pointer is not reset, so this test must not use paths from here on.
    engine::Object::DestroyImmediate(paths);
    Add("cp_0001", 0, 0);
    Add("cp_0002", 0, 10);
    parser->setupCheckpoints();
    EXPECT_EQ((*this)["cp_0001"]->nextCheckPoint.Get(), (*this)["cp_0002"]);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "LevelParser.setupCheckpoints: there is no AIPathController"));
}

} // namespace CheckPoint_test
