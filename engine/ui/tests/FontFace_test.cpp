/*
 * Checks the measuring and wrapping of FontFace against the real DejaVu Sans font, and then its
 * behaviour when the font file can't be read. Widths are compared with known design metrics, with
 * sums of advances and kerning, and with other widths from the same face. Wrap limits are mostly
 * taken from measured text, so that the expected breaks follow from the font itself. The log
 * capture is declared before the face, so it already exists while the font loads.
 */
#include "engine/ui/FontFace.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using engine::FontFace;
using engine::LogCapture;
using engine::LogLevel;

class FontFaceTest : public ::testing::Test {
protected:
    // A fatal assertion, because without the real font the fixed fallback advances would make the
    // exact numbers below fail for a misleading reason.
    void SetUp() override { ASSERT_TRUE(face.IsLoaded()) << "fonts-dejavu-core provides " << FontFace::kDejaVuSansPath; }

    // Whether `line` plus the next word would still fit: then the wrap broke too early.
    void ExpectGreedy(const FontFace::WrappedText& wrapped, float size, float maxWidth) {
        for (std::size_t i = 0; i < wrapped.lines.size(); ++i) {
            EXPECT_LE(face.MeasureWidth(wrapped.lines[i], size), maxWidth) << wrapped.lines[i];
            // The last line has no following word that could have been pulled up.
            if (i + 1 == wrapped.lines.size()) break;
            const std::string& next = wrapped.lines[i + 1];
            // When the next line has no space, find() gives npos and substr() takes the whole line
            // as the word.
            const std::string nextWord = next.substr(0, next.find(' '));
            EXPECT_GT(face.MeasureWidth(wrapped.lines[i] + " " + nextWord, size), maxWidth) << wrapped.lines[i];
        }
    }

    LogCapture log;
    FontFace face;
};

TEST_F(FontFaceTest, ReadsTheFontsOwnDesignMetrics) {
    EXPECT_EQ(face.FamilyName(), "DejaVu Sans");
    EXPECT_TRUE(face.HasKerning());
    // DejaVu Sans has 2048 design units to the em, so at size 2048 the metrics read in them.
    EXPECT_EQ(face.Advance(U'W', 2048), 2025.0f);
    EXPECT_EQ(face.Advance(U'i', 2048), 569.0f);
    EXPECT_EQ(face.Kerning(U'A', U'V', 2048), -131.0f);
    EXPECT_EQ(face.LineHeight(2048), 2384.0f);
    // Linear in the size: no hinting.
    EXPECT_EQ(face.Advance(U'W', 16), 2025.0f * 16 / 2048);
    EXPECT_FLOAT_EQ(face.MeasureWidth("Drift", 24), 2 * face.MeasureWidth("Drift", 12));
}

TEST_F(FontFaceTest, WidthsArePositiveAndAddUpWithKerning) {
    // The last sample has letters of more than one byte, so a loop over bytes instead of code
    // points would give a different sum.
    for (const std::string text : {"ii", "WW", "AV", "To", "Race 42!", "Ünïcödé"}) {
        SCOPED_TRACE(text);
        const std::u32string codePoints = engine::Utf8ToUtf32(text);
        float sum = 0.0f;
        for (std::size_t i = 0; i < codePoints.size(); ++i) {
            EXPECT_GT(face.Advance(codePoints[i], 12), 0.0f);
            sum += face.Advance(codePoints[i], 12);
            if (i > 0) sum += face.Kerning(codePoints[i - 1], codePoints[i], 12);
        }
        // Compared with a tolerance because the order of the float additions may differ from the
        // one used here.
        EXPECT_NEAR(face.MeasureWidth(text, 12), sum, 1e-4f);
    }
    EXPECT_EQ(face.Kerning(U'i', U'i', 12), 0.0f);
    EXPECT_EQ(face.MeasureWidth("ii", 12), 2 * face.Advance(U'i', 12)) << "no kerning, plain sum";
    EXPECT_LT(face.MeasureWidth("AV", 12), face.Advance(U'A', 12) + face.Advance(U'V', 12)) << "kerned pair";
    EXPECT_GT(face.MeasureWidth("WW", 12), face.MeasureWidth("ii", 12));
}

TEST_F(FontFaceTest, MeasuresTheWidestLineAndOddInputSafely) {
    // Three lines are measured apart and the widest wins; the widths are not added up.
    EXPECT_EQ(face.MeasureWidth("ii\nWWW\nW", 10), face.MeasureWidth("WWW", 10));
    EXPECT_EQ(face.MeasureWidth("", 10), 0.0f);
    EXPECT_EQ(face.MeasureWidth("\xff", 10), face.Advance(U'\uFFFD', 10)) << "invalid UTF-8 reads as U+FFFD";
    // A size that makes no sense gives 0, not a negative width or NaN that would spread through a
    // layout.
    EXPECT_EQ(face.MeasureWidth("W", -3), 0.0f);
    EXPECT_EQ(face.Advance(U'W', std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F(FontFaceTest, SameInputGivesTheSameNumbers) {
    // A second, separately loaded face, so equal results can't come from state kept in the first
    // one.
    const FontFace other;
    const std::string text = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(face.MeasureWidth(text, 13.5f), other.MeasureWidth(text, 13.5f));
    EXPECT_EQ(face.Wrap(text, 13.5f, 120).lines, other.Wrap(text, 13.5f, 120).lines);
}

TEST_F(FontFaceTest, WrapsASentenceAtSpaces) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    // The limit is exactly the width of the expected first line, which also checks that a line
    // that just fits is not broken.
    const float maxWidth = face.MeasureWidth("The quick brown fox", 10);
    const FontFace::WrappedText wrapped = face.Wrap(sentence, 10, maxWidth);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"The quick brown fox", "jumps over the lazy", "dog"}));
    ExpectGreedy(wrapped, 10, maxWidth);
    float widest = 0.0f;
    for (const std::string& line : wrapped.lines) widest = std::max(widest, face.MeasureWidth(line, 10));
    // The reported width is that of the widest line, which may be less than the limit passed in.
    EXPECT_EQ(wrapped.width, widest);
}

TEST_F(FontFaceTest, WrapBreaksLongWordsAndKeepsLineFeeds) {
    const float maxWidth = face.MeasureWidth("Super", 10);
    const FontFace::WrappedText word = face.Wrap("Supercalifragilistic", 10, maxWidth);
    ASSERT_GE(word.lines.size(), 4u);
    EXPECT_EQ(word.lines.front(), "Super");
    std::string joined;
    for (const std::string& line : word.lines) {
        EXPECT_LE(face.MeasureWidth(line, 10), maxWidth) << line;
        joined += line;
    }
    // Joined without a separator: breaking inside a word neither drops a letter nor adds a hyphen.
    EXPECT_EQ(joined, "Supercalifragilistic") << "the broken lines keep every character";

    EXPECT_EQ(face.Wrap("LOCKED!\n\nTHIS ITEM IS LOCKED", 10, 1000).lines,
              (std::vector<std::string>{"LOCKED!", "", "THIS ITEM IS LOCKED"}));
    // A limit of 0 turns wrapping off; UiText passes it when its wrapping is off.
    EXPECT_EQ(face.Wrap("no limit at all", 10, 0).lines, std::vector<std::string>{"no limit at all"});
    // No lines at all rather than one empty line; UiText::Layout() counts such a paragraph as one
    // line itself.
    EXPECT_TRUE(face.Wrap("", 10, 100).lines.empty());
    // A character wider than the whole line still gets a line of its own.
    EXPECT_EQ(face.Wrap("WW", 10, 1).lines, (std::vector<std::string>{"W", "W"}));
}

TEST(FontFaceFallback, AMissingFileLogsOneErrorAndMeasuresFixedAdvances) {
    LogCapture log;
    const std::string previous = FontFace::DefaultPath();
    FontFace::SetDefaultPath("/nonexistent/NoSuchFont.ttf");
    const FontFace face;
    // Put back right after the construction and before any check, so the changed default doesn't
    // leak into other tests.
    FontFace::SetDefaultPath(previous);

    EXPECT_FALSE(face.IsLoaded());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "cannot read the font file \"/nonexistent/NoSuchFont.ttf\""));
    // The fallback advance is 0.6 of the size whatever the character, so W and i both measure 6
    // and "abc" measures 3 * 6 = 18.
    EXPECT_FLOAT_EQ(face.Advance(U'W', 10), 6.0f);
    EXPECT_FLOAT_EQ(face.Advance(U'i', 10), 6.0f);
    EXPECT_FLOAT_EQ(face.MeasureWidth("abc", 10), 18.0f);
    EXPECT_FLOAT_EQ(face.LineHeight(10), 12.0f);
    EXPECT_FALSE(face.HasKerning());
    // At 6 a character "ab cd" would need 5 * 6 = 30, just over the limit of 29, so each word of
    // 12 gets its own line.
    EXPECT_EQ(face.Wrap("ab cd ef", 10, 29).lines, (std::vector<std::string>{"ab", "cd", "ef"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "measuring logs nothing more";
}

} // namespace
