/*
 * Pins the XML form of a replay record in both directions: the exact text Write produces, and what
 * Read accepts, ignores or refuses. A test either builds a record from snapshots, writes it and
 * reads the text back, or hands Read a literal record. Read returns an empty optional on failure
 * and, when given an error string, fills it with the reason; for a bad value that is the
 * snapshot's zero-based position, the field and the offending text. The tests share no state, only
 * static helpers that build snapshots and XML fragments.
 */
#include "race/replay/ReplayXML.h"

#include "foundation/testing/GameTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ReplayXML_test {

using ::testing::HasSubstr;

class ReplayXMLTest : public drift::testing::GameTest {
protected:
    // The record's list takes ownership of its snapshots, hence the unique_ptr. Fields not set
    // here stay 0, which the expected text of the second snapshot in the first test relies on.
    static std::unique_ptr<snapShot> Snap(float px, std::int64_t score = 0, std::int32_t gear = 0) {
        auto s = std::make_unique<snapShot>();
        s->px = px;
        s->score = score;
        s->gear = gear;
        return s;
    }
    // The text goes in unescaped, so it must not contain markup characters.
    static std::string Element(const std::string& name, const std::string& text) {
        return "<" + name + ">" + text + "</" + name + ">";
    }
    /// A record of one snapshot element holding `fields`.
    static std::string OneSnapshot(const std::string& fields, const std::string& rootAttributes = "") {
        // The attributes follow the tag name directly, so a non-empty rootAttributes has to begin
        // with its own space.
        return "<ReplayXML" + rootAttributes + "><snapShotXMLs><snapShot>" + fields +
               "</snapShot></snapShotXMLs></ReplayXML>";
    }
};

// Comparing the whole text as one string fixes the field order, the absence of line breaks and the
// number forms together. The second snapshot shows that zero fields are written out, not omitted,
// and that a score or gear of -1 keeps its sign.
TEST_F(ReplayXMLTest, WritesFieldsInOrderWithoutIndentation) {
    ReplayXML record;
    auto s = Snap(12.5f, 15230, 3);
    s->rot({0.0f, 0.7071f, 0.0f, 0.7071f});
    s->vel({3.1f, 0.0f, -8.4f});
    s->avel({0.0f, 0.2f, 0.0f});
    s->motorSpeed = 41.7f;
    s->carSpeed = 27.9f;
    s->slideSpeed = 10.4f;
    s->steer = -0.35f;
    s->py = 0.31f;
    s->pz = -40.2f;
    record.m_arSnapshots.push_back(std::move(s));
    record.m_arSnapshots.push_back(Snap(0.0f, -1, -1));
    EXPECT_EQ(record.Write(),
              R"(<?xml version="1.0" encoding="utf-8"?><ReplayXML><snapShotXMLs><snapShot>)"
              "<px>12.5</px><py>0.31</py><pz>-40.2</pz><qx>0</qx><qy>0.7071</qy><qz>0</qz><qw>0.7071</qw>"
              "<vx>3.1</vx><vy>0</vy><vz>-8.4</vz><vax>0</vax><vay>0.2</vay><vaz>0</vaz>"
              "<motorSpeed>41.7</motorSpeed><carSpeed>27.9</carSpeed><slideSpeed>10.4</slideSpeed>"
              "<steer>-0.35</steer><score>15230</score><gear>3</gear></snapShot>"
              "<snapShot><px>0</px><py>0</py><pz>0</pz><qx>0</qx><qy>0</qy><qz>0</qz><qw>0</qw>"
              "<vx>0</vx><vy>0</vy><vz>0</vz><vax>0</vax><vay>0</vay><vaz>0</vaz>"
              "<motorSpeed>0</motorSpeed><carSpeed>0</carSpeed><slideSpeed>0</slideSpeed>"
              "<steer>0</steer><score>-1</score><gear>-1</gear></snapShot></snapShotXMLs></ReplayXML>");
}

TEST_F(ReplayXMLTest, FloatsTakeTheirShortestFormAndReadBackBitForBit) {
    struct Case {
        float value;
        const char* text;
    };
    // The rows sit on both sides of the switch to exponent form. At the small end 0.0001 is
    // written out and 1e-5 is not. At the large end 1e7f and 12345678.0f have the same magnitude,
    // yet the first has one significant digit and becomes 1E+07, while the second needs all eight
    // and stays plain.
    const std::vector<Case> cases = {
        {0.1f, "0.1"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {-1.2345679e-7f, "-1.2345679E-07"},
        {0.70710677f, "0.70710677"},
        {123456.79f, "123456.79"},
        {1234567.0f, "1234567"},
        {12345678.0f, "12345678"},
        {16777216.0f, "16777216"},
        {1e7f, "1E+07"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {-0.0f, "-0"},
    };
    ReplayXML record;
    for (const Case& c : cases) record.m_arSnapshots.push_back(Snap(c.value));
    const std::string text = record.Write();
    // The search includes both tags, so a longer number that merely contains the expected digits
    // does not match.
    for (const Case& c : cases) EXPECT_THAT(text, HasSubstr("<px>" + std::string(c.text) + "</px>")) << c.text;

    std::string error;
    const std::optional<ReplayXML> back = ReplayXML::Read(text, &error);
    ASSERT_TRUE(back.has_value()) << error;
    ASSERT_EQ(back->m_arSnapshots.size(), cases.size());
    // Bits are compared because -0.0f == 0.0f holds, so a lost sign on the last row would pass an
    // ordinary float comparison. The index also ties each value to its place in the list, which
    // the substring search above does not.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->m_arSnapshots[i]->px), std::bit_cast<std::uint32_t>(cases[i].value))
            << cases[i].text;
}

// Writing and reading are deliberately asymmetric here: Write emits INF, -INF or NaN without
// complaint, and Read then refuses the whole record. Both NaN rows expect the same text, as the
// sign of a NaN is dropped.
TEST_F(ReplayXMLTest, AValueThatIsNotFiniteIsWrittenInItsSchemaFormAndTheRecordDoesNotReadBack) {
    struct Case {
        float value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReplayXML record;
        record.m_arSnapshots.push_back(Snap(1.0f));
        record.m_arSnapshots.push_back(Snap(2.0f));
        // The bad value goes into the second snapshot, so the message must say "snapShot 1"; a
        // count starting from one would say 2 and fail.
        record.m_arSnapshots.back()->steer = c.value;
        const std::string text = record.Write();
        EXPECT_THAT(text, HasSubstr("<steer>" + std::string(c.text) + "</steer>"));
        std::string error;
        EXPECT_FALSE(ReplayXML::Read(text, &error).has_value());
        EXPECT_EQ(error, "snapShot 1: <steer> \"" + std::string(c.text) + "\" is not a finite number");
    }
}

// The 64-bit limits catch a score that passes through floating point on its way:
// 9223372036854775807 has no exact double and would come back changed. Gear is checked at the
// 32-bit limits.
TEST_F(ReplayXMLTest, IntegersRoundTripAtTheirLimits) {
    ReplayXML record;
    record.m_arSnapshots.push_back(Snap(1.0f, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int32_t>::min()));
    record.m_arSnapshots.push_back(Snap(2.0f, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::max()));
    const std::optional<ReplayXML> back = ReplayXML::Read(record.Write());
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->m_arSnapshots.size(), 2u);
    EXPECT_EQ(back->m_arSnapshots[0]->score, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(back->m_arSnapshots[0]->gear, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(back->m_arSnapshots[1]->score, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(back->m_arSnapshots[1]->gear, std::numeric_limits<std::int32_t>::max());
}

// One record combines the liberties Read allows: shuffled fields, an unknown element, attributes
// on the root and on fields, spaces around a number, a leading plus on an integer and an exponent
// on a float. For example, " -0.35 " gives -0.35f and "7.071E-01" gives 0.7071f.
TEST_F(ReplayXMLTest, ReadsFieldsInAnyOrderIgnoringAttributesAndUnknownElements) {
    const std::string text =
        R"(<?xml version="1.0"?>)" +
        OneSnapshot(R"(<gear>3</gear><extra>x</extra><steer unit="norm"> -0.35 </steer><px xsi:nil="false">12.5</px>)"
                    R"(<score>+15230</score><qy>7.071E-01</qy>)",
                    R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema")");
    std::string error;
    const std::optional<ReplayXML> record = ReplayXML::Read(text, &error);
    ASSERT_TRUE(record.has_value()) << error;
    ASSERT_EQ(record->m_arSnapshots.size(), 1u);
    const snapShot& s = *record->m_arSnapshots[0];
    EXPECT_EQ(s.px, 12.5f);
    EXPECT_EQ(s.qy, 0.7071f);
    EXPECT_EQ(s.steer, -0.35f);
    EXPECT_EQ(s.score, 15230);
    EXPECT_EQ(s.gear, 3);
    EXPECT_EQ(s.py, 0.0f); // missing fields stay 0
    EXPECT_EQ(s.motorSpeed, 0.0f);
}

// A list without snapshots, no list at all, and a list holding only an unknown element all succeed
// with zero snapshots, so an empty record is distinct from a failed read.
TEST_F(ReplayXMLTest, AnEmptyListOrNoListIsAnEmptyRecord) {
    for (const char* text : {"<ReplayXML><snapShotXMLs/></ReplayXML>", "<ReplayXML/>",
                             "<ReplayXML><snapShotXMLs><other/></snapShotXMLs></ReplayXML>"}) {
        SCOPED_TRACE(text);
        const std::optional<ReplayXML> record = ReplayXML::Read(text);
        ASSERT_TRUE(record.has_value());
        EXPECT_TRUE(record->m_arSnapshots.empty());
    }
}

TEST_F(ReplayXMLTest, AValueThatIsNotAFiniteNumberFailsTheWholeRecord) {
    struct Case {
        const char* field;
        const char* text;
        const char* why;
    };
    // 1e39 is a well-formed number but exceeds the largest float, about 3.4E+38, so it counts as
    // not finite. Integers take neither an exponent nor a decimal point, even when the value is
    // whole, as in 1E3 and 2.0. The values 9223372036854775808 and 2147483648 are each one past
    // their type's maximum. An empty element fails, whereas an absent one leaves the field at 0.
    const std::vector<Case> cases = {
        {"px", "INF", "is not a finite number"},
        {"px", "-INF", "is not a finite number"},
        {"vx", "NaN", "is not a finite number"},
        {"vx", "Infinity", "is not a finite number"},
        {"steer", "1e39", "is not a finite number"},
        {"steer", "1,5", "is not a finite number"},
        {"carSpeed", "", "is not a finite number"},
        {"score", "1E3", "is not an integer in -9223372036854775808..9223372036854775807"},
        {"score", "9223372036854775808", "is not an integer in -9223372036854775808..9223372036854775807"},
        {"gear", "2.0", "is not an integer in -2147483648..2147483647"},
        {"gear", "2147483648", "is not an integer in -2147483648..2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // The first snapshot is valid, which shows that one bad field discards the whole record
        // and that the good snapshots before it are not returned.
        const std::string text = "<ReplayXML><snapShotXMLs><snapShot><px>1</px></snapShot><snapShot>" +
                                 Element(c.field, c.text) + "</snapShot></snapShotXMLs></ReplayXML>";
        std::string error;
        EXPECT_FALSE(ReplayXML::Read(text, &error).has_value());
        EXPECT_EQ(error, "snapShot 1: <" + std::string(c.field) + "> \"" + c.text + "\" " + c.why);
    }
}

TEST_F(ReplayXMLTest, TextThatIsNotAReplayRecordFails) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The root is matched by its full name, so a prefixed x:ReplayXML is refused although its
    // local part fits. The truncated record is 25 characters long, 11 for the root tag and 14 for
    // the list tag, so offset 24 is its last character. The parse error rows pin the parser's own
    // wording and offsets, and a change of parser would alter them.
    const std::vector<Case> cases = {
        {"<Replay><snapShotXMLs/></Replay>", "the root element is <Replay>, expected <ReplayXML>"},
        {"<x:ReplayXML xmlns:x=\"urn:x\"/>", "the root element is <x:ReplayXML>, expected <ReplayXML>"},
        {"<ReplayXML><snapShotXMLs>", "XML parse error at offset 24: Start-end tags mismatch"},
        {"", "XML parse error at offset 0: No document element found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ReplayXML::Read(c.text, &error).has_value());
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(ReplayXML::Read(c.text).has_value()); // no error text wanted
    }
}

} // namespace ReplayXML_test
