/*
 * Tests the JSON form of reflected records, from the exact text written to the values read back
 * and the errors logged for bad text. Two sample records list their fields in Describe, and
 * writing and reading go by that list, nested records included. The fixture captures the log with
 * the console off, so a good read can be shown to log nothing and a bad one to give null and one
 * error block.
 */
#include "foundation/serialization/VxSerializableJson.h"

#include "engine/core/Log.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace json_test {

// The values jump from 1 to 4, so a round trip of Tutorial shows that the number is kept and not
// the position in the list.
enum class Mode : int { Off = 0, Career = 1, Tutorial = 4 };

class Lap : public engine::Reflected {
    ENGINE_CLASS(Lap, engine::Reflected)
public:
    float seconds = 60.0f;
    int position = 8;
    static void Describe(engine::ClassBuilder<Lap>& c) {
        c.Field("seconds", &Lap::seconds);
        c.Field("position", &Lap::position);
    }
};

class CheatSheet : public VxPlugin::VxSerializableJson {
    ENGINE_CLASS(CheatSheet, VxPlugin::VxSerializableJson)
public:
    bool enabled = false;
    int money = 1000;
    std::int64_t seed = 7;
    Mode mode = Mode::Career;
    float speed = 1.0f;
    double scale = 0.5;
    std::string name = "stock";
    engine::Vector3 start{1, 2, 3};
    engine::Quaternion facing;
    engine::Color32 paint{10, 20, 30, 40};
    std::vector<int> unlocked = {1, 2};
    std::vector<Lap> laps;
    Lap best;

    // The order of these calls is the order of the members in the JSON, which the first test
    // compares as one whole string, so moving a line here changes the expected text.
    static void Describe(engine::ClassBuilder<CheatSheet>& c) {
        c.Field("enabled", &CheatSheet::enabled);
        c.Field("money", &CheatSheet::money);
        c.Field("seed", &CheatSheet::seed);
        c.Field("mode", &CheatSheet::mode);
        c.Field("speed", &CheatSheet::speed);
        c.Field("scale", &CheatSheet::scale);
        c.Field("name", &CheatSheet::name);
        c.Field("start", &CheatSheet::start);
        c.Field("facing", &CheatSheet::facing);
        c.Field("paint", &CheatSheet::paint);
        c.Field("unlocked", &CheatSheet::unlocked);
        c.Field("laps", &CheatSheet::laps);
        c.Field("best", &CheatSheet::best);
    }
};

} // namespace json_test

namespace {

using engine::LogLevel;
using json_test::CheatSheet;
using json_test::Lap;
using json_test::Mode;
using VxPlugin::VxSerializableJson;

class VxSerializableJsonTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    engine::LogCapture log;
};

TEST_F(VxSerializableJsonTest, WritesOneCompactObjectInDeclarationOrder) {
    EXPECT_EQ(CheatSheet().ToJson(),
              R"({"enabled":false,"money":1000,"seed":7,"mode":1,"speed":1.0,"scale":0.5,"name":"stock",)"
              R"("start":[1.0,2.0,3.0],"facing":[0.0,0.0,0.0,1.0],"paint":[10,20,30,40],"unlocked":[1,2],)"
              R"("laps":[],"best":{"seconds":60.0,"position":8}})");
}

TEST_F(VxSerializableJsonTest, EveryFieldSurvivesARoundTrip) {
    CheatSheet sheet;
    sheet.enabled = true;
    sheet.money = -5;
    // This is -(2^53 + 1), which a double cannot hold exactly, so a detour through floating point
    // would change it.
    sheet.seed = -9007199254740993;
    sheet.mode = Mode::Tutorial;
    sheet.speed = 0.1f;
    // As a double the sum is 0.30000000000000004, not 0.3, so writing too few digits would fail
    // the exact comparison below.
    sheet.scale = 0.1 + 0.2;
    sheet.name = "\"quoted\" \\ é\n";
    sheet.start = {1e-7f, -2.5f, 3.4e38f};
    sheet.facing = {0.5f, 0.5f, -0.5f, 0.5f};
    sheet.paint = {255, 0, 1, 2};
    // The constructor fills this list with 1 and 2, so reading the empty array has to replace the
    // default, not keep it or append to it.
    sheet.unlocked = {};
    sheet.laps.resize(2);
    sheet.laps[1].seconds = 42.125f;
    sheet.best.position = 1;

    const std::string json = sheet.ToJson();
    std::unique_ptr<CheatSheet> back = VxSerializableJson::FromJson<CheatSheet>(json);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->enabled, true);
    EXPECT_EQ(back->money, -5);
    EXPECT_EQ(back->seed, -9007199254740993);
    EXPECT_EQ(back->mode, Mode::Tutorial);
    EXPECT_EQ(back->speed, 0.1f);
    EXPECT_EQ(back->scale, 0.1 + 0.2);
    EXPECT_EQ(back->name, sheet.name);
    EXPECT_EQ(back->start.x, 1e-7f);
    EXPECT_EQ(back->start.z, 3.4e38f);
    EXPECT_EQ(back->facing.z, -0.5f);
    EXPECT_EQ(back->paint, sheet.paint);
    EXPECT_TRUE(back->unlocked.empty());
    ASSERT_EQ(back->laps.size(), 2u);
    EXPECT_EQ(back->laps[1].seconds, 42.125f);
    EXPECT_EQ(back->best.position, 1);
    // Writing the copy again also covers values without a check of their own, such as start.y and
    // the first lap.
    EXPECT_EQ(back->ToJson(), json);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(VxSerializableJsonTest, TheStaticWriterTakesAnyRecord) {
    Lap lap;
    lap.position = 2;
    EXPECT_EQ(VxSerializableJson::ToJson(lap), R"({"seconds":60.0,"position":2})");
}

TEST_F(VxSerializableJsonTest, ReadingIgnoresUnknownMembersAndKeepsTheConstructorsDefaults) {
    std::unique_ptr<CheatSheet> sheet = VxSerializableJson::FromJson<CheatSheet>(
        R"({"money": 5, "turbo": true, "best": {"position": 3, "sector": 2}, "laps": [{"seconds": 1, "pit": 1}],)"
        R"( "extra": {"deep": [1, 2]}})");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->money, 5);
    EXPECT_EQ(sheet->best.position, 3);
    // The object for best names position alone, so seconds stays at 60. List elements follow the
    // same rule: the lap read below keeps position 8.
    EXPECT_EQ(sheet->best.seconds, 60.0f);
    ASSERT_EQ(sheet->laps.size(), 1u);
    EXPECT_EQ(sheet->laps[0].seconds, 1.0f);
    EXPECT_EQ(sheet->laps[0].position, 8);
    EXPECT_EQ(sheet->name, "stock");
    EXPECT_EQ(sheet->unlocked, (std::vector<int>{1, 2}));
    EXPECT_EQ(sheet->mode, Mode::Career);
    EXPECT_TRUE(log.Messages().empty());
}

struct BadJson {
    const char* name;
    std::string text;
    std::string message;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const BadJson& c, std::ostream* os) { *os << c.name; }

class VxSerializableJsonBadTextTest : public VxSerializableJsonTest, public ::testing::WithParamInterface<BadJson> {};

// Runs once for each text in the suite below. The read that ignores errors comes first and must
// leave the log empty, so the six messages counted afterwards all belong to the second read.
TEST_P(VxSerializableJsonBadTextTest, GivesNoneAndTheReportUnlessIgnored) {
    const BadJson& bad = GetParam();
    EXPECT_EQ(VxSerializableJson::FromJson<CheatSheet>(bad.text, true), nullptr);
    EXPECT_TRUE(log.Messages().empty());

    EXPECT_EQ(VxSerializableJson::FromJson<CheatSheet>(bad.text), nullptr);
    // Six lines are a single outer block, so even a parse error appears in the message and not as
    // a cause. The assertion ends the test early because the indexing below needs these entries.
    ASSERT_EQ(log.Messages().size(), 6u);
    EXPECT_EQ(log.Messages()[0].text, "--------- Outer Exception Data ---------");
    EXPECT_EQ(log.Messages()[1].text, "Message: " + bad.message);
    EXPECT_EQ(log.Messages()[3].text, "Source: VxPlugin.VxSerializableJson");
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
}

// The malformed text is 10 characters long, so offset 10 is its end. In the range case 3000000000
// exceeds the int maximum of 2147483647, and the message names the nested field by its path,
// best.position.
INSTANTIATE_TEST_SUITE_P(
    Texts, VxSerializableJsonBadTextTest,
    ::testing::Values(
        BadJson{"Malformed", R"({"money": )",
                "JSON parse error at offset 10: syntax error while parsing value - unexpected end of input; expected "
                "'[', '{', or a literal"},
        BadJson{"NotAnObject", "[1, 2]", "expected a JSON object of fields, got array"},
        BadJson{"WrongKind", R"({"money": "lots", "speed": 2})", R"(field "money": expected an integer, got "lots")"},
        BadJson{"OutOfRange", R"({"best": {"position": 3000000000}})", R"(field "best.position": 3000000000 is out of range)"}),
    [](const ::testing::TestParamInfo<BadJson>& info) { return std::string(info.param.name); });

} // namespace
