#pragma once
// A JSON writer whose output is printable ASCII only: every character outside U+0020..U+007E
// is written as a \u escape, so the text survives any byte-oriented tool and any reader that
// accepts \u escapes reads back the same UTF-8.

#include <string>
#include <string_view>

class AsciiJsonWriter final {
public:
    AsciiJsonWriter() = delete;

    /// Appends `utf8` as a JSON string literal: '"' and '\' behind a backslash, every other
    /// character outside printable ASCII as \u and four lower-case hex digits (characters
    /// above U+FFFF as a surrogate pair). A byte that does not start valid UTF-8 (overlong,
    /// surrogate, beyond U+10FFFF, cut short) is written as \ufffd.
    static void AppendString(std::string& out, std::string_view utf8);

    /// One JSON object on one line without spaces, {"name":"text",...}, in the range's order;
    /// `members` is a range of pairs of texts (a map from name to text).
    template <class Members>
    static std::string WriteStringObject(const Members& members) {
        std::string out;
        out.reserve(2 + members.size() * 16);
        out += '{';
        bool first = true;
        for (const auto& [name, text] : members) {
            if (!first) out += ',';
            first = false;
            AppendString(out, name);
            out += ':';
            AppendString(out, text);
        }
        out += '}';
        return out;
    }
};
