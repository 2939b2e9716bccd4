/*
 * Covers a collection of helpers: searching and switching objects in a hierarchy, loading a prefab
 * under a parent, writing time spans, small value functions, cached textures, debug panels and
 * analytics calls. The hierarchy tests share one fixed tree and compare objects by their path from
 * the root. The time-span tests supply their own language sheet, and the panel test draws through
 * a host component and reads the recorded elements back. Tests that draw random numbers seed the
 * generator first.
 */
#include "foundation/plugin/VxUtils.h"

#include "foundation/tests/text/LanguageTestFolder.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Screen.h"
#include "engine/math/Random.h"
#include "engine/ui/GuiElement.h"
#include "engine/ui/GuiLayout.h"
#include "engine/ui/GuiRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace VxUtilsTest {

// Runs the test's drawing code in its GUI pass.
class PanelHost : public engine::MonoBehaviour {
    ENGINE_CLASS(PanelHost, engine::MonoBehaviour)
public:
    std::function<void()> onGui;
    void OnGUI() override {
        // Calling an empty std::function throws, and the host may get a GUI pass before a test has
        // set its drawing code.
        if (onGui) onGui();
    }
};

} // namespace VxUtilsTest

namespace {

using engine::GameObject;
using engine::LogLevel;
using VxPlugin::VxUtils;
using Names = std::vector<std::string>;

// ---- Hierarchy ----------------------------------------------------------------------------

// car
//   body
//     wheel_fl
//     light        (inactive)
//       wheel_spare
//     mirror
//   mirror
//   wheels         (inactive)
//     wheel_rr
class VxUtilsHierarchyTest : public engine::testing::EngineTest {
protected:
    // The expected lists follow the order in which children are attached here. The name mirror is
    // used at two depths, so that a depth-first search can be told from a breadth-first one.
    void SetUp() override {
        EngineTest::SetUp();
        car = GameObject::Create("car");
        GameObject* body = Add(car, "body");
        Add(body, "wheel_fl");
        GameObject* light = Add(body, "light");
        Add(light, "wheel_spare");
        Add(body, "mirror");
        Add(car, "mirror");
        GameObject* wheels = Add(car, "wheels");
        Add(wheels, "wheel_rr");
        // Only light and wheels have their own flag off. wheel_spare and wheel_rr keep theirs on
        // and are inactive through their parents, a difference that several cases below depend on.
        light->SetActive(false);
        wheels->SetActive(false);
    }

    GameObject* Add(GameObject* parent, const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->GetTransform()->SetParent(parent->GetTransform());
        return child;
    }

    // "car/body/light": the object's names from the root.
    static std::string PathOf(const GameObject* go) {
        // A text for null lets a failed search be compared with an expected path like any other
        // result.
        if (!go) return "(none)";
        std::string path = go->GetName();
        // Walks up from the direct parent and puts each name in front: wheel_fl, body/wheel_fl,
        // car/body/wheel_fl.
        for (const GameObject* p = go->ParentObject(); p; p = p->ParentObject()) path = p->GetName() + "/" + path;
        return path;
    }
    static Names Paths(const std::vector<GameObject*>& objects) {
        Names paths;
        for (const GameObject* go : objects) paths.push_back(PathOf(go));
        return paths;
    }
    GameObject* At(const std::string& path) const {
        // Drops the four characters of "car/", because Find starts below the car. The path must
        // therefore be car itself or name an existing object under it.
        return path == "car" ? car : car->GetTransform()->Find(path.substr(4))->GetGameObject();
    }
    // Paths of the objects whose own flag is off.
    Names Inactive() const {
        Names off;
        // Passing true makes the walk enter inactive objects too, and returning true from the
        // callback keeps it going. The test is on the object's own flag, so wheel_spare is not
        // listed merely because light is off.
        car->VisitSubtree(true, [&](GameObject* go) {
            if (!go->ActiveSelf()) off.push_back(PathOf(go));
            return true;
        });
        return off;
    }

    GameObject* car = nullptr;
};

struct FindCase {
    const char* name;
    const char* childName;
    // Whether inactive objects may be found, including those that are inactive only through a
    // parent.
    bool includeInactive;
    const char* expected;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class VxUtilsFindTest : public VxUtilsHierarchyTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(VxUtilsFindTest, FindChildByNameSearchesDepthFirst) {
    const FindCase& c = GetParam();
    EXPECT_EQ(PathOf(VxUtils::FindChildByName(car, c.childName, c.includeInactive)), c.expected);
}

// The search starts with the parent, so looking for car finds the car itself. For mirror it
// finishes everything under body before it reaches the car's second child, so the deeper one is
// found first. wheel_spare has its own flag on but is still left out unless inactive objects are
// included, since its parent is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, VxUtilsFindTest,
    ::testing::Values(FindCase{"ParentItself", "car", false, "car"},
                      FindCase{"Grandchild", "wheel_fl", false, "car/body/wheel_fl"},
                      FindCase{"DepthBeforeBreadth", "mirror", false, "car/body/mirror"},
                      FindCase{"InactiveLeftOut", "light", false, "(none)"},
                      FindCase{"InactiveIncluded", "light", true, "car/body/light"},
                      FindCase{"UnderAnInactiveParentLeftOut", "wheel_spare", false, "(none)"},
                      FindCase{"UnderAnInactiveParentIncluded", "wheel_spare", true, "car/body/light/wheel_spare"},
                      FindCase{"NameMustMatchExactly", "wheel", true, "(none)"},
                      FindCase{"CaseMatters", "Body", true, "(none)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VxUtilsHierarchyTest, TrySetChildActiveChangesOnlyAFoundChild) {
    EXPECT_EQ(VxUtils::TrySetChildActive(car, "missing", false, true), nullptr);
    EXPECT_EQ(VxUtils::TrySetChildActive(car, "light", true, false), nullptr) << "inactive and not included";
    // The two failed calls leave the list as set-up made it.
    EXPECT_EQ(Inactive(), (Names{"car/body/light", "car/wheels"}));

    EXPECT_EQ(PathOf(VxUtils::TrySetChildActive(car, "light", true, true)), "car/body/light");
    // Switching light on is enough to make wheel_spare active, because its own flag was never off.
    EXPECT_TRUE(At("car/body/light/wheel_spare")->ActiveInHierarchy());
    EXPECT_EQ(PathOf(VxUtils::TrySetChildActive(car, "body", false, false)), "car/body");
    // light has left the list and body has joined it. The objects under body are not listed, as
    // only the flag of the found object changes.
    EXPECT_EQ(Inactive(), (Names{"car/body", "car/wheels"}));
}

// With a null parent, the helpers return null, an empty list or false, and the calls without a
// result must simply come back.
TEST_F(VxUtilsHierarchyTest, NullParentFindsAndChangesNothing) {
    EXPECT_EQ(VxUtils::FindChildByName(nullptr, "car", true), nullptr);
    EXPECT_EQ(VxUtils::TrySetChildActive(nullptr, "car", false, true), nullptr);
    VxUtils::SetAllChildActive(nullptr, false, true);
    VxUtils::SetAllImmediateChildActive(nullptr, false, true);
    VxUtils::DestroyAllChildren(nullptr);
    EXPECT_TRUE(VxUtils::GetChildrenWithKeyword(nullptr, "").empty());
    EXPECT_FALSE(VxUtils::IsParentOfChild(nullptr, car));
}

struct ActivationCase {
    const char* name;
    std::function<void(GameObject*)> change;
    // Paths of the objects whose own flag is off afterwards, in tree order. Objects that were off
    // from the start and were not changed belong here as well.
    Names inactiveAfter;
};

inline void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class VxUtilsActivationTest : public VxUtilsHierarchyTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(VxUtilsActivationTest, BulkActivationLeavesTheParentAlone) {
    GetParam().change(car);
    EXPECT_TRUE(car->ActiveSelf());
    EXPECT_EQ(Inactive(), GetParam().inactiveAfter);
}

// In the active-only rows, light and wheels appear in the results because they were already off,
// not because the call reached them. Switching on active objects only therefore leaves the
// starting state as it was. DirectChildrenOn switches wheels on but leaves light off, since light
// is a grandchild of the car.
INSTANTIATE_TEST_SUITE_P(
    Cases, VxUtilsActivationTest,
    ::testing::Values(
        ActivationCase{"AllOffActiveOnly", [](GameObject* car) { VxUtils::SetAllChildActive(car, false, false); },
                       // wheel_spare and wheel_rr were not reached: they are under inactive parents.
                       {"car/body", "car/body/wheel_fl", "car/body/light", "car/body/mirror", "car/mirror",
                        "car/wheels"}},
        ActivationCase{"AllOffIncludingInactive", [](GameObject* car) { VxUtils::SetAllChildActive(car, false, true); },
                       {"car/body", "car/body/wheel_fl", "car/body/light", "car/body/light/wheel_spare",
                        "car/body/mirror", "car/mirror", "car/wheels", "car/wheels/wheel_rr"}},
        ActivationCase{"AllOnActiveOnly", [](GameObject* car) { VxUtils::SetAllChildActive(car, true, false); },
                       {"car/body/light", "car/wheels"}},
        ActivationCase{"AllOnIncludingInactive", [](GameObject* car) { VxUtils::SetAllChildActive(car, true, true); },
                       {}},
        ActivationCase{"DirectChildrenOn",
                       [](GameObject* car) { VxUtils::SetAllImmediateChildActive(car, true, true); },
                       {"car/body/light"}},
        ActivationCase{"DirectChildrenOffActiveOnly",
                       [](GameObject* car) { VxUtils::SetAllImmediateChildActive(car, false, false); },
                       {"car/body", "car/body/light", "car/mirror", "car/wheels"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VxUtilsHierarchyTest, KeywordAndSubObjectListsFollowChildOrder) {
    // The keyword may stand anywhere in the name, so wheels matches too and is listed before the
    // wheel_rr inside it.
    EXPECT_EQ(Paths(VxUtils::GetChildrenWithKeyword(car, "wheel")),
              (Names{"car/body/wheel_fl", "car/body/light/wheel_spare", "car/wheels", "car/wheels/wheel_rr"}))
        << "a match is followed by the matches inside it; inactive objects count";
    EXPECT_TRUE(VxUtils::GetChildrenWithKeyword(car, "Wheel").empty()) << "case-sensitive";
    // The car itself is not part of its own list, which is why the mirror, having no children,
    // gives an empty one.
    EXPECT_EQ(Paths(VxUtils::GetAllSubObjects(car)),
              (Names{"car/body", "car/body/wheel_fl", "car/body/light", "car/body/light/wheel_spare",
                     "car/body/mirror", "car/mirror", "car/wheels", "car/wheels/wheel_rr"}));
    EXPECT_TRUE(VxUtils::GetAllSubObjects(At("car/mirror")).empty());
}

TEST_F(VxUtilsHierarchyTest, IsParentOfChildMeansAnyAncestor) {
    struct Case {
        const char* parent;
        const char* child;
        bool expected;
    };
    // The third row reverses the second, so the direction of the relation matters. The last row
    // shows that an object does not count as its own parent.
    const std::vector<Case> cases = {{"car", "car/body/light/wheel_spare", true},
                                     {"car/body", "car/body/light/wheel_spare", true},
                                     {"car/body/light/wheel_spare", "car/body", false},
                                     {"car/wheels", "car/body/wheel_fl", false},
                                     {"car", "car", false}};
    for (const Case& c : cases)
        EXPECT_EQ(VxUtils::IsParentOfChild(At(c.parent), At(c.child)), c.expected) << c.parent << " of " << c.child;
}

TEST_F(VxUtilsHierarchyTest, DestroyAllChildrenRemovesDirectChildrenAtTheFrameEnd) {
    GameObject* body = At("car/body");
    VxUtils::DestroyAllChildren(body);
    // The three are wheel_fl, light and mirror. Code that counts children right after the call
    // still sees them all.
    EXPECT_EQ(body->GetTransform()->ChildCount(), 3) << "not before the end of the frame";
    Frame();
    EXPECT_EQ(body->GetTransform()->ChildCount(), 0);
    // wheel_spare has gone together with its parent light, while body itself and its siblings
    // remain.
    EXPECT_EQ(Paths(VxUtils::GetAllSubObjects(car)),
              (Names{"car/body", "car/mirror", "car/wheels", "car/wheels/wheel_rr"}));
}

// ---- Resources under a parent -------------------------------------------------------------

class VxUtilsResourceTest : public foundation_testing::LanguageTestFolder {};

TEST_F(VxUtilsResourceTest, LoadResourceWithParentKeepsTheTemplatesLocalPlacement) {
    WriteResource("Prefabs/Marker.prefab", R"({"objects": [{"name": "Marker", "position": [1, 2, 3],
                                                            "rotation": [0, 90, 0], "scale": [2, 2, 2]}]})");
    GameObject* parent = GameObject::Create("holder");
    // The holder is moved and scaled so that local and world placement differ. If the marker kept
    // its world position (1, 2, 3), its local x would be (1 - 10) / 3 = -3 and not the expected 1.
    parent->GetTransform()->SetPosition(engine::Vector3(10.0f, 0.0f, 0.0f));
    parent->GetTransform()->SetLocalScale(engine::Vector3(3.0f, 3.0f, 3.0f));

    GameObject* marker = VxUtils::LoadResourceWithParent("Prefabs/Marker", parent);
    // Stops the test if loading failed, since everything below uses the marker.
    ASSERT_NE(marker, nullptr);
    engine::Transform* t = marker->GetTransform();
    EXPECT_EQ(t->GetParent(), parent->GetTransform());
    EXPECT_EQ(t->LocalPosition(), engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(t->LocalScale(), engine::Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_NEAR(t->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(log.Has(LogLevel::Info, "LoadResourceWithParent:holder"));
}

TEST_F(VxUtilsResourceTest, LoadResourceWithParentReportsABadPath) {
    // A path that leads to no resource gives null and a warning that names the path.
    EXPECT_EQ(VxUtils::LoadResourceWithParent("Prefabs/None", nullptr), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Invalid path for resource:Prefabs/None"));
}

// ---- Time-span texts ----------------------------------------------------------------------

using std::chrono::days;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

struct SpanCase {
    const char* name;
    // One of the three formatting functions named below, so that a single test body serves them
    // all.
    std::function<std::string(milliseconds)> format;
    milliseconds span;
    const char* expected;
};

inline void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class VxUtilsTimeSpanTest : public foundation_testing::LanguageTestFolder,
                            public ::testing::WithParamInterface<SpanCase> {
protected:
    void SetUp() override {
        LanguageTestFolder::SetUp();
        WriteSettings();
        // The short format has one entry for each largest unit, and the long texts have separate
        // entries for singular and plural, so 01 day and 02 days come from different keys. The
        // placeholders {0}, {1} and {2} mark where the numbers go.
        WriteSheet("EN", "MAIN",
                   {{"timespan_short_format_hms", "{0}h {1}m {2}s"},
                    {"timespan_short_format_ms", "{0}m {1}s"},
                    {"timespan_short_format_s", "{0}s"},
                    {"cloud_conflict_total_time_played_D", "{0} day"},
                    {"cloud_conflict_total_time_played_Ds", "{0} days"},
                    {"cloud_conflict_total_time_played_H", "{0} hour"},
                    {"cloud_conflict_total_time_played_Hs", "{0} hours"},
                    {"cloud_conflict_total_time_played_M", "{0} minute"},
                    {"cloud_conflict_total_time_played_Ms", "{0} minutes"}});
    }
};

TEST_P(VxUtilsTimeSpanTest, WritesTheSpan) {
    EXPECT_EQ(GetParam().format(GetParam().span), GetParam().expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Short names for the three functions under test, used in the format column of the rows below.
const auto Short = &VxUtils::GetShortFormatTimeSpan;
const auto Clock = &VxUtils::GetFormatTimeSpan;
const auto Long = &VxUtils::GetLongFormatTimeSpan;

// Short has no day part, so 1 day and 6 hours become 24 + 6 = 30h, and 100 hours keep only their
// first two digits, 10. Five seconds are written with minutes as 00m 05s, while exactly zero uses
// the seconds format. Negative spans give a fixed zero text with a one-digit first part. Long
// leaves out parts that are zero and drops seconds, so 59 seconds give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, VxUtilsTimeSpanTest,
    ::testing::Values(
        SpanCase{"ShortHours", Short, hours(3) + minutes(4) + seconds(5), "03h 04m 05s"},
        SpanCase{"ShortDaysCountAsHours", Short, days(1) + hours(6), "30h 00m 00s"},
        SpanCase{"ShortHoursCutToTwoDigits", Short, hours(100), "10h 00m 00s"},
        SpanCase{"ShortMinutes", Short, minutes(7) + seconds(9), "07m 09s"},
        SpanCase{"ShortAnyPositiveSpanTakesMinutes", Short, seconds(5), "00m 05s"},
        SpanCase{"ShortZero", Short, milliseconds(0), "00s"},
        SpanCase{"ShortNegative", Short, -seconds(5), "0m 00s"},
        SpanCase{"ClockSeconds", Clock, seconds(59), "00:59"},
        SpanCase{"ClockHours", Clock, hours(3) + minutes(4) + seconds(5), "03:04:05"},
        SpanCase{"ClockOneDay", Clock, days(1) + hours(2) + seconds(1), "01 day 02:00:01"},
        SpanCase{"ClockDays", Clock, days(3), "03 days 00:00:00"},
        SpanCase{"ClockNegative", Clock, -seconds(30), "0:00"},
        SpanCase{"LongDayAndHours", Long, days(1) + hours(2), "01 day 02 hours"},
        SpanCase{"LongAllParts", Long, days(2) + hours(1) + minutes(1) + seconds(59), "02 days 01 hour 01 minute"},
        SpanCase{"LongMinutesOnly", Long, minutes(45), "45 minutes"},
        SpanCase{"LongUnderAMinute", Long, seconds(59), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Values -------------------------------------------------------------------------------

TEST(VxUtilsValues, FloatPercentToIntPercentRoundsHalvesToEvenAndClamps) {
    struct Case {
        float fraction;
        int expected;
    };
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to 12 and 37.5
    // up to 38, the even neighbours. The sign is dropped, so -0.25 gives 25, and -1.5 becomes 150
    // and is limited to 100. NaN needs a defined result of its own, because converting it to int
    // is undefined in C++.
    const std::vector<Case> cases = {{0.125f, 12}, {0.375f, 38}, {0.5f, 50}, {-0.25f, 25}, {-1.5f, 100}, {1.0f, 100},
                                     {0.0f, 0},    {0.004f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(VxUtils::FloatPercentToIntPercent(c.fraction), c.expected) << c.fraction;
}

TEST(VxUtilsValues, ShuffleListKeepsTheElementsAndIsUnbiased) {
    // An empty list and a list of one are the edge cases: there is nothing to swap, and the call
    // must leave them unchanged.
    std::vector<int> empty;
    VxUtils::ShuffleList(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one = {"only"};
    VxUtils::ShuffleList(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});

    // Every order of three equally likely: about 1000 of each in 6000 shuffles (a shuffle
    // drawing from the whole list each time would give some orders 889 times, others 1111).
    engine::Random::InitState(17);
    std::map<std::vector<int>, int> counts;
    for (int run = 0; run < 6000; ++run) {
        // Every run starts from the same order. Shuffling the previous result again would let
        // earlier runs hide a bias.
        std::vector<int> list = {0, 1, 2};
        VxUtils::ShuffleList(list);
        ++counts[list];
    }
    // An order that never came up has no entry in the map, so the loop below could not notice it.
    // Three elements have 3 x 2 x 1 = 6 orders.
    ASSERT_EQ(counts.size(), 6u);
    // The tolerance of 90 is about three standard deviations of such a count, roughly 29 each, and
    // still below the 111 by which the biased shuffle would be off.
    for (const auto& [order, count] : counts) EXPECT_NEAR(count, 1000, 90) << order[0] << order[1] << order[2];
}

TEST(VxUtilsValues, ColoursAreOpaque) {
    engine::Random::InitState(3);
    for (int i = 0; i < 20; ++i) {
        const engine::Color c = VxUtils::GetRandomColor();
        EXPECT_EQ(c.a, 1.0f);
        // The colour parts are random, so only their range can be checked, while alpha has to be
        // exactly 1.
        for (float part : {c.r, c.g, c.b}) EXPECT_TRUE(part >= 0.0f && part <= 1.0f) << part;
    }
}

// ---- Debug panels -------------------------------------------------------------------------

TEST(VxUtilsTextures, MakeTexReusesOneTexturePerSizeAndColour) {
    engine::Texture* first = VxUtils::MakeTex(600, 1, engine::Color(0.0f, 0.0f, 0.0f, 0.7f));
    ASSERT_NE(first, nullptr);
    // Comparing pointers shows that the texture is reused; a new one with equal content would
    // fail.
    EXPECT_EQ(VxUtils::MakeTex(600, 1, engine::Color(0.0f, 0.0f, 0.0f, 0.7f)), first);
    engine::Texture* red = VxUtils::MakeTex(600, 1, engine::Color::red);
    EXPECT_NE(red, first);
    EXPECT_NE(VxUtils::MakeTex(600, 2, engine::Color::red), red);
    // Red is still found after a 600 x 2 texture was requested in between, so the helper keeps
    // more than the last texture.
    EXPECT_EQ(VxUtils::MakeTex(600, 1, engine::Color::red), red);
}

class VxUtilsLayoutBoxTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixes the screen size from which the expected rectangles are worked out. TearDown resets
        // it, so that other tests do not inherit it.
        engine::Screen::SetResolution(800, 600);
        host = GameObject::Create("panel")->AddComponent<VxUtilsTest::PanelHost>();
    }
    void TearDown() override {
        engine::Screen::ResetForTesting();
        EngineTest::TearDown();
    }
    // at() throws for an index that was not recorded, which fails the test instead of reading past
    // the end.
    const engine::GuiElement& Element(int index) const { return engine::GuiRecorder::Instance().Elements().at(index); }

    VxUtilsTest::PanelHost* host = nullptr;
};

TEST_F(VxUtilsLayoutBoxTest, PanelTakesHalfTheScreenCentredVertically) {
    struct Case {
        VxUtils::eLayoutBoxPosition position;
        float boxHeight;
        engine::Rect expected;
    };
    // Rectangles are x, y, width and height on the 800 x 600 screen. A box height of 0.5 gives 300
    // pixels, with (600 - 300) / 2 = 150 above it; 0.8 gives 480, with 60 above. The width is 400
    // on both sides, so the right-hand box starts at x = 400.
    const std::vector<Case> cases = {{VxUtils::eLayoutBoxPosition::left_of_screen, 0.5f, {0, 150, 400, 300}},
                                     {VxUtils::eLayoutBoxPosition::right_of_screen, 0.8f, {400, 60, 400, 480}}};
    for (const Case& c : cases) {
        // The lambda refers to the current row and is run by the Frame call below, while that row
        // is still in scope.
        host->onGui = [&] {
            VxUtils::BeginLayoutBox("panel-test", c.position, c.boxHeight);
            engine::GuiLayout::Label("line");
            VxUtils::EndLayoutBox();
        };
        Frame();
        const auto& elements = engine::GuiRecorder::Instance().Elements();
        // The four are the area, the vertical group, the scroll view and the label. The same count
        // in the second pass shows that the recorder does not carry elements over from the frame
        // before.
        ASSERT_EQ(elements.size(), 4u);
        EXPECT_EQ(Element(0).kind, engine::GuiElementKind::Area);
        // The place is optional and is dereferenced on the next line, so the test stops here if it
        // is not set.
        ASSERT_TRUE(Element(0).place.has_value());
        EXPECT_EQ(*Element(0).place, c.expected);
        EXPECT_EQ(Element(1).kind, engine::GuiElementKind::Vertical);
        EXPECT_EQ(Element(1).options.background, engine::Color(0.0f, 0.0f, 0.0f, 0.7f));
        EXPECT_EQ(Element(2).kind, engine::GuiElementKind::ScrollView);
        // The parent is given as an element index, and 2 is the scroll view checked above.
        EXPECT_EQ(Element(3).parent, 2) << "the content goes inside the scroll view";
    }
    // Scroll positions are kept under the panel's key, and both rows used the same one. at()
    // throws if drawing did not create the entry.
    EXPECT_EQ(VxUtils::ScrollPositions.at("panel-test"), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "every group closed in order";
}

// ---- Analytics ----------------------------------------------------------------------------

TEST(VxUtilsAnalytics, NothingHappensWithoutTheRegistry) {
    engine::LogCapture log;
    // The calls cover an event without a parameter and one each with an int, a 64-bit integer, a
    // floating-point number and a string. The value 1 << 40 does not fit into 32 bits, so it needs
    // the 64-bit form.
    VxUtils::TryLogAnalytics("age_gate");
    VxUtils::TryLogAnalytics("age_gate", "age", 18);
    VxUtils::TryLogAnalytics("age_gate", "id", std::int64_t{1} << 40);
    VxUtils::TryLogAnalytics("age_gate", "ratio", 0.5);
    VxUtils::TryLogAnalytics("age_gate", "country", std::string("DE"));
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
