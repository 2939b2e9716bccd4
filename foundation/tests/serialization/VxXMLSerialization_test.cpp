/*
 * Checks how reflected classes turn into XML text and back. Small records with known defaults
 * describe their members through a class builder, and the tests compare the text from ToXML with
 * exact strings, then feed the same or handwritten text to FromXML. Failures surface as one
 * exception type whose message gives the place in the document and whose nested exception gives
 * the cause, so the error tests check both layers. The expected strings depend on the default
 * member values and on the registration calls, so a change to a record class changes several tests
 * at once.
 */
#include "foundation/serialization/VxXMLSerialization.h"

#include "foundation/store/VxSecuredLong.h"
#include "foundation/serialization/VxSerializationException.h"

#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <vector>

namespace xml_test {

using VxGameplay::Support::VxXMLSerialization;

// The main sample record. Its defaults cover a named list, text that needs escaping, a fraction
// and an empty string, and the tests for missing members rely on them being distinct from what the
// documents supply.
class SmallSave : public engine::Reflected {
    ENGINE_CLASS(SmallSave, engine::Reflected)
public:
    std::vector<std::string> ids = {"a1", "b2"};
    std::string name = "Tom & <Jerry>";
    float progress = 0.25f;
    std::string empty;

    std::string Stamp() const { return m_stamp; }
    void SetStamp(const std::string& text) { m_stamp = text; }

    // Registration order is mixed on purpose with the property between two fields: the expected
    // text still puts Stamp last, after progress and empty.
    static void Describe(engine::ClassBuilder<SmallSave>& c) {
        // The last argument names the item elements, so the strings appear as guid elements; the
        // reader matches items by that same name.
        VxXMLSerialization::ListField(c, "ids", &SmallSave::ids, "guid");
        c.Field("name", &SmallSave::name);
        // Goes through the getter and setter, which is how a private member takes part in the
        // document.
        VxXMLSerialization::Property(c, "Stamp", &SmallSave::Stamp, &SmallSave::SetStamp);
        c.Field("progress", &SmallSave::progress);
        c.Field("empty", &SmallSave::empty);
    }

private:
    std::string m_stamp = "2024-05-01 18:30:00";
};

class BaseRecord : public engine::Reflected {
    ENGINE_CLASS(BaseRecord, engine::Reflected)
public:
    int level = 1;
    int rank = 2;
    // The property is registered before the field, yet level is expected ahead of rank. With the
    // calls in the output order, the ordering test would prove nothing.
    static void Describe(engine::ClassBuilder<BaseRecord>& c) {
        VxXMLSerialization::Property(c, "rank", &BaseRecord::rank);
        c.Field("level", &BaseRecord::level);
    }
};

class DerivedRecord : public BaseRecord {
    ENGINE_CLASS(DerivedRecord, BaseRecord)
public:
    int score = 3;
    int bonus = 4;
    // Registers only its own members; level and rank reach the document through the base class
    // named in ENGINE_CLASS.
    static void Describe(engine::ClassBuilder<DerivedRecord>& c) {
        VxXMLSerialization::Property(c, "bonus", &DerivedRecord::bonus);
        c.Field("score", &DerivedRecord::score);
    }
};

// Holds one list per item type whose element name is derived from the type rather than given at
// registration, including a nested list and a list of records.
class ItemLists : public engine::Reflected {
    ENGINE_CLASS(ItemLists, engine::Reflected)
public:
    bool synced = false;
    // With 200 the item must be written as a number, not as a character, and lies above the range
    // of a signed byte.
    std::vector<std::uint8_t> bytes = {200};
    std::vector<long> longs = {5};
    std::vector<double> doubles = {0.5};
    std::vector<SmallSave> saves = {SmallSave()};
    std::vector<std::vector<int>> grid = {{1, 2}};
    static void Describe(engine::ClassBuilder<ItemLists>& c) {
        c.Field("synced", &ItemLists::synced);
        c.Field("bytes", &ItemLists::bytes);
        c.Field("longs", &ItemLists::longs);
        c.Field("doubles", &ItemLists::doubles);
        c.Field("saves", &ItemLists::saves);
        c.Field("grid", &ItemLists::grid);
    }
};

} // namespace xml_test

namespace {

using namespace xml_test;
using VxPlugin::VxSerializationException;

// Both namespace attributes in the order the root element must carry them. The leading blank
// separates them from the element name, so the constant is appended directly to it.
const std::string kRootAttributes =
    R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")";

// The message of the exception's cause, "" without one.
std::string InnerMessage(const VxSerializationException& e) {
    // Rethrowing a null exception_ptr is undefined behaviour, so an exception without a cause has
    // to leave here.
    if (!e.nested_ptr()) return "";
    try {
        // An exception_ptr gives no direct access to its object; throwing it again and catching it
        // by its standard base is the way to read the text.
        std::rethrow_exception(e.nested_ptr());
    } catch (const std::exception& inner) {
        return inner.what();
    }
}

TEST(VxXMLSerializationTest, WritesTheDeclarationNamespacesAndTwoBlankIndentation) {
    // Compares the whole text, so indentation, line ends, escaping, the short form of an empty
    // element and the missing newline after the root are all fixed here.
    EXPECT_EQ(VxXMLSerialization::ToXML(SmallSave()),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<SmallSave" + kRootAttributes + ">\n"
              "  <ids>\n"
              "    <guid>a1</guid>\n"
              "    <guid>b2</guid>\n"
              "  </ids>\n"
              "  <name>Tom &amp; &lt;Jerry&gt;</name>\n"
              "  <progress>0.25</progress>\n"
              "  <empty />\n"
              "  <Stamp>2024-05-01 18:30:00</Stamp>\n"
              "</SmallSave>");
}

TEST(VxXMLSerializationTest, BaseMembersComeFirstAndEachClassWritesItsFieldsBeforeItsProperties) {
    EXPECT_EQ(VxXMLSerialization::ToXML(DerivedRecord()),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<DerivedRecord" + kRootAttributes + ">\n"
              "  <level>1</level>\n"
              "  <rank>2</rank>\n"
              "  <score>3</score>\n"
              "  <bonus>4</bonus>\n"
              "</DerivedRecord>");
}

TEST(VxXMLSerializationTest, ListItemsAreNamedAfterTheirType) {
    const std::string xml = VxXMLSerialization::ToXML(ItemLists());
    // Searches for fragments, because the complete text would repeat what the exact comparisons
    // cover. A list of int inside a list is named ArrayOfInt, and its own items are int.
    for (const char* part : {"<bytes>\n    <unsignedByte>200</unsignedByte>\n  </bytes>", "<longs>\n    <long>5</long>\n  </longs>",
                             "<doubles>\n    <double>0.5</double>\n  </doubles>", "<saves>\n    <SmallSave>\n      <ids>",
                             "<grid>\n    <ArrayOfInt>\n      <int>1</int>\n      <int>2</int>\n    </ArrayOfInt>\n  </grid>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    auto back = VxXMLSerialization::FromXML<ItemLists>(xml);
    // Writing the restored object again compares every member through its text, so ItemLists needs
    // no equality operator.
    EXPECT_EQ(VxXMLSerialization::ToXML(*back), xml);
}

TEST(VxXMLSerializationTest, ReadingKeepsDefaultsOfMissingMembersIgnoresUnknownOnesAndReplacesLists) {
    // Each element probes one rule: string is not the item name of ids and is dropped, color
    // matches no member, name is left out, and the second progress has blanks around its number.
    auto save = VxXMLSerialization::FromXML<SmallSave>(
        "<SmallSave><ids><guid>z9</guid><string>dropped</string></ids><color>red</color>"
        "<Stamp>yesterday</Stamp><progress>0.5</progress><progress> 0.75 </progress></SmallSave>");
    ASSERT_NE(save, nullptr);
    // The defaults a1 and b2 are gone, so reading replaces the list instead of appending to it.
    EXPECT_EQ(save->ids, std::vector<std::string>{"z9"});
    EXPECT_EQ(save->name, "Tom & <Jerry>");
    EXPECT_EQ(save->Stamp(), "yesterday");
    EXPECT_EQ(save->progress, 0.75f); // a later duplicate wins
}

TEST(VxXMLSerializationTest, ReadsTheFormsOtherWritersUse) {
    // The declaration says utf-16 although the text is held in a byte string, so the reader must
    // not decode by it. CRLF line ends, an exponent and a CDATA section must be accepted as well.
    auto save = VxXMLSerialization::FromXML<SmallSave>(
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<SmallSave" + kRootAttributes +
        ">\r\n  <progress>1E+20</progress>\r\n  <name><![CDATA[a<b]]></name>\r\n</SmallSave>");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->progress, 1e20f);
    EXPECT_EQ(save->name, "a<b");
}

TEST(VxXMLSerializationTest, FloatsUseTheShortestRoundTripFormAndNamedSpecialValues) {
    struct Case {
        float value;
        const char* text;
    };
    // As a float 0.1 needs just one digit, while widened to double it would show more. The other
    // rows cover the sign of zero, the exponent form, the largest finite float and both
    // infinities.
    for (const Case& c : std::vector<Case>{{0.1f, "0.1"}, {-0.0f, "-0"}, {1e20f, "1E+20"}, {3.4028235e38f, "3.4028235E+38"},
                                           {1.0f / 0.0f, "INF"}, {-1.0f / 0.0f, "-INF"}}) {
        SmallSave save;
        save.progress = c.value;
        const std::string xml = VxXMLSerialization::ToXML(save);
        EXPECT_NE(xml.find("<progress>" + std::string(c.text) + "</progress>"), std::string::npos) << c.text;
        // Zero and negative zero compare equal, so for that row only the text check above notices
        // a lost sign.
        EXPECT_EQ(VxXMLSerialization::FromXML<SmallSave>(xml)->progress, c.value) << c.text;
    }
    // NaN is unequal to itself, so it cannot join the loop, whose read-back comparison would fail
    // for it.
    SmallSave nan;
    nan.progress = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(VxXMLSerialization::ToXML(nan).find("<progress>NaN</progress>"), std::string::npos);
}

TEST(VxXMLSerializationTest, AClassWithItsOwnFormWritesItsElementContent) {
    // The text starts with the second constructor argument, 12345, followed by a comma and the
    // masked number; reading both back must give the first argument, -7.
    const VxGameplay::Support::VxSecuredLong value(-7, 12345);
    const std::string xml = VxXMLSerialization::ToXML(value);
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<VxSecuredLong" + kRootAttributes + ">12345," +
                       std::to_string(value.MaskedData()) + "</VxSecuredLong>");
    EXPECT_EQ(VxXMLSerialization::FromXML<VxGameplay::Support::VxSecuredLong>(xml)->Data(), -7);
}

// One malformed document with the outer message, which carries line and column, and the message of
// the nested cause. The name becomes part of the test name, so it has to be unique and made of
// letters, digits or underscores.
struct BadDocument {
    const char* name;
    std::string text;
    std::string message;
    std::string inner;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.name; }

class VxXMLSerializationBadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

TEST_P(VxXMLSerializationBadDocumentTest, ThrowsWithThePositionAndTheCause) {
    const BadDocument& bad = GetParam();
    try {
        (void)VxXMLSerialization::FromXML<SmallSave>(bad.text);
        // Reached only when nothing was thrown; without it a reader that accepts the document
        // would pass.
        FAIL() << "no exception";
    } catch (const VxSerializationException& e) {
        EXPECT_EQ(std::string(e.what()), bad.message);
        EXPECT_EQ(e.Source(), "VxGameplay.Support.VxXMLSerialization");
        EXPECT_EQ(e.TargetSite(), "FromXML");
        EXPECT_EQ(InnerMessage(e), bad.inner);
    }
}

// Positions are line and column, both counted from 1. In Unclosed the second line starts at offset
// 12, so offset 23 is column 23 - 12 + 1 = 12. Value errors point at the element name behind its
// bracket: in the guid case the two opening tags before it take 11 + 5 characters, the bracket is
// column 17 and the name column 18.
INSTANTIATE_TEST_SUITE_P(
    Documents, VxXMLSerializationBadDocumentTest,
    ::testing::Values(
        BadDocument{"NotXml", "secret text", "There is an error in XML document (1, 12).",
                    "XML parse error at offset 11: No document element found"},
        BadDocument{"Unclosed", "<SmallSave>\n  <name>x</SmallSave>", "There is an error in XML document (2, 12).",
                    "XML parse error at offset 23: Start-end tags mismatch"},
        BadDocument{"OtherRecord", "<BaseRecord><level>1</level></BaseRecord>", "There is an error in XML document (1, 2).",
                    "<BaseRecord> was not expected; the record is a SmallSave."},
        BadDocument{"NotANumber", "<SmallSave>\n  <progress>fast</progress>\n</SmallSave>",
                    "There is an error in XML document (2, 4).", "element \"SmallSave/progress\": expected a number"},
        // What the writer refuses is refused on reading too, raw or as a character reference.
        BadDocument{"RawControlCharacter", "<SmallSave>\n  <name>a\x10</name>\n</SmallSave>",
                    "There is an error in XML document (2, 4).",
                    "element \"SmallSave/name\": the text holds the control character 0x10, which XML cannot carry"},
        BadDocument{"ReferencedControlCharacter", "<SmallSave><ids><guid>&#x1;</guid></ids></SmallSave>",
                    "There is an error in XML document (1, 18).",
                    "element \"SmallSave/ids/guid[0]\": the text holds the control character 0x01, which XML cannot carry"},
        BadDocument{"ControlCharacterInAProperty", "<SmallSave><Stamp>&#27;</Stamp></SmallSave>",
                    "There is an error in XML document (1, 13).",
                    "element \"SmallSave/Stamp\": the text holds the control character 0x1B, which XML cannot carry"}),
    [](const ::testing::TestParamInfo<BadDocument>& info) { return std::string(info.param.name); });

TEST(VxXMLSerializationTest, ValueErrorsNameTheMemberPath) {
    struct Case {
        std::string text;
        std::string inner;
    };
    // List items carry an index counted from 0, so the bad second long is long[1], and nested
    // lists add one index per level. 256 is one above the largest unsigned byte, and 99999999999
    // does not fit a 32-bit int.
    for (const Case& c : std::vector<Case>{
             {"<ItemLists><longs><long>1</long><long>x</long></longs></ItemLists>",
              "element \"ItemLists/longs/long[1]\": expected an integer"},
             {"<ItemLists><synced>yes</synced></ItemLists>", "element \"ItemLists/synced\": expected true or false"},
             {"<ItemLists><bytes><unsignedByte>256</unsignedByte></bytes></ItemLists>",
              "element \"ItemLists/bytes/unsignedByte[0]\": the integer is out of range"},
             {"<ItemLists><grid><ArrayOfInt><int>99999999999</int></ArrayOfInt></grid></ItemLists>",
              "element \"ItemLists/grid/ArrayOfInt[0]/int[0]\": the integer is out of range"}}) {
        try {
            (void)VxXMLSerialization::FromXML<ItemLists>(c.text);
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const VxSerializationException& e) {
            EXPECT_EQ(InnerMessage(e), c.inner);
        }
    }
}

TEST(VxXMLSerializationTest, ATextWithAControlCharacterCannotBeWritten) {
    SmallSave save;
    // The literal is split because b is a hexadecimal digit: written in one piece, the escape
    // would swallow it and yield a different character.
    save.name = std::string("a\x01") + "b";
    try {
        (void)VxXMLSerialization::ToXML(save);
        FAIL() << "no exception";
    } catch (const VxSerializationException& e) {
        EXPECT_EQ(std::string(e.what()), "There was an error generating the XML document.");
        EXPECT_EQ(e.TargetSite(), "ToXML");
        EXPECT_EQ(InnerMessage(e),
                  "element \"SmallSave/name\": the text holds the control character 0x01, which XML cannot carry");
    }
    // Tab and line feed are control characters that XML does allow, so they must pass the check
    // and come back unchanged.
    save.name = "tab\tand\nline";
    EXPECT_EQ(VxXMLSerialization::FromXML<SmallSave>(VxXMLSerialization::ToXML(save))->name, "tab\tand\nline");
}

} // namespace
