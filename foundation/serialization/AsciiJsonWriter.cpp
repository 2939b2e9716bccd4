#include "foundation/serialization/AsciiJsonWriter.h"

#include "engine/text/Unicode.h"

#include <cstdint>

namespace {

void AppendEscape(std::string& out, std::uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
}

} // namespace

void AsciiJsonWriter::AppendString(std::string& out, std::string_view utf8) {
    out += '"';
    // UTF-16 units, so characters beyond the basic plane become surrogate-pair escapes;
    // invalid UTF-8 arrives as U+FFFD.
    for (const char16_t unit : engine::Utf8ToUtf16(utf8)) {
        if (unit >= 0x20 && unit <= 0x7E) {
            const char c = static_cast<char>(unit);
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        } else {
            AppendEscape(out, unit);
        }
    }
    out += '"';
}
