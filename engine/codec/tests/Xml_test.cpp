/*
 * Checks both directions of the XML codec: ParseXml turning text into a pugixml document or an
 * error string, and WriteXml turning a document into text. The first two tests parse literals. The
 * fixture tests start from a small tree built in memory, and compare the written text byte for
 * byte, parse it back, or read child texts from it. A change in escaping, indentation or error
 * wording therefore shows up here.
 */
#include "engine/codec/Xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct XmlErrorCase {
    std::string text;
    std::string error;
};

TEST(Xml, ParseErrorsNameTheReasonAndByteOffset)
{
    // Offsets count bytes from 0. In "<a><b></a>" the closing tag starts at 6, and 8 is its name,
    // which does not match b. In "<a x=1/>" 5 is the unquoted 1. Blank input reports its length,
    // here 3.
    const std::vector<XmlErrorCase> cases = {
        {"", "XML parse error at offset 0: No document element found"},
        {"   ", "XML parse error at offset 3: No document element found"},
        {"<a><b></a>", "XML parse error at offset 8: Start-end tags mismatch"},
        {"<a x=1/>", "XML parse error at offset 5: Error parsing element attribute"},
        {"<a>", "XML parse error at offset 2: Start-end tags mismatch"},
    };
    for (const XmlErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const XmlParseResult result = ParseXml(c.text);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.doc, nullptr);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(Xml, ParsesOnlyTheGivenView)
{
    const std::string text = "<a>1</a><<<garbage";
    // The first 8 bytes are exactly "<a>1</a>". Reading past the view would meet the garbage and
    // fail the parse.
    const XmlParseResult result = ParseXml(std::string_view(text).substr(0, 8));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(XmlChildText(*result.doc, "a"), "1");
}

class XmlDocument : public ::testing::Test {
protected:
    // Runs before each fixture test on a new document, so a node added by one test does not reach
    // the next.
    void SetUp() override
    {
        pugi::xml_node root = m_doc.append_child("track");
        root.append_attribute("name") = "Hill \"Climb\" & <Co>";
        root.append_child("laps").text() = "3";
        // The literal is split because a hex escape takes all hex digits that follow; unsplit, the
        // e would join \x9f.
        root.append_child("title").text() = "Gr\xc3\xbc\xc3\x9f" "e < 5 & more";
        pugi::xml_node car = root.append_child("car");
        car.append_attribute("id") = 7;
        car.append_child("empty");
    }

    pugi::xml_document m_doc;
};

TEST_F(XmlDocument, WritesIndentedUtf8WithDeclaration)
{
    // In the attribute the quotes, & and < are escaped, while > stays as it is.
    EXPECT_EQ(WriteXml(m_doc),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<track name=\"Hill &quot;Climb&quot; &amp; &lt;Co>\">\n"
              "  <laps>3</laps>\n"
              "  <title>Gr\xc3\xbc\xc3\x9f" "e &lt; 5 &amp; more</title>\n"
              "  <car id=\"7\">\n"
              "    <empty />\n"
              "  </car>\n"
              "</track>\n");
}

TEST_F(XmlDocument, WritesOnOneLineWithoutIndent)
{
    EXPECT_EQ(WriteXml(m_doc, false),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<track name=\"Hill &quot;Climb&quot; &amp; &lt;Co>\">"
              "<laps>3</laps>"
              "<title>Gr\xc3\xbc\xc3\x9f" "e &lt; 5 &amp; more</title>"
              "<car id=\"7\"><empty/></car>"
              "</track>");
}

TEST_F(XmlDocument, WriteThenParseGivesTheSameTree)
{
    for (bool indent : {true, false}) {
        SCOPED_TRACE(indent);
        const std::string text = WriteXml(m_doc, indent);
        const XmlParseResult result = ParseXml(text);
        // Must stop the test on failure, since the lines below dereference doc.
        ASSERT_TRUE(result) << result.error;
        const pugi::xml_node track = result.doc->child("track");
        EXPECT_STREQ(track.attribute("name").value(), "Hill \"Climb\" & <Co>");
        EXPECT_EQ(XmlChildText(track, "title"), "Gr\xc3\xbc\xc3\x9f" "e < 5 & more");
        EXPECT_EQ(track.child("car").attribute("id").as_int(), 7);
        // Writing the parsed tree again must add nothing, such as a second declaration or text
        // nodes made from the indentation.
        EXPECT_EQ(WriteXml(*result.doc, indent), text);
    }
}

TEST_F(XmlDocument, OwnDeclarationReplacesTheDocumentsDeclaration)
{
    pugi::xml_node declaration = m_doc.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "ISO-8859-1";
    const std::string text = WriteXml(m_doc);
    // With position 0, rfind can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<track ", 0), 0u);
    EXPECT_EQ(text.find("ISO-8859-1"), std::string::npos);
}

TEST_F(XmlDocument, ChildTextFallsBackOnlyWhenTheChildIsMissing)
{
    const pugi::xml_node track = m_doc.child("track");
    EXPECT_EQ(XmlChildText(track, "laps", "9"), "3");
    EXPECT_EQ(XmlChildText(track, "missing", "9"), "9");
    EXPECT_EQ(XmlChildText(track, "missing"), "");
    // The child exists but has no text, so the result is empty and not the fallback.
    EXPECT_EQ(XmlChildText(track.child("car"), "empty", "9"), "");
    EXPECT_EQ(XmlChildText(pugi::xml_node(), "laps", "9"), "9");
    EXPECT_EQ(XmlChildText(track, nullptr, "9"), "9");
}

} // namespace
} // namespace engine
