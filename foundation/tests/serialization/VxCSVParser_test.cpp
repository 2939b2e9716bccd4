/*
 * Covers a CSV text's way from file to column. ParseCSVFile runs as a coroutine on a host
 * component and fills the static aCSVBuffer, either directly from a local folder or through a
 * download when the folder is an address. GetCSVColumn then cuts that buffer into lines and fields
 * on request. The column tests assign the buffer themselves and skip loading; the loading tests
 * write real files into a temporary folder.
 */
#include "foundation/serialization/VxCSVParser.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace VxCSVParserTest {

// Runs the loading routine.
class CsvHost : public engine::MonoBehaviour {
    ENGINE_CLASS(CsvHost, engine::MonoBehaviour)
};

} // namespace VxCSVParserTest

namespace {

using engine::LogLevel;
using VxPlugin::VxUtilities::VxCSVParser;
using Column = std::vector<std::string>;

// Gives each test an empty folder and an empty buffer. Buffer and streaming path are static and
// outlive a test, so they are reset on both sides.
class VxCSVParserFixture : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "drift-csv-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        engine::Paths::SetStreamingAssetsPath(m_dir);
        VxCSVParser::aCSVBuffer.clear();
        // A coroutine needs a component to run on, and this one exists for that alone.
        host = engine::GameObject::Create("csv")->AddComponent<VxCSVParserTest::CsvHost>();
    }
    void TearDown() override {
        VxCSVParser::aCSVBuffer.clear();
        engine::Paths::SetStreamingAssetsPath("");
        std::filesystem::remove_all(m_dir);
        EngineTest::TearDown();
    }
    void WriteFile(const std::string& name, const std::string& bytes) {
        // Binary mode keeps line ends and encoding bytes exactly as given. The temporary stream
        // closes at the end of the statement, so the file is complete before it is parsed.
        std::ofstream(std::filesystem::path(m_dir) / name, std::ios::binary) << bytes;
    }
    // A local file is already in the buffer when this returns; a download needs further frames.
    void Parse(const std::string& name) { host->StartCoroutine(VxCSVParser::ParseCSVFile(name)); }

    std::string m_dir;
    VxCSVParserTest::CsvHost* host = nullptr;
};

// ---- Lines and columns --------------------------------------------------------------------

struct ColumnCase {
    const char* name;
    const char* buffer;
    int column;
    Column expected;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a gtest class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class VxCSVParserColumnTest : public VxCSVParserFixture, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(VxCSVParserColumnTest, GivesTheFieldOfEveryDataLine) {
    const ColumnCase& c = GetParam();
    VxCSVParser::aCSVBuffer = c.buffer;
    const std::optional<Column> column = VxCSVParser::GetCSVColumn(c.column);
    ASSERT_TRUE(column.has_value());
    EXPECT_EQ(*column, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// The first two lines are skipped, so data starts at the third. Quotes protect a line feed but not
// a comma: "Hello, world",next splits into "Hello then  world" then next, with the quote
// characters kept. A final line without a line feed needs at least two characters: e is dropped,
// ef is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, VxCSVParserColumnTest,
    ::testing::Values(
        ColumnCase{"CarriageReturnsLeaveTheLastColumn", "cars\nid,name\r\n1,Red\r\n2,Blue\r\n", 1, {"Red", "Blue"}},
        ColumnCase{"FirstColumn", "cars\nid,name\r\n1,Red\r\n2,Blue\r\n", 0, {"1", "2"}},
        ColumnCase{"KeyLinesAreNotData", "x,y\nk0,k1\n", 0, {}},
        ColumnCase{"LastLineOfOneCharacterIsDropped", "t\nk\na,b\nc,d\ne", 0, {"a", "c"}},
        ColumnCase{"LastLineOfTwoCharactersIsKept", "t\nk\na,b\nc,d\nef", 0, {"a", "c", "ef"}},
        ColumnCase{"LineFeedInsideQuotesStaysInTheLine", "t\nk\n\"two\nlines\",x\nw,v\n", 0,
                   {"\"two\nlines\"", "w"}},
        ColumnCase{"QuotedLineFeedLeavesLaterColumnsInPlace", "t\nk\n\"two\nlines\",x\nw,v\n", 1, {"x", "v"}},
        ColumnCase{"CommaInsideQuotesSplitsAndQuotesStay", "t\nk\n\"Hello, world\",next\n", 1, {" world\""}},
        ColumnCase{"QuoteStaysInTheFirstHalf", "t\nk\n\"Hello, world\",next\n", 0, {"\"Hello"}},
        ColumnCase{"EmptyFieldsCount", "t\nk\na,,c\n", 1, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VxCSVParserFixture, ShortLineGivesAnEmptyFieldAndAWarning) {
    VxCSVParser::aCSVBuffer = "t\nk\n1,2,3\r\n4,5\r\n6,7,8\r\n";
    const std::optional<Column> column = VxCSVParser::GetCSVColumn(2);
    ASSERT_TRUE(column.has_value());
    EXPECT_EQ(*column, (Column{"3", "", "8"}));
    // Lines count from zero and include the two skipped ones: t is 0, k is 1, 1,2,3 is 2, and the
    // short 4,5 is 3.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "CSV line 3 has no column 2"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);

    log.Clear();
    // The result keeps one entry per data line even when the column exists nowhere, so rows of
    // different columns stay aligned.
    EXPECT_EQ(VxCSVParser::GetCSVColumn(-1), (Column{"", "", ""}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u) << "a negative column is on no line";
}

TEST_F(VxCSVParserFixture, NothingLoadedGivesNoneAndAnError) {
    EXPECT_FALSE(VxCSVParser::IsCSVLoaded());
    // No value means nothing was loaded; a loaded text without data lines gives an empty column
    // instead.
    EXPECT_FALSE(VxCSVParser::GetCSVColumn(0).has_value());
    EXPECT_TRUE(log.Has(LogLevel::Error, "IsCSVLoaded not loaded"));
}

// ---- Loading ------------------------------------------------------------------------------

struct EncodingCase {
    const char* name;
    std::string bytes;
};

inline void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class VxCSVParserEncodingTest : public VxCSVParserFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(VxCSVParserEncodingTest, FileIsReadAsUtf8Text) {
    WriteFile("names.csv", GetParam().bytes);
    Parse("names.csv");
    EXPECT_EQ(VxCSVParser::aCSVBuffer, "t\nk\nÄ,1\n") << "read without waiting for a frame";
    EXPECT_EQ(VxCSVParser::GetCSVColumn(0), Column{"Ä"});
}

// The UTF-16 texts contain zero bytes, so their length is passed explicitly: 2 bytes of mark plus
// 8 characters of 2 bytes make 18. In \0001 the octal escape ends after three digits, leaving a
// zero byte followed by the character 1.
INSTANTIATE_TEST_SUITE_P(
    Encodings, VxCSVParserEncodingTest,
    ::testing::Values(EncodingCase{"Utf8", "t\nk\n\xC3\x84,1\n"},
                      EncodingCase{"Utf8WithMark", "\xEF\xBB\xBFt\nk\n\xC3\x84,1\n"},
                      EncodingCase{"Utf16LittleEndian", std::string("\xFF\xFEt\0\n\0k\0\n\0\xC4\0,\0001\0\n\0", 18)},
                      EncodingCase{"Utf16BigEndian", std::string("\xFE\xFF\0t\0\n\0k\0\n\0\xC4\0,\0001\0\n", 18)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VxCSVParserFixture, MissingFileEmptiesTheBufferAndLogsAnError) {
    WriteFile("old.csv", "t\nk\nold,1\n");
    Parse("old.csv");
    // Proves that there is old content to lose before the missing file is requested.
    ASSERT_TRUE(VxCSVParser::IsCSVLoaded());

    Parse("missing.csv");
    EXPECT_FALSE(VxCSVParser::IsCSVLoaded()) << "the previous file must not pass for the missing one";
    const std::string missing = (std::filesystem::path(m_dir) / "missing.csv").string();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Missing CSV file: " + missing));
}

TEST_F(VxCSVParserFixture, AddressedFolderIsDownloaded) {
    WriteFile("remote.csv", "t\nk\nfar,1\n");
    engine::Paths::SetStreamingAssetsPath("file://" + m_dir);
    Parse("remote.csv");
    // The download runs on the web worker; frames poll it. Bounded so a fault fails, not hangs.
    for (int i = 0; i < 500 && !VxCSVParser::IsCSVLoaded(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(VxCSVParser::GetCSVColumn(0), Column{"far"});
}

TEST_F(VxCSVParserFixture, FailedDownloadEmptiesTheBufferAndLogsAnError) {
    // Old content is put in place so that the final check can show the failure removed it.
    VxCSVParser::aCSVBuffer = "t\nk\nold,1\n";
    engine::Paths::SetStreamingAssetsPath("file://" + m_dir);
    Parse("absent.csv");
    // Waits for the error and not for an empty buffer, since the message is what marks the end of
    // the download. 500 rounds of 10 ms bound the wait to roughly five seconds.
    for (int i = 0; i < 500 && !log.HasContaining(LogLevel::Error, "Could not download CSV file"); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Could not download CSV file file://" + m_dir + "/absent.csv"));
    EXPECT_FALSE(VxCSVParser::IsCSVLoaded());
}

} // namespace
