/*
 * Checks the engine's conversions between UTF-8, UTF-16 and UTF-32, its character classes, case
 * mappings and domain-name encoding. Most tests are tables: a local struct holds one input with
 * its expected results, and a loop runs each row through the functions, in most cases with a trace
 * or message that names the failing row. Ill-formed input is tested as closely as valid input,
 * because the conversions are expected to replace it with U+FFFD rather than fail. The tests share
 * no state, so they can run in any order.
 */
#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(UnicodeTest, ConversionsRoundTrip) {
    for (const char* text : {"", "abc", "Gr\u00FC\u00DFe", "\u65E5\u672C\u8A9E", "\U0001F600 drift",
                             "\u0410\u0411 \u03A9 \U00010400"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
        EXPECT_EQ(Utf32ToUtf8(Utf8ToUtf32(text)), text);
        // The length function must agree with a real conversion: the emoji sample has 2 units for
        // the emoji and 6 for " drift", 8 in all.
        EXPECT_EQ(Utf16Length(text), Utf8ToUtf16(text).size());
    }
    // A round trip still passes when both directions share the same mistake, so the decoded values
    // are also compared with a literal.
    EXPECT_EQ(Utf8ToUtf32("a\u00E9\u20AC\U0001F600"), U"a\u00E9\u20AC\U0001F600");
}

// A code point above U+FFFF is split after subtracting 0x10000. For U+1F600 that leaves 0xF600:
// the upper ten bits, 0x3D, are added to 0xD800 and the lower ten, 0x200, to 0xDC00, which gives
// D83D DE00.
TEST(UnicodeTest, Utf16UsesSurrogatePairs) {
    EXPECT_EQ(Utf8ToUtf16("\U0001F600"), std::u16string({0xD83D, 0xDE00}));
    // The highest code point leaves 0xFFFFF, so both halves are 0x3FF and land on the last value
    // of each surrogate range.
    EXPECT_EQ(Utf8ToUtf16("\U0010FFFF"), std::u16string({0xDBFF, 0xDFFF}));
    EXPECT_EQ(Utf16ToUtf8(std::u16string({0xD83D, 0xDE00})), "\U0001F600");

    struct Case {
        std::u16string utf16;
        const char* utf8;
    };
    // Each unpaired half becomes one U+FFFD and its neighbours survive. In the last row the first
    // D83D is replaced while the second still pairs with DE00, so a decoder must not consume the
    // unit that follows a failed high surrogate.
    const std::vector<Case> lone = {
        {{u'a', 0xD83D, u'b'}, "a\uFFFDb"},       // high surrogate without its low half
        {{0xDE00}, "\uFFFD"},                    // low surrogate alone
        {{0xDE00, 0xD83D}, "\uFFFD\uFFFD"},      // halves in the wrong order
        {{u'x', 0xD83D}, "x\uFFFD"},             // high surrogate at the end
        {{0xD83D, 0xD83D, 0xDE00}, "\uFFFD\U0001F600"},
    };
    for (const Case& c : lone) {
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(UnicodeTest, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* utf8;
        std::u32string expected;
        std::size_t firstInvalid; // byte offset of the first ill-formed part
    };
    // The number of U+FFFD matters, not just their presence. A cut-off sequence that was valid so
    // far gives one, as E2 82 before "x" does. A byte that cannot continue the sequence starts
    // afresh: E0 must be followed by A0 to BF, so E0 80 AF gives three. In the last row the valid
    // C3 A9 fills bytes 0 and 1, which puts the first error at offset 2.
    const std::vector<Case> cases = {
        {"\x80", U"\uFFFD", 0},                                  // stray continuation byte
        {"\xFF", U"\uFFFD", 0},                                  // never valid
        {"\xF5\x80", U"\uFFFD\uFFFD", 0},                        // lead byte above U+10FFFF
        {"a\xC3", U"a\uFFFD", 1},                                // truncated at the end
        {"\xE2\x82x", U"\uFFFDx", 0},                            // truncated three-byte sequence is one U+FFFD
        {"\xF0\x9F\x98" "a", U"\uFFFDa", 0},                     // truncated four-byte sequence
        {"\xC0\xAF", U"\uFFFD\uFFFD", 0},                        // overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", 0},              // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 0},              // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},    // above U+10FFFF
        {"\xC3\xA9\x80\xC3\xA9", U"\u00E9\uFFFD\u00E9", 2},
    };
    for (const Case& c : cases) {
        // PrintToString escapes unprintable bytes, which keeps the trace readable for ill-formed
        // text.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.utf8)));
        EXPECT_EQ(Utf8ToUtf32(c.utf8), c.expected);
        // Comparing UTF-16 units with a count of code points works only because every expected
        // character here is at most U+FFFF. A row that expects an emoji would need its own unit
        // count.
        EXPECT_EQ(Utf8ToUtf16(c.utf8).size(), c.expected.size());
        EXPECT_EQ(Utf16Length(c.utf8), c.expected.size());
        EXPECT_EQ(FindInvalidUtf8(c.utf8), c.firstInvalid);
    }
    // Well-formed text, the replacement character itself and the highest code point included.
    for (const char* valid : {"", "plain", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "\xF4\x8F\xBF\xBF"})
        EXPECT_EQ(FindInvalidUtf8(valid), std::string_view::npos) << testing::PrintToString(std::string(valid));
    // UTF-32 input can be invalid too: a surrogate value or a number above 0x10FFFF becomes
    // U+FFFD. The literal is split because a hex escape takes in all hex digits after it, and "b"
    // is one.
    EXPECT_EQ(Utf32ToUtf8(U"a\xD800" U"b"), "a\uFFFDb");
    EXPECT_EQ(Utf32ToUtf8(std::u32string({0x110000})), "\uFFFD");
}

// The rows sit on both sides of each change in length: 7F and 80, 7FF and 800, FFFF and 10000. For
// example, 0x7FF is eleven one bits, split five and six into DF BF. The last two rows are not
// valid code points and expect EF BF BD, the encoding of U+FFFD.
TEST(UnicodeTest, AppendUtf8EncodesEachLength) {
    struct Case {
        char32_t codePoint;
        const char* bytes;
    };
    const std::vector<Case> cases = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xDC00, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // The text already in the string shows that the function appends and does not overwrite.
        std::string out = "<";
        AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, std::string("<") + c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
    }
    // The explicit length 3 is needed because construction from a plain pointer would stop at the
    // zero character, which must decode like any other.
    EXPECT_EQ(Utf8ToUtf32(std::string("a\0b", 3)), std::u32string(U"a\0b", 3));
}

// Fixed numbers back up the comparisons with Utf8ToUtf16 elsewhere, which would pass if both
// functions were wrong in the same way.
TEST(UnicodeTest, Utf16LengthCountsCodeUnits) {
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("\u00FC\u00DF"), 2u);          // 4 bytes, 2 units
    EXPECT_EQ(Utf16Length("\u65E5\u672C"), 2u);          // 6 bytes, 2 units
    EXPECT_EQ(Utf16Length("\U0001F600\U0001F600"), 4u);  // 8 bytes, 4 units
}

TEST(UnicodeTest, ClassifiesCharactersOfSeveralScripts) {
    struct Case {
        char32_t c;
        bool letter, mark, digit, connector, space, upper, lower;
    };
    // The columns follow Unicode's general categories. Upper and lower mean Lu and Ll only, so
    // title-case, modifier and uncased letters are letters with neither flag. Digit means Nd only,
    // which leaves the Roman numeral and the superscript with no flag at all. The value past
    // U+10FFFF must answer false everywhere.
    const std::vector<Case> cases = {
        //            letter mark   digit  conn   space  upper  lower
        {U'A',        true,  false, false, false, false, true,  false},
        {U'z',        true,  false, false, false, false, false, true},
        {U'\u00E9',   true,  false, false, false, false, false, true},   // é
        {U'\u0416',   true,  false, false, false, false, true,  false},  // Cyrillic Zhe
        {U'\u03B1',   true,  false, false, false, false, false, true},   // Greek alpha
        {U'\u01C5',   true,  false, false, false, false, false, false},  // Lt: Dž
        {U'\u02B0',   true,  false, false, false, false, false, false},  // Lm: modifier h
        {U'\u65E5',   true,  false, false, false, false, false, false},  // CJK
        {U'\u0627',   true,  false, false, false, false, false, false},  // Arabic alef
        {U'\u0915',   true,  false, false, false, false, false, false},  // Devanagari ka
        {U'\U00010400', true, false, false, false, false, true, false},  // Deseret, outside the BMP
        {U'\u0301',   false, true,  false, false, false, false, false},  // combining acute (Mn)
        {U'\u0903',   false, true,  false, false, false, false, false},  // Devanagari visarga (Mc)
        {U'\u20DD',   false, true,  false, false, false, false, false},  // enclosing circle (Me)
        {U'7',        false, false, true,  false, false, false, false},
        {U'\u0663',   false, false, true,  false, false, false, false},  // Arabic-Indic three
        {U'\u0967',   false, false, true,  false, false, false, false},  // Devanagari one
        {U'\uFF10',   false, false, true,  false, false, false, false},  // fullwidth zero
        {U'\u2160',   false, false, false, false, false, false, false},  // Roman numeral one (Nl)
        {U'\u00B2',   false, false, false, false, false, false, false},  // superscript two (No)
        {U'_',        false, false, false, true,  false, false, false},
        {U'\u203F',   false, false, false, true,  false, false, false},  // undertie
        {U'\uFE4F',   false, false, false, true,  false, false, false},  // wavy low line
        {U' ',        false, false, false, false, true,  false, false},
        {U'\t',       false, false, false, false, true,  false, false},
        {U'\u0085',   false, false, false, false, true,  false, false},
        {U'\u00A0',   false, false, false, false, true,  false, false},
        {U'\u2028',   false, false, false, false, true,  false, false},
        {U'\u3000',   false, false, false, false, true,  false, false},
        {U'\u200B',   false, false, false, false, false, false, false},  // zero width space is Cf
        {U'-',        false, false, false, false, false, false, false},
        {U'\U0001F600', false, false, false, false, false, false, false},
        {char32_t{0x110000}, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The cast makes the code point print as a hex number; C++20 deletes the stream operator
        // for char32_t on narrow streams.
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.c));
        EXPECT_EQ(IsLetter(c.c), c.letter);
        EXPECT_EQ(IsMark(c.c), c.mark);
        EXPECT_EQ(IsDigit(c.c), c.digit);
        // This has no column of its own: it must equal the union of the letter and digit columns.
        EXPECT_EQ(IsLetterOrDigit(c.c), c.letter || c.digit);
        EXPECT_EQ(IsConnectorPunctuation(c.c), c.connector);
        EXPECT_EQ(IsWhiteSpace(c.c), c.space);
        EXPECT_EQ(IsUpper(c.c), c.upper);
        EXPECT_EQ(IsLower(c.c), c.lower);
    }
}

TEST(UnicodeTest, SimpleCaseMappings) {
    struct Case {
        char32_t c, upper, lower;
    };
    // Mappings are one character to one character and need not be reversible: final sigma goes up
    // to U+03A3, which comes down as U+03C3. Characters without a mapping, a lone surrogate among
    // them, come back unchanged.
    const std::vector<Case> cases = {
        {U'a', U'A', U'a'},
        {U'\u00C9', U'\u00C9', U'\u00E9'},          // É
        {U'\u00FF', U'\u0178', U'\u00FF'},          // ÿ -> Ÿ lies outside Latin-1
        {U'\u00DF', U'\u00DF', U'\u00DF'},          // ß has no one-to-one upper case
        {U'\u0436', U'\u0416', U'\u0436'},          // Cyrillic zhe
        {U'\u03A3', U'\u03A3', U'\u03C3'},          // Greek sigma
        {U'\u03C2', U'\u03A3', U'\u03C2'},          // final sigma
        {U'\u01C5', U'\u01C4', U'\u01C6'},          // title-case Dž
        {U'\U00010428', U'\U00010400', U'\U00010428'}, // Deseret
        {U'1', U'1', U'1'},
        {U'\u65E5', U'\u65E5', U'\u65E5'},
        {char32_t{0xD800}, char32_t{0xD800}, char32_t{0xD800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.c));
        EXPECT_EQ(ToUpper(c.c), c.upper);
        EXPECT_EQ(ToLower(c.c), c.lower);
        // The invariant variants must give the same results as the plain ones for each row.
        EXPECT_EQ(ToUpperInvariant(c.c), c.upper);
        EXPECT_EQ(ToLowerInvariant(c.c), c.lower);
    }
    // The string overloads take UTF-8 and use the same one-to-one mappings, so the sharp s stays
    // as it is and does not become "SS".
    EXPECT_EQ(ToUpper("gr\u00FC\u00DFe, \u03C9\u03BC\u03AD\u03B3\u03B1"),
              "GR\u00DC\u00DFE, \u03A9\u039C\u0388\u0393\u0391");
    EXPECT_EQ(ToLower("\u00C0\u00C9\u00CE \u0414\u0420\u0418\u0424\u0422 \U00010400"),
              "\u00E0\u00E9\u00EE \u0434\u0440\u0438\u0444\u0442 \U00010428");
    // An ill-formed byte turns into U+FFFD while the letters around it are still mapped.
    EXPECT_EQ(ToUpper("a\xFF" "b"), "A\uFFFDB");
    EXPECT_EQ(ToUpperInvariant("drift"), "DRIFT");
    EXPECT_EQ(ToLowerInvariant("DRIFT"), "drift");
}

TEST(UnicodeTest, IdnToAsciiConvertsValidDomains) {
    struct Case {
        const char* domain;
        const char* ascii;
    };
    // Input is lower-cased before it is encoded, so the first two rows give the same result. A
    // label already in xn-- form passes through, and a trailing dot is kept.
    const std::vector<Case> cases = {
        {"b\u00FCcher.example", "xn--bcher-kva.example"},
        {"B\u00FCcher.Example", "xn--bcher-kva.example"},
        {"example.com", "example.com"},
        {"xn--bcher-kva.example", "xn--bcher-kva.example"},
        {"m\u00FCnchen.de.", "xn--mnchen-3ya.de."},
        {"fa\u00DF.de", "xn--fa-hia.de"},          // non-transitional keeps ß
        {"\U0001F600.com", "xn--e28h.com"},        // only the transitional rules accept it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        // Comparing with an optional turns a refused domain into an ordinary test failure;
        // dereferencing an empty result would be undefined.
        EXPECT_EQ(IdnToAscii(c.domain), std::optional<std::string>(c.ascii));
    }
}

TEST(UnicodeTest, IdnToAsciiRejectsInvalidDomains) {
    // A DNS label holds at most 63 bytes, so 64 is the shortest length that must be refused.
    const std::string longLabel(64, 'a');
    // The rows are an empty name, a leading hyphen, hyphens in the third and fourth place, a bad
    // xn-- label, a label that is too long, ill-formed UTF-8 and an embedded zero. The last needs
    // its length of 7 spelled out, or the string would end after "a".
    for (const std::string& domain :
         {std::string(), std::string("-abc.example"), std::string("ab--cd.example"), std::string("xn--zz.example"),
          longLabel + ".com", std::string("\xFF.com"), std::string("a\0b.com", 7)}) {
        SCOPED_TRACE(::testing::PrintToString(domain));
        EXPECT_FALSE(IdnToAscii(domain).has_value());
    }
}

} // namespace
} // namespace engine
