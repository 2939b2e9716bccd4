/*
 * Tests the XML form of a reflected record: a full round trip, the layout of the text, defaults
 * for missing elements, and the reports for records that cannot be read or written. The sample
 * record registers its fields and properties in Describe, and the tests go through its ToXML and
 * the static FromXML. Failures give an empty text or null and write error lines to the captured
 * log, so both are checked. The fixture builds on an asset folder, since one member refers to a
 * loaded resource.
 */
#include "foundation/serialization/VxSerializable.h"

#include "foundation/store/VxSecuredLong.h"
#include "foundation/serialization/VxXMLSerialization.h"

#include "engine/core/Handle.h"
#include "engine/data/TextAsset.h"
#include "engine/data/tests/fixtures/AssetFolderTest.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace serializable_test {

using VxGameplay::Support::VxXMLSerialization;

enum class Gear : int { Reverse = -1, Neutral = 0, First = 1 };

class Wheel : public engine::Reflected {
    ENGINE_CLASS(Wheel, engine::Reflected)
public:
    float radius = 0.3f;
    std::string tyre = "slick";
    static void Describe(engine::ClassBuilder<Wheel>& c) {
        c.Field("radius", &Wheel::radius);
        c.Field("tyre", &Wheel::tyre);
    }
};

// A record with a member of every kind the field table knows, plus both kinds of property.
class Garage : public VxPlugin::VxSerializable {
    ENGINE_CLASS(Garage, VxPlugin::VxSerializable)
public:
    bool open = false;
    int slots = 4;
    std::int64_t cash = 0;
    std::uint8_t level = 1;
    Gear gear = Gear::Neutral;
    float grip = 1.0f;
    double odometer = 0.0;
    std::string owner = "PLAYER";
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Quaternion rotation;
    engine::Color tint;
    engine::Color32 paint;
    engine::Rect area;
    engine::Handle<engine::TextAsset> manual;
    std::vector<int> laps;
    std::vector<std::string> tags;
    std::vector<Wheel> wheels;
    std::vector<std::vector<float>> grid;
    Wheel spare;
    VxGameplay::Support::VxSecuredLong bank;
    std::string motto = "drift";

    std::string Opened() const { return m_opened; }
    void SetOpened(const std::string& text) { m_opened = text; }

    // The names given here become element names. Elements with unknown names are skipped on
    // reading, so after a rename, older texts would silently leave that member at its default.
    static void Describe(engine::ClassBuilder<Garage>& c) {
        c.Field("open", &Garage::open);
        c.Field("slots", &Garage::slots);
        c.Field("cash", &Garage::cash);
        c.Field("level", &Garage::level);
        c.Field("gear", &Garage::gear);
        c.Field("grip", &Garage::grip);
        c.Field("odometer", &Garage::odometer);
        c.Field("owner", &Garage::owner);
        c.Field("v2", &Garage::v2);
        c.Field("v3", &Garage::v3);
        c.Field("v4", &Garage::v4);
        c.Field("rotation", &Garage::rotation);
        c.Field("tint", &Garage::tint);
        c.Field("paint", &Garage::paint);
        c.Field("area", &Garage::area);
        c.Field("manual", &Garage::manual);
        c.Field("laps", &Garage::laps);
        VxXMLSerialization::ListField(c, "tags", &Garage::tags, "guid");
        c.Field("wheels", &Garage::wheels);
        c.Field("grid", &Garage::grid);
        c.Field("spare", &Garage::spare);
        c.Field("bank", &Garage::bank);
        VxXMLSerialization::Property(c, "motto", &Garage::motto);
        // Opened goes through a getter and a setter because its data is private, whereas motto is
        // bound straight to a public member.
        VxXMLSerialization::Property(c, "Opened", &Garage::Opened, &Garage::SetOpened);
    }

private:
    std::string m_opened = "never";
};

} // namespace serializable_test

namespace {

using engine::LogLevel;
using serializable_test::Garage;
using serializable_test::Gear;
using serializable_test::Wheel;
using VxPlugin::VxSerializable;

class VxSerializableTest : public enginetest::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        AssetFolderTest::TearDown();
    }

    // Comparing the full list also catches extra lines. Levels are not looked at here, so a test
    // that cares about them has to count them itself.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const engine::LogMessage& m : log.Messages()) texts.push_back(m.text);
        return texts;
    }
};

TEST_F(VxSerializableTest, EveryMemberSurvivesARoundTrip) {
    // The resource has to exist before the load below, which names it by its path without the
    // extension.
    WriteResource("Docs/manual.txt", "read me");
    Garage garage;
    garage.open = true;
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int, and a minus sign is applied only after the literal is read.
    garage.slots = -2147483647 - 1;
    // This is 2^53 + 1, the first positive integer a double cannot hold, so it reveals a detour
    // through floating point.
    garage.cash = 9007199254740993;
    garage.level = 255;
    garage.gear = Gear::Reverse;
    garage.grip = 0.1f;
    garage.odometer = 0.1 + 0.2;
    // Outer spaces, markup characters, both kinds of quote, a non-ASCII letter and a line break
    // have to come back unchanged, so trimming or a missing escape would show.
    garage.owner = "  <Tom & \"Jerry\"> 'é'\nline two  ";
    garage.v2 = {1.5f, -2.0f};
    garage.v3 = {1e-7f, 3.4e38f, -0.0f};
    garage.v4 = {1, 2, 3, 4};
    garage.rotation = {0.5f, -0.5f, 0.25f, 0.75f};
    garage.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    garage.paint = {1, 2, 254, 0};
    garage.area = {10, 20, 300, 400};
    garage.manual = engine::Resources::Load<engine::TextAsset>("Docs/manual");
    // Without this stop a failed load would leave null on both sides, and the pointer comparison
    // further down could pass without testing anything.
    ASSERT_NE(garage.manual.Get(), nullptr);
    garage.laps = {3, 1, 2};
    // The empty string must survive as an entry of its own, or the list would come back shorter.
    garage.tags = {"3f2504e0-4f89-41d3-9a0c-0305e82c3301", ""};
    garage.wheels.resize(2);
    garage.wheels[1].radius = 0.45f;
    garage.wheels[1].tyre = "wet";
    garage.grid = {{1.5f}, {}, {2.5f, 3.5f}};
    garage.spare.tyre = "space saver";
    garage.bank.SetData(-123456789012345);
    garage.motto = "sideways";
    garage.SetOpened("2024-05-01 18:30:00");

    const std::string xml = garage.ToXML();
    ASSERT_FALSE(xml.empty());
    std::unique_ptr<Garage> back = VxSerializable::FromXML<Garage>(xml);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(log.Messages().empty());

    EXPECT_EQ(back->open, true);
    EXPECT_EQ(back->slots, garage.slots);
    EXPECT_EQ(back->cash, garage.cash);
    EXPECT_EQ(back->level, 255);
    EXPECT_EQ(back->gear, Gear::Reverse);
    EXPECT_EQ(back->grip, 0.1f);
    EXPECT_EQ(back->odometer, 0.1 + 0.2);
    EXPECT_EQ(back->owner, garage.owner);
    EXPECT_EQ(back->v2, garage.v2);
    // Exact components: the vectors' own comparison allows a small distance.
    EXPECT_EQ(back->v3.x, 1e-7f);
    EXPECT_EQ(back->v3.y, 3.4e38f);
    // -0.0 == 0.0 is true, so the sign bit needs its own check.
    EXPECT_TRUE(back->v3.z == 0.0f && std::signbit(back->v3.z));
    EXPECT_EQ(back->v4, garage.v4);
    EXPECT_EQ(back->rotation.x, 0.5f);
    EXPECT_EQ(back->rotation.w, 0.75f);
    EXPECT_EQ(back->tint, garage.tint);
    EXPECT_EQ(back->paint, garage.paint);
    EXPECT_EQ(back->area, garage.area);
    // The handles are compared by the object they resolve to: the copy must find the same loaded
    // asset, not a second one.
    EXPECT_EQ(back->manual.Get(), garage.manual.Get());
    EXPECT_EQ(back->laps, garage.laps);
    EXPECT_EQ(back->tags, garage.tags);
    ASSERT_EQ(back->wheels.size(), 2u);
    EXPECT_EQ(back->wheels[0].tyre, "slick");
    EXPECT_EQ(back->wheels[1].radius, 0.45f);
    EXPECT_EQ(back->wheels[1].tyre, "wet");
    EXPECT_EQ(back->grid, garage.grid);
    EXPECT_EQ(back->spare.tyre, "space saver");
    EXPECT_EQ(back->bank.Data(), -123456789012345);
    EXPECT_EQ(back->bank.Key(), garage.bank.Key());
    EXPECT_EQ(back->motto, "sideways");
    EXPECT_EQ(back->Opened(), "2024-05-01 18:30:00");
    // Nothing was lost or added on the way: the copy writes the same text.
    EXPECT_EQ(back->ToXML(), xml);
}

TEST_F(VxSerializableTest, PropertiesComeAfterTheFieldsAndANullReferenceIsLeftOut) {
    const std::string xml = Garage().ToXML();
    EXPECT_EQ(xml.find("<manual"), std::string::npos);
    const std::size_t bank = xml.find("<bank>");
    const std::size_t motto = xml.find("<motto>drift</motto>");
    const std::size_t opened = xml.find("<Opened>never</Opened>");
    // npos is the largest size_t, so a missing motto fails the second comparison. A missing Opened
    // would pass it, but the closing tags checked last would then not be found.
    ASSERT_NE(bank, std::string::npos);
    EXPECT_LT(bank, motto);
    EXPECT_LT(motto, opened);
    EXPECT_NE(xml.find("</Opened>\n</Garage>"), std::string::npos);
}

TEST_F(VxSerializableTest, ABadRecordGivesTheFixedErrorBlockWithTheLengthInPlaceOfTheText) {
    // The bad number is on the third line, where two spaces and the bracket put the element name
    // at column 4, hence the (3, 4) in the message. The owner before it is valid, yet the whole
    // record is refused.
    const std::string text =
        "<Garage>\n  <owner>player@example.com</owner>\n  <slots>many</slots>\n</Garage>";
    EXPECT_EQ(VxSerializable::FromXML<Garage>(text), nullptr);
    // One line with the position and the length comes first, then the outer block and the block of
    // the cause, which names the element by its path: 1 + 6 + 6 = 13 lines.
    EXPECT_THAT(Texts(), ::testing::ElementsAre(
                             "Cannot deserialize save:There is an error in XML document (3, 4).\nXML:(" +
                                 std::to_string(text.size()) + " bytes)",
                             "--------- Outer Exception Data ---------",
                             "Message: There is an error in XML document (3, 4).",
                             "Exception Type: VxPlugin.VxSerializationException",
                             "Source: VxGameplay.Support.VxXMLSerialization",
                             "StrackTrace:   at VxGameplay.Support.VxXMLSerialization.FromXML", "TargetSite: FromXML",
                             "--------- Inner Exception Data ---------",
                             "Message: element \"Garage/slots\": expected an integer",
                             "Exception Type: VxPlugin.VxSerializationException",
                             "Source: VxGameplay.Support.VxXMLSerialization",
                             "StrackTrace:   at VxGameplay.Support.VxXMLSerialization.FromXML", "TargetSite: FromXML"));
    EXPECT_EQ(log.Count(LogLevel::Error), log.Messages().size());
}

TEST_F(VxSerializableTest, TheInputTextNeverReachesTheLog) {
    // The three texts fail for different reasons: no markup at all, a root element that is not
    // closed, and well-formed XML with another root element.
    for (const std::string& text : {std::string("player@example.com"), std::string("<Garage>player@example.com"),
                                   std::string("<Wheel><tyre>player@example.com</tyre></Wheel>")}) {
        // Without clearing, the line logged for an earlier text would satisfy the check for a
        // later one.
        log.Clear();
        EXPECT_EQ(VxSerializable::FromXML<Garage>(text), nullptr) << text;
        EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Cannot deserialize save:")) << text;
        EXPECT_FALSE(log.HasContaining(LogLevel::Error, "player@example.com")) << text;
    }
}

TEST_F(VxSerializableTest, AMalformedTextAlsoReportsTheParserCause) {
    EXPECT_EQ(VxSerializable::FromXML<Garage>("<Garage><open>true</Garage>"), nullptr);
    // The parser counts from zero and this message from one: offset 20 is the G of the closing
    // tag, hence column 21. The 27 bytes are the length of the whole text.
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Cannot deserialize save:There is an error in XML document (1, 21).\nXML:(27 bytes)"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "--------- Inner Exception Data ---------"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Message: XML parse error at offset 20: Start-end tags mismatch"));
}

TEST_F(VxSerializableTest, MissingMembersKeepTheConstructorsValues) {
    // The record has no member named color, so that element is skipped without a message. Fields
    // and properties that are absent keep their defaults alike.
    std::unique_ptr<Garage> garage = VxSerializable::FromXML<Garage>("<Garage><slots>7</slots><color>red</color></Garage>");
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->slots, 7);
    EXPECT_EQ(garage->owner, "PLAYER");
    EXPECT_EQ(garage->Opened(), "never");
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(VxSerializableTest, ARecordThatCannotBeWrittenGivesAnEmptyTextAndTheReport) {
    Garage garage;
    // XML 1.0 cannot carry this character even as a character reference, so the write fails as a
    // whole instead of dropping it.
    garage.owner = "bell\x07";
    // The empty text is the sign of failure a caller has to test for. The report has the two
    // blocks but no leading line as a failed read has.
    EXPECT_EQ(garage.ToXML(), "");
    EXPECT_THAT(Texts(), ::testing::ElementsAre(
                             "--------- Outer Exception Data ---------",
                             "Message: There was an error generating the XML document.",
                             "Exception Type: VxPlugin.VxSerializationException",
                             "Source: VxGameplay.Support.VxXMLSerialization",
                             "StrackTrace:   at VxGameplay.Support.VxXMLSerialization.ToXML", "TargetSite: ToXML",
                             "--------- Inner Exception Data ---------",
                             "Message: element \"Garage/owner\": the text holds the control character 0x07, which "
                             "XML cannot carry",
                             "Exception Type: VxPlugin.VxSerializationException",
                             "Source: VxGameplay.Support.VxXMLSerialization",
                             "StrackTrace:   at VxGameplay.Support.VxXMLSerialization.ToXML", "TargetSite: ToXML"));
}

} // namespace
