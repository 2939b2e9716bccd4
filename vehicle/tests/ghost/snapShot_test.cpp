/*
 * Checks how a snapShot becomes a JSON table of texts and is read back. Writing fills a table that
 * the snapshot owns and hands out by reference; reading stores the fields of a JSON text and
 * returns the parsed table, or null when the text is no object. Several tests start from one
 * filled state, so that a value wrongly kept or lost shows. The last two pin the written
 * timestamp, which follows game time offline and the network clock online.
 */
#include "vehicle/ghost/snapShot.h"

#include "foundation/game/CONST.h"
#include "foundation/testing/GameTest.h"
#include "multiplayer/eMMType.h"
#include "race/flow/TimeManager.h"

#include "engine/codec/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace snapShot_test {

using engine::LogLevel;

class SnapShotTest : public drift::testing::GameTest {
protected:
    // A state with every field set, so that a reader that skips a field shows.
    static snapShot Filled() {
        snapShot s;
        s.pos({12.5f, 0.31f, -40.2f});
        s.rot({0.0f, 0.70710677f, 0.0f, 0.70710677f});
        // The 1e-5 here and the -1.2345678e7 below are written in exponent form, which the reader
        // must accept too.
        s.vel({3.1f, 1e-5f, -8.4f});
        s.avel({123456.789f, 0.2f, -1.2345678e7f});
        s.motorSpeed = 41.7f;
        s.carSpeed = 27.9f;
        s.slideSpeed = 10.4f;
        s.steer = -0.35f;
        // Beyond the 2,147,483,647 of 32 bits, and with eleven digits too long for the seven that
        // a float's text keeps.
        s.score = 99'999'999'999;
        s.gear = -1;
        return s;
    }
    // Lists the floats in the order of their table keys, so an index means the same field in two
    // lists. The integers score and gear are compared apart, exactly.
    static std::vector<float> Floats(const snapShot& s) {
        return {s.px, s.py, s.pz, s.qx, s.qy, s.qz, s.qw, s.vx, s.vy, s.vz,
                s.vax, s.vay, s.vaz, s.motorSpeed, s.carSpeed, s.slideSpeed, s.steer};
    }
};

TEST_F(SnapShotTest, WrittenAndReadBackKeepsSevenDigitsAndTheIntegersExactly) {
    snapShot original = Filled();
    const engine::Json& table = original.SerializedJSON();
    std::vector<std::string> keys;
    for (const auto& [key, value] : table.items()) {
        keys.push_back(key);
        EXPECT_TRUE(value.is_string()) << key;
    }
    // The order counts as well as the names: keys stay as they were inserted, with the timestamp
    // last.
    EXPECT_THAT(keys, ::testing::ElementsAre("px", "py", "pz", "qx", "qy", "qz", "qw", "vx", "vy", "vz", "vax", "vay",
                                             "vaz", "motor_speed", "car_speed", "slide_speed", "steer", "score", "gear",
                                             "timestamp"));
    EXPECT_EQ(table["px"], "12.5");
    EXPECT_EQ(table["vy"], "1E-05");
    EXPECT_EQ(table["vaz"], "-1.234568E+07");
    EXPECT_EQ(table["score"], "99999999999");
    EXPECT_EQ(table["gear"], "-1");

    snapShot copy;
    ASSERT_NE(copy.DeserializedJSON(engine::WriteJson(table)), nullptr);
    const std::vector<float> want = Floats(original);
    const std::vector<float> got = Floats(copy);
    // The tolerance grows with the value, since seven digits round by at most 5e-7 of it. vaz
    // comes back as -12345680 for -12345678, off by 2 where about 7.4 is allowed; a zero must
    // return as exactly zero.
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], std::fabs(want[i]) * 6e-7f) << "field " << i;
    EXPECT_EQ(copy.score, original.score);
    EXPECT_EQ(copy.gear, original.gear);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

// One text and the values expected after reading it over a filled snapshot. A 0 stands for a
// missing key as well as for a rejected value.
struct ReadCase {
    const char* label;
    const char* json;
    float px;
    float py;
    std::int64_t score;
    std::int32_t gear;
};

TEST_F(SnapShotTest, TheReaderStoresZeroForAnythingButFiniteTextAndGoesOn) {
    // The limits are missed by one: 2147483648 is the first value past int32 and
    // 9223372036854775808 the first past int64. 1e39 exceeds the largest float, about 3.4e38.
    // Integers take neither a point nor an exponent, even for a whole number such as "42.0".
    const std::vector<ReadCase> cases = {
        {"all texts", R"({"px": "1.5", "score": "42", "gear": "3"})", 1.5f, 0.0f, 42, 3},
        {"exponent float", R"({"px": "-2.5E-03", "score": "-7", "gear": "0"})", -2.5e-3f, 0.0f, -7, 0},
        {"unquoted px", R"({"px": 1.5, "score": "42", "gear": "3"})", 0.0f, 0.0f, 42, 3},
        {"nested px", R"({"px": {"v": "1.5"}, "score": "42", "gear": "3"})", 0.0f, 0.0f, 42, 3},
        {"missing keys", R"({"py": "2"})", 0.0f, 2.0f, 0, 0},
        {"reverse gear", R"({"gear": "-1"})", 0.0f, 0.0f, 0, -1},
        {"score with a point", R"({"score": "42.0", "gear": "2"})", 0.0f, 0.0f, 0, 2},
        {"score in exponent form", R"({"score": "4.2E+01", "gear": "2"})", 0.0f, 0.0f, 0, 2},
        {"gear with a point", R"({"score": "5", "gear": "2.0"})", 0.0f, 0.0f, 5, 0},
        {"gear beyond int32", R"({"score": "5", "gear": "2147483648"})", 0.0f, 0.0f, 5, 0},
        {"score beyond int64", R"({"score": "9223372036854775808", "gear": "1"})", 0.0f, 0.0f, 0, 1},
        {"NaN", R"({"px": "NaN", "gear": "1"})", 0.0f, 0.0f, 0, 1},
        {"Infinity", R"({"px": "Infinity", "gear": "1"})", 0.0f, 0.0f, 0, 1},
        {"-Infinity", R"({"px": "-Infinity", "gear": "1"})", 0.0f, 0.0f, 0, 1},
        {"beyond float", R"({"px": "1e39", "gear": "1"})", 0.0f, 0.0f, 0, 1},
        {"not a number", R"({"px": "far", "gear": "1"})", 0.0f, 0.0f, 0, 1},
        {"empty text", R"({"px": "", "gear": "1"})", 0.0f, 0.0f, 0, 1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        snapShot s = Filled();
        const std::unique_ptr<engine::Json> table = s.DeserializedJSON(c.json);
        ASSERT_NE(table, nullptr);
        // The returned table holds the input as parsed, including entries whose field was stored
        // as 0.
        EXPECT_EQ(*table, engine::ParseJson(c.json).value);
        EXPECT_EQ(s.px, c.px);
        EXPECT_EQ(s.py, c.py);
        EXPECT_EQ(s.steer, 0.0f); // never given: 0, not the old value
        EXPECT_EQ(s.score, c.score);
        EXPECT_EQ(s.gear, c.gear);
    }
    // The log is not cleared between cases, so this covers them all: a bad field becomes 0
    // silently.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(SnapShotTest, TheTimestampIsLeftInTheReturnedTable) {
    snapShot s;
    const std::unique_ptr<engine::Json> table = s.DeserializedJSON(R"({"px": "1", "timestamp": "1234.50"})");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ((*table)["timestamp"], "1234.50");
}

TEST_F(SnapShotTest, TextThatIsNotAnObjectIsLoggedAndChangesNothing) {
    // Besides broken and empty text, this covers valid JSON of other kinds: an array, a string, a
    // number and null.
    for (const char* text : {R"({"px": "1.5")", R"(["1.5"])", R"("px")", "12", "", "null"}) {
        SCOPED_TRACE(text);
        // Needed for the count of exactly one warning below, which would otherwise add up over the
        // texts.
        log.Clear();
        snapShot s = Filled();
        EXPECT_EQ(s.DeserializedJSON(text), nullptr);
        EXPECT_EQ(Floats(s), Floats(Filled()));
        EXPECT_EQ(s.score, Filled().score);
        EXPECT_EQ(s.gear, Filled().gear);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "snapShot.DeserializedJSON: \"" + std::string(text) + "\""));
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "the snapshot is left unchanged."));
    }
}

TEST_F(SnapShotTest, EveryWriteRefillsTheSameTable) {
    snapShot s;
    s.px = 1.0f;
    s.gear = 2;
    // The address is kept, not the content: a reference from an earlier write shows the new values
    // after the next one.
    const engine::Json* first = &s.SerializedJSON();
    s.px = 2.5f;
    s.gear = -1;
    const engine::Json* second = &s.SerializedJSON();
    EXPECT_EQ(first, second);
    EXPECT_EQ((*second)["px"], "2.5");
    EXPECT_EQ((*second)["gear"], "-1");
    // Seventeen floats, score, gear and timestamp: a refill overwrites entries and adds none.
    EXPECT_EQ(second->size(), 20u);
}

TEST_F(SnapShotTest, CopiesTakeTheStateButNeverTheTable) {
    snapShot source = Filled();
    const engine::Json* sourceTable = &source.SerializedJSON();

    snapShot copied(source);
    EXPECT_EQ(Floats(copied), Floats(source));
    EXPECT_EQ(copied.score, source.score);
    EXPECT_EQ(copied.gear, source.gear);
    // With a shared table, writing the copy would change what holders of the source's table read.
    EXPECT_NE(&copied.SerializedJSON(), sourceTable);

    snapShot assigned;
    const engine::Json* ownTable = &assigned.SerializedJSON();
    assigned = source;
    EXPECT_EQ(Floats(assigned), Floats(source));
    EXPECT_EQ(assigned.gear, -1);
    // Assignment replaces the fields but leaves the target its own table, so references taken
    // before it still hold and show the new state after this write.
    const engine::Json& refilled = assigned.SerializedJSON();
    EXPECT_EQ(&refilled, ownTable);
    EXPECT_EQ(refilled["px"], "12.5");
    EXPECT_EQ(&source.SerializedJSON(), sourceTable);
}

TEST_F(SnapShotTest, OfflineTheTimestampIsGameTimeMillisecondsAtTheTimeScale) {
    engine::Time::SetTimeScale(2.0f);
    Frames(60, 1.0 / 60.0); // one real second
    snapShot s;
    const std::string text = s.SerializedJSON()["timestamp"].get<std::string>();
    const std::optional<double> stamp = engine::ParseDouble(text);
    ASSERT_TRUE(stamp.has_value());
    // The point is third from the end, so there are two decimals, as in "2000.00".
    EXPECT_EQ(text.find('.'), text.size() - 3);
    EXPECT_NEAR(*stamp, 2000.0, 0.01);
    // Real seconds times 1000 for milliseconds and times 2 for the time scale.
    EXPECT_NEAR(*stamp, engine::Time::UnscaledTime() * 2000.0, 0.01);
}

TEST_F(SnapShotTest, OnlineTheTimestampIsTheNetworkClock) {
    CONST::MM_TYPE = eMMType::online;
    engine::Time::SetTimeScale(2.0f);
    snapShot s;
    EXPECT_EQ(s.SerializedJSON()["timestamp"].get<std::string>(), "0.00") << "no network clock in the scene";

    auto* clock = engine::GameObject::Create("NtTimer")->AddComponent<TimeManager>();
    clock->Init();
    Frames(1, 0.05);           // the first request goes out on the clock's first frame
    Frames(5, 0.05);           // answered a quarter real second later
    clock->Synchronize(5000.0); // a round trip of 500 game ms: the server is 250 ms on
    Frames(10, 0.05);          // half a real second later
    const std::string text = s.SerializedJSON()["timestamp"].get<std::string>();
    // 5000 from the server, 250 for half the round trip and 500 for ten frames of 0.05 s. After
    // synchronizing, the clock runs in real milliseconds; at time scale 2 game time would have
    // added 1000 and given 6250.
    EXPECT_EQ(text, "5750.00");
}

} // namespace snapShot_test
