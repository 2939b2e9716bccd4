/*
 * Converts text between UTF-8, UTF-16 and UTF-32 and answers questions about single code points. A
 * strict UTF-8 decoder lies under the conversions, the length count and the string case mapping,
 * which see U+FFFD for each ill-formed part and so never fail; the validity search uses the same
 * decoder but reports the failure. Categories and simple case mappings come from utf8proc, domain
 * name conversion from libidn2. No state is shared between calls.
 */
#include "engine/text/Unicode.h"

#include <idn2.h>
#include <utf8proc.h>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates are excluded because they are halves of UTF-16 pairs and have no UTF-8 form.
bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Decodes one code point at text[pos] into `out` and advances pos; false for an ill-formed
// sequence. Bytes that cannot continue the sequence are not consumed, so each maximal
// ill-formed part is one failure (the practice Unicode recommends).
bool TryDecodeUtf8(std::string_view text, std::size_t& pos, char32_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must ensure pos is inside the text. The lead byte is consumed even when it is
    // invalid, so loops over this function always advance.
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) {
        out = lead;
        return true;
    }

    int remaining = 0;
    char32_t value = 0;
    unsigned char low = 0x80; // allowed range of the second byte
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        remaining = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        remaining = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        remaining = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // above U+10FFFF
    } else {
        // A stray continuation byte, or a lead that no valid sequence starts with.
        return false;
    }

    for (int i = 0; i < remaining; ++i) {
        if (pos >= text.size()) return false;
        const unsigned char next = byte(pos);
        // pos stays on the offending byte, which is then read as a new lead: E2 41 gives one
        // failure followed by 'A'.
        if (next < low || next > high) return false;
        // Only the second byte has a narrowed range; later ones use the full 80 to BF.
        low = 0x80;
        high = 0xBF;
        // Each continuation byte adds six bits: E2 82 AC goes 2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
        ++pos;
    }
    out = value;
    return true;
}

// The result cannot tell an ill-formed part from a real U+FFFD in the text; code that must know
// uses TryDecodeUtf8.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    char32_t c = 0;
    return TryDecodeUtf8(text, pos, c) ? c : kReplacement;
}

template <class Visit>
void ForEachCodePoint(std::string_view utf8, Visit visit) {
    std::size_t pos = 0;
    while (pos < utf8.size()) visit(DecodeUtf8(utf8, pos));
}

// Expects a scalar value, which the decoder guarantees. U+1F600 leaves 0xF600 after the
// subtraction, whose upper and lower ten bits give D83D and DE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

utf8proc_category_t Category(char32_t c) {
    // Values above the Unicode range count as unassigned, so every category test answers false for
    // them.
    if (c > 0x10FFFF) return UTF8PROC_CATEGORY_CN;
    return utf8proc_category(static_cast<utf8proc_int32_t>(c));
}

template <class Map>
std::string MapCodePoints(std::string_view utf8, Map map) {
    std::string out;
    // Only an estimate: a mapped character may need a different number of bytes.
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](char32_t c) { AppendUtf8(out, map(c)); });
    return out;
}

} // namespace

// The length follows from the value: below 0x80 one byte, below 0x800 two, below 0x10000 three,
// otherwise four. U+20AC becomes E2 82 AC. Surrogates and values above U+10FFFF are written as
// U+FFFD.
void AppendUtf8(std::string& out, char32_t c) {
    if (!IsScalarValue(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no byte yields more than one unit: four bytes make at most a
    // pair.
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](char32_t c) { AppendUtf16(out, c); });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        // The length test comes first, so a high surrogate at the very end is not read past.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, unit); // a lone surrogate becomes U+FFFD here
        }
    }
    return out;
}

std::u32string Utf8ToUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](char32_t c) { out.push_back(c); });
    return out;
}

std::string Utf32ToUtf8(std::u32string_view utf32) {
    std::string out;
    out.reserve(utf32.size());
    for (char32_t c : utf32) AppendUtf8(out, c);
    return out;
}

// Returns the byte offset where the first ill-formed sequence begins, or npos when there is none,
// as for empty text. The start is saved because a failed decode has already moved pos.
std::size_t FindInvalidUtf8(std::string_view utf8) {
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        if (!TryDecodeUtf8(utf8, pos, c)) return start;
    }
    return std::string_view::npos;
}

// Equals the size of Utf8ToUtf16's result without building it; an ill-formed part counts as one
// unit.
std::size_t Utf16Length(std::string_view utf8) {
    std::size_t length = 0;
    ForEachCodePoint(utf8, [&](char32_t c) { length += c < 0x10000 ? 1 : 2; });
    return length;
}

// Letter-like numbers such as Roman numeral characters have a category of their own and are not
// letters here.
bool IsLetter(char32_t c) {
    switch (Category(c)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO: return true;
    default: return false;
    }
}

bool IsMark(char32_t c) {
    switch (Category(c)) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME: return true;
    default: return false;
    }
}

// Decimal digits of any script, not just ASCII; superscripts and fractions are excluded.
bool IsDigit(char32_t c) { return Category(c) == UTF8PROC_CATEGORY_ND; }

bool IsLetterOrDigit(char32_t c) { return IsLetter(c) || IsDigit(c); }

bool IsConnectorPunctuation(char32_t c) { return Category(c) == UTF8PROC_CATEGORY_PC; }

bool IsWhiteSpace(char32_t c) {
    // These are control characters by category, so the separator categories below would miss them.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    switch (Category(c)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return true;
    default: return false;
    }
}

// Title-case letters belong to neither IsUpper nor IsLower, though IsLetter accepts them.
bool IsUpper(char32_t c) { return Category(c) == UTF8PROC_CATEGORY_LU; }

bool IsLower(char32_t c) { return Category(c) == UTF8PROC_CATEGORY_LL; }

char32_t ToUpper(char32_t c) {
    if (!IsScalarValue(c)) return c;
    // utf8proc maps U+00DF to U+1E9E by choice; Unicode gives ß no one-to-one upper
    // case, and .NET's invariant casing keeps it, so we keep it too.
    if (c == 0xDF) return c;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

char32_t ToLower(char32_t c) {
    if (!IsScalarValue(c)) return c;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

// Maps code point by code point, so one character never becomes several, and ill-formed input
// comes out as U+FFFD.
std::string ToUpper(std::string_view utf8) {
    return MapCodePoints(utf8, [](char32_t c) { return ToUpper(c); });
}

std::string ToLower(std::string_view utf8) {
    return MapCodePoints(utf8, [](char32_t c) { return ToLower(c); });
}

std::optional<std::string> IdnToAscii(std::string_view utf8Domain) {
    // libidn2 reads a NUL-terminated string, so an embedded NUL would silently cut the name.
    if (utf8Domain.empty() || utf8Domain.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string input(utf8Domain);
    // The transitional rules are tried only if the nontransitional ones fail. The order matters:
    // the first keep ß as a distinct letter, the second turn it into "ss".
    for (int flags : {IDN2_NONTRANSITIONAL, IDN2_TRANSITIONAL}) {
        char* output = nullptr;
        const int rc = idn2_to_ascii_8z(input.c_str(), &output, flags);
        if (rc == IDN2_OK && output != nullptr) {
            // The library allocated the buffer, so the text is copied before it is released.
            std::string result(output);
            idn2_free(output);
            return result;
        }
        idn2_free(output);
    }
    return std::nullopt;
}

} // namespace engine
