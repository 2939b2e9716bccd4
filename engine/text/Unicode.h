#pragma once
// UTF-8, UTF-16 and UTF-32 conversion, Unicode character classes and simple
// casing (utf8proc), and IDNA domain conversion (libidn2).
//
// Every decoder replaces what it cannot read with U+FFFD: each maximal
// ill-formed part of a UTF-8 sequence, each lone UTF-16 surrogate, and each
// char32_t that is a surrogate or above U+10FFFF.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf32ToUtf8(std::u32string_view utf32);
/// Appends one code point as UTF-8 (U+FFFD when it is not a valid scalar value).
void AppendUtf8(std::string& out, char32_t codePoint);
/// Byte offset of the first ill-formed UTF-8 sequence (an overlong form, a surrogate, a
/// code point above U+10FFFF, a stray or missing continuation byte), or
/// std::string_view::npos when the whole text is well-formed.
std::size_t FindInvalidUtf8(std::string_view utf8);
/// Number of UTF-16 code units the text would take; text lengths and name
/// limits are counted in these units.
std::size_t Utf16Length(std::string_view utf8);

/// Categories Lu, Ll, Lt, Lm, Lo.
bool IsLetter(char32_t c);
/// Categories Mn, Mc, Me.
bool IsMark(char32_t c);
/// Category Nd (decimal digits of any script).
bool IsDigit(char32_t c);
bool IsLetterOrDigit(char32_t c);
/// Category Pc, such as '_'.
bool IsConnectorPunctuation(char32_t c);
/// Categories Zs, Zl, Zp, and U+0009..U+000D and U+0085.
bool IsWhiteSpace(char32_t c);
/// Category Lu.
bool IsUpper(char32_t c);
/// Category Ll.
bool IsLower(char32_t c);

/// Simple one-to-one case mappings; a code point without a mapping is returned unchanged.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
/// Maps each code point of UTF-8 text with the simple mappings (so "ß" stays "ß").
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);
/// The mappings above do not depend on a culture; these names say so at the call site.
inline char32_t ToUpperInvariant(char32_t c) { return ToUpper(c); }
inline char32_t ToLowerInvariant(char32_t c) { return ToLower(c); }
inline std::string ToUpperInvariant(std::string_view utf8) { return ToUpper(utf8); }
inline std::string ToLowerInvariant(std::string_view utf8) { return ToLower(utf8); }

/// ASCII (punycode) form of a UTF-8 domain name, such as "bücher.example" ->
/// "xn--bcher-kva.example"; UTS #46 non-transitional processing, then transitional
/// when that rejects the name. std::nullopt for an empty or invalid domain.
std::optional<std::string> IdnToAscii(std::string_view utf8Domain);

} // namespace engine
