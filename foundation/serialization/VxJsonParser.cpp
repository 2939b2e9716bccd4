/*
 * Turns a HashValue into JSON text and back, with added forms such as (v2,1,2) for values plain
 * JSON has no type for. Decoding copies the text into lastDecode and runs a recursive Reader over
 * it; the first failure stops it, and its position goes to lastErrorIndex, from which
 * getLastErrorSnippet later cuts an excerpt. Encoding walks the value recursively and appends to
 * one string, with serializeValue choosing the form by kind. Some kinds come back as another: an
 * Int as a double, an enumeration as an int32, a text map as a Hashtable.
 */
#include "foundation/serialization/VxJsonParser.h"

#include "foundation/store/VxSecuredLong.h"
#include "framework/VxHashSerialization.h"

#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Unicode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace VxGameplay::Support {

namespace {

using Parser = VxJsonParser;

// UTF-8 continuation bytes have the bit pattern 10xxxxxx; the mask keeps the top two bits for the
// comparison.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// ---- Reading --------------------------------------------------------------------------

// One decode: the text, the position and the success flag. A failure stores its position
// in `index` and clears `success`; every construct returns at once after a failure, so the
// position reaches the caller unchanged.
class Reader {
public:
    // Only a view is kept, so the text must outlive the Reader; jsonDecode passes lastDecode,
    // which does.
    explicit Reader(std::string_view json) : m_json(json) {}

    std::size_t index = 0;
    bool success = true;

    // Chooses by the next token without consuming it, since the parse methods step over their own
    // opening character. Only the three literals are consumed here. Containers receive depth + 1,
    // so the outermost one has depth 1.
    HashValue parseValue(int depth) {
        switch (lookAhead()) {
        case Parser::TOKEN_STRING: {
            std::string text = parseString();
            // The empty string that parseString returns on failure is also a valid value, so only
            // the flag tells them apart.
            if (!success) return {};
            return text;
        }
        case Parser::TOKEN_NUMBER: return parseNumber();
        case Parser::TOKEN_CURLY_OPEN: return parseObject(depth + 1);
        case Parser::TOKEN_SQUARED_OPEN: return parseArray(depth + 1);
        case Parser::TOKEN_TRUE: nextToken(); return true;
        case Parser::TOKEN_FALSE: nextToken(); return false;
        case Parser::TOKEN_NULL: nextToken(); return {};
        case Parser::TOKEN_OPEN: return parseCustom();
        default: return Fail(PositionAfterWhitespace());
        }
    }

private:
    HashValue Fail(std::size_t position) {
        index = position;
        success = false;
        return {};
    }

    // Moves a copy, so that an error points at the offending character and not at the blanks
    // before it.
    std::size_t PositionAfterWhitespace() const {
        std::size_t position = index;
        eatWhitespace(position);
        return position;
    }

    HashValue parseObject(int depth) {
        // Bounds the recursion, and with it the stack that nested text can use. The bracket is not
        // consumed yet, so the error position is the bracket that goes one level too deep.
        if (depth > Parser::MAX_NESTING) return Fail(PositionAfterWhitespace());
        Hashtable table;
        nextToken(); // {
        while (true) {
            const int token = lookAhead();
            if (token == Parser::TOKEN_NONE) return Fail(PositionAfterWhitespace());
            // Commas are skipped wherever they stand between members, so {"a":1,,"b":2,} is read
            // like {"a":1 "b":2}.
            if (token == Parser::TOKEN_COMMA) {
                nextToken();
                continue;
            }
            if (token == Parser::TOKEN_CURLY_CLOSE) {
                nextToken();
                return table;
            }
            // A member name must be a string: a bare word would otherwise be taken as the
            // opening quote of a name that runs to the next quote.
            if (token != Parser::TOKEN_STRING) return Fail(PositionAfterWhitespace());
            std::string name = parseString();
            if (!success) return {};
            // Taken before nextToken, which steps over whatever token it finds: {"a" 1} is
            // reported at the 1, index 5, and not behind it.
            const std::size_t colonPosition = PositionAfterWhitespace();
            if (nextToken() != Parser::TOKEN_COLON) return Fail(colonPosition);
            HashValue value = parseValue(depth);
            if (!success) return {};
            table.Set(std::move(name), std::move(value));
        }
    }

    // Follows the same loop as parseObject: [1,,2] and [1 2] both give two elements. Objects and
    // arrays count the same depth, so the nesting limit holds for any mixture of them.
    HashValue parseArray(int depth) {
        if (depth > Parser::MAX_NESTING) return Fail(PositionAfterWhitespace());
        ArrayList list;
        nextToken(); // [
        while (true) {
            const int token = lookAhead();
            if (token == Parser::TOKEN_NONE) return Fail(PositionAfterWhitespace());
            if (token == Parser::TOKEN_COMMA) {
                nextToken();
                continue;
            }
            if (token == Parser::TOKEN_SQUARED_CLOSE) {
                nextToken();
                return list;
            }
            HashValue value = parseValue(depth);
            if (!success) return {};
            list.push_back(std::move(value));
        }
    }

    // Works in runs: everything up to the next quote or backslash is copied in one piece, then
    // that character decides whether the string ends or an escape follows. Raw line breaks between
    // the quotes are kept. The caller must have seen TOKEN_STRING, because the opening quote is
    // skipped unchecked.
    std::string parseString() {
        std::string text;
        eatWhitespace(index);
        ++index; // "
        while (true) {
            const std::size_t special = m_json.find_first_of("\"\\", index);
            if (special == std::string_view::npos) {
                Fail(m_json.size());
                return {};
            }
            // Ill-formed UTF-8 is refused: the writer would turn each bad byte into U+FFFD, so
            // two different keys could come back as one and a value would be lost.
            const std::string_view run = m_json.substr(index, special - index);
            // Quote and backslash are ASCII and cannot be part of a multi-byte character, so
            // checking run by run never cuts a well-formed one.
            if (const std::size_t bad = engine::FindInvalidUtf8(run); bad != std::string_view::npos) {
                Fail(index + bad);
                return {};
            }
            text.append(run);
            index = special + 1;
            if (m_json[special] == '"') return text;

            if (index == m_json.size()) {
                Fail(index);
                return {};
            }
            const char escaped = m_json[index++];
            switch (escaped) {
            case '"': case '\\': case '/': text += escaped; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u': {
                const std::optional<char16_t> unit = HexUnit(index);
                if (!unit) {
                    Fail(index);
                    return {};
                }
                index += 4;
                char32_t codePoint = *unit;
                // A surrogate pair written as two escapes is one character; a lone
                // surrogate has no UTF-8 form and becomes U+FFFD.
                if (*unit >= 0xD800 && *unit <= 0xDBFF && m_json.compare(index, 2, "\\u") == 0) {
                    // The comparison above has shown that two characters stand at index, so index
                    // + 2 is still within the text, as HexUnit needs.
                    const std::optional<char16_t> low = HexUnit(index + 2);
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        codePoint = 0x10000 + ((static_cast<char32_t>(*unit) - 0xD800) << 10) + (*low - 0xDC00);
                        // Skips the second escape. When that one is no low surrogate, index stays
                        // before it and the next round reads it as an escape of its own.
                        index += 6;
                    }
                }
                engine::AppendUtf8(text, codePoint);
                break;
            }
            default: {
                // Dropped with the whole character it escapes, which must be well-formed too.
                const std::size_t escapedStart = index - 1;
                while (index < m_json.size() && IsContinuationByte(m_json[index])) ++index;
                // The text a\qb comes out as "ab". Index has already passed the continuation
                // bytes, so the next run starts at a fresh character.
                const std::string_view character = m_json.substr(escapedStart, index - escapedStart);
                if (const std::size_t bad = engine::FindInvalidUtf8(character); bad != std::string_view::npos) {
                    Fail(escapedStart + bad);
                    return {};
                }
                break;
            }
            }
        }
    }

    // The UTF-16 unit named by the four hexadecimal digits at `position`, if there are four.
    std::optional<char16_t> HexUnit(std::size_t position) const {
        // Needs position <= m_json.size(); beyond that the unsigned difference would wrap and the
        // loop would read past the text.
        if (m_json.size() - position < 4) return std::nullopt;
        unsigned value = 0;
        for (std::size_t i = position; i < position + 4; ++i) {
            const char c = m_json[i];
            unsigned digit;
            if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
            // Four digits make at most 0xFFFF, so the cast below loses nothing: 00e9 runs through
            // 0, 0, 14 and 233.
            value = value * 16 + digit;
        }
        return static_cast<char16_t>(value);
    }

    // Gathers the longest run of number characters and leaves it to ParseDouble to accept or
    // refuse it. For "-1.5e3," last is 5, six characters are parsed and index moves to 6, the
    // comma. Whole numbers become doubles too.
    HashValue parseNumber() {
        eatWhitespace(index);
        const std::size_t last = getLastIndexOfNumber(index);
        const std::optional<double> number = engine::ParseDouble(m_json.substr(index, last - index + 1));
        if (!number) return Fail(index);
        index = last + 1;
        return *number;
    }

    std::size_t getLastIndexOfNumber(std::size_t start) const {
        std::size_t last = start;
        while (last < m_json.size() && std::string_view("0123456789+-.eE").find(m_json[last]) != std::string_view::npos)
            ++last;
        // At least one character has matched, since parseValue comes here only on a digit or a
        // minus sign; otherwise last - 1 would lie before start.
        return last - 1;
    }

    // Reads (tag,number,...) by finding the closing parenthesis first and cutting what lies before
    // it at the commas. Index moves behind the parenthesis before the tag is examined, so an
    // unknown tag gives null without a failure and parsing goes on after it.
    HashValue parseCustom() {
        eatWhitespace(index);
        const std::size_t open = index;
        const std::size_t close = m_json.find(')', open);
        if (close == std::string_view::npos) return Fail(m_json.size());
        index = close + 1;

        // The elements between the commas, each with its position in the text.
        struct Element {
            std::string_view text;
            std::size_t position;
        };
        std::vector<Element> elements;
        std::size_t start = open + 1;
        while (true) {
            const std::size_t comma = m_json.find(',', start);
            // When no comma is left, find returns npos, which is larger than close, so the last
            // element ends at the parenthesis.
            const std::size_t end = comma < close ? comma : close;
            elements.push_back({m_json.substr(start, end - start), start});
            if (end == close) break;
            start = end + 1;
        }

        const std::string tag = engine::ToLowerInvariant(elements[0].text);
        std::size_t count;
        if (tag == "v2") count = 2;
        else if (tag == "v3") count = 3;
        else if (tag == "q") count = 4;
        else if (tag == "sl" || tag == "e") count = 1;
        else return {};
        // The tag itself is element 0, hence count + 1. Too few numbers are reported at the
        // parenthesis, too many at the first extra one: in (v2,1,2,3) that is index 8.
        if (elements.size() < count + 1) return Fail(close);
        if (elements.size() > count + 1) return Fail(elements[count + 1].position);

        if (tag == "sl") {
            const std::optional<long long> number = engine::ParseInt64(elements[1].text);
            if (!number) return Fail(elements[1].position);
            return VxSecuredLong(static_cast<std::int64_t>(*number), 0);
        }
        if (tag == "e") {
            const std::optional<int> number = engine::ParseInt(elements[1].text);
            if (!number) return Fail(elements[1].position);
            // The result is a plain int32, not a HashValue::Enumeration, so encoding it again
            // writes a number without the (e,...) form.
            return static_cast<std::int32_t>(*number);
        }
        float v[4] = {};
        for (std::size_t i = 0; i < count; ++i) {
            const std::optional<float> number = engine::ParseFloat(elements[i + 1].text);
            if (!number) return Fail(elements[i + 1].position);
            v[i] = *number;
        }
        if (tag == "v2") return engine::Vector2(v[0], v[1]);
        if (tag == "v3") return engine::Vector3(v[0], v[1], v[2]);
        return engine::Quaternion(v[0], v[1], v[2], v[3]);
    }

    // Reads on a copy, so the method that consumes the token finds it again at the same place.
    int lookAhead() const {
        std::size_t copy = index;
        return nextToken(copy);
    }

    int nextToken() { return nextToken(index); }

    // Classifies by the first character and advances past it, or past the whole word for false,
    // null and true. For strings and numbers the rest is left to parseString and parseNumber,
    // which start from index itself. TOKEN_NONE stands for both the end of the text and an unknown
    // character; only the latter is logged.
    int nextToken(std::size_t& position) const {
        eatWhitespace(position);
        if (position == m_json.size()) return Parser::TOKEN_NONE;
        switch (m_json[position]) {
        case '{': ++position; return Parser::TOKEN_CURLY_OPEN;
        case '}': ++position; return Parser::TOKEN_CURLY_CLOSE;
        case '[': ++position; return Parser::TOKEN_SQUARED_OPEN;
        case ']': ++position; return Parser::TOKEN_SQUARED_CLOSE;
        case ',': ++position; return Parser::TOKEN_COMMA;
        case '"': ++position; return Parser::TOKEN_STRING;
        case ':': ++position; return Parser::TOKEN_COLON;
        case '(': ++position; return Parser::TOKEN_OPEN;
        case ')': ++position; return Parser::TOKEN_CLOSE;
        case '-': case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            ++position;
            return Parser::TOKEN_NUMBER;
        default: break;
        }
        const std::string_view rest = m_json.substr(position);
        if (rest.size() >= 5 && rest.substr(0, 5) == "false") {
            position += 5;
            return Parser::TOKEN_FALSE;
        }
        if (rest.size() >= 4 && rest.substr(0, 4) == "null") {
            position += 4;
            return Parser::TOKEN_NULL;
        }
        if (rest.size() >= 4 && rest.substr(0, 4) == "true") {
            position += 4;
            return Parser::TOKEN_TRUE;
        }
        // The whole UTF-8 character, so that the message stays readable text.
        std::size_t length = 1;
        while (length < rest.size() && IsContinuationByte(rest[length])) ++length;
        engine::Log::Warning("noToken" + std::string(rest.substr(0, length)));
        return Parser::TOKEN_NONE;
    }

    void eatWhitespace(std::size_t& position) const {
        while (position < m_json.size() && (m_json[position] == ' ' || m_json[position] == '\t' ||
                                            m_json[position] == '\n' || m_json[position] == '\r'))
            ++position;
    }

    std::string_view m_json;
};

// ---- Writing --------------------------------------------------------------------------

void serializeValue(const HashValue& value, std::string& builder);

void serializeUnit(char16_t unit, std::string& builder) {
    switch (unit) {
    case u'\b': builder += "\\b"; return;
    case u'\t': builder += "\\t"; return;
    case u'\n': builder += "\\n"; return;
    case u'\f': builder += "\\f"; return;
    case u'\r': builder += "\\r"; return;
    case u'"': builder += "\\\""; return;
    case u'\\': builder += "\\\\"; return;
    default: break;
    }
    if (unit < 32 || unit > 126) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        // Builds the digits from the last to the first: 0xE9 gives "9", then "e9", padded to
        // "00e9". Unit 0 skips the loop, and its empty string is padded to "0000".
        for (unsigned rest = unit; rest != 0; rest /= 16) hex.insert(hex.begin(), kHex[rest % 16]);
        builder += "\\u";
        builder += *VxJsonParser::PadLeft(hex, 4, '0');
    } else {
        builder += static_cast<char>(unit);
    }
}

void serializeString(std::string_view text, std::string& builder) {
    builder += '"';
    for (const char16_t unit : engine::Utf8ToUtf16(text)) serializeUnit(unit, builder);
    builder += '"';
}

void serializeNumber(double number, std::string& builder) {
    // Rounded to 15 digits, the largest doubles come out above the largest double
    // ("1.79769313486232E+308") and would not read back; they are written as the largest
    // 15-digit number below it.
    constexpr double kLargest15Digits = 1.79769313486231e308;
    if (std::isfinite(number) && std::fabs(number) > kLargest15Digits) {
        builder += number < 0 ? "-1.79769313486231E+308" : "1.79769313486231E+308";
        return;
    }
    builder += engine::FormatDouble(number);
}

// Throws for a number outside -32768 to 32767. jsonEncode does not catch it, so its partial text
// is lost; a builder handed to serializeObjectOrArray keeps what was appended before.
void serializeEnum(const HashValue::Enumeration& value, std::string& builder) {
    if (value.number < INT16_MIN || value.number > INT16_MAX)
        throw std::out_of_range("Enumeration value " + std::to_string(value.number) +
                                " does not fit in 16 bits and cannot be written as JSON");
    builder += "(e,";
    builder += std::to_string(value.number);
    builder += ')';
}

// Writes the form parseCustom reads, so the number of components and their order must match the
// counts and the v[] indexes there.
void serializeFloats(std::string_view tag, std::initializer_list<float> numbers, std::string& builder) {
    builder += '(';
    builder += tag;
    for (const float number : numbers) {
        builder += ',';
        builder += engine::FormatFloat(number);
    }
    builder += ')';
}

void serializeVector2(const engine::Vector2& v, std::string& builder) { serializeFloats("v2", {v.x, v.y}, builder); }
void serializeVector3(const engine::Vector3& v, std::string& builder) {
    serializeFloats("v3", {v.x, v.y, v.z}, builder);
}
void serializeQuaternion(const engine::Quaternion& q, std::string& builder) {
    serializeFloats("q", {q.x, q.y, q.z, q.w}, builder);
}

// Written with to_string and read with ParseInt64, so the value never passes through a double as a
// Long does.
void serializeVxSecuredLong(const VxSecuredLong& value, std::string& builder) {
    builder += "(sl,";
    builder += std::to_string(value.Data());
    builder += ')';
}

// The two overloads let serializeMap write both member types. Text picks the second one as the
// exact match, although a HashValue can be made from a string as well.
void serializeMember(const HashValue& value, std::string& builder) { serializeValue(value, builder); }
void serializeMember(const std::string& value, std::string& builder) { serializeString(value, builder); }

// Tables and text maps share one object form; only their member values differ.
template <class Map>
void serializeMap(const Map& map, std::string& builder) {
    builder += '{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) builder += ", ";
        first = false;
        serializeString(key, builder);
        builder += ':';
        serializeMember(value, builder);
    }
    builder += '}';
}

void serializeObject(const Hashtable& table, std::string& builder) { serializeMap(table, builder); }
void serializeDictionary(const TextMap& map, std::string& builder) { serializeMap(map, builder); }

void serializeArray(const ArrayList& list, std::string& builder) {
    builder += '[';
    bool first = true;
    for (const HashValue& value : list) {
        if (!first) builder += ", ";
        first = false;
        serializeValue(value, builder);
    }
    builder += ']';
}

// Every kind has one form; the only overlap is among records, where VxSecuredLong has a
// custom value of its own and every other record is written as its field table.
void serializeValue(const HashValue& value, std::string& builder) {
    using Kind = HashValue::Kind;
    // The TryGet results below are dereferenced unchecked because GetKind has just named the type.
    // A kind added without a case would append nothing, leaving a member with a colon and no
    // value.
    switch (value.GetKind()) {
    case Kind::None: builder += "null"; return;
    case Kind::String: serializeString(*value.TryGet<std::string>(), builder); return;
    case Kind::Enum: serializeEnum(*value.TryGet<HashValue::Enumeration>(), builder); return;
    case Kind::Vector3: serializeVector3(*value.TryGet<engine::Vector3>(), builder); return;
    case Kind::Record:
        if (const VxSecuredLong* secured = value.TryGetRecord<VxSecuredLong>())
            serializeVxSecuredLong(*secured, builder);
        else
            serializeObject(VxHashSerialization::ToHash(**value.TryGet<HashValue::Record>()), builder);
        return;
    case Kind::Vector2: serializeVector2(*value.TryGet<engine::Vector2>(), builder); return;
    case Kind::Quaternion: serializeQuaternion(*value.TryGet<engine::Quaternion>(), builder); return;
    // A single unit is written in quotes like a one-character string, and that is what it decodes
    // to.
    case Kind::Char:
        builder += '"';
        serializeUnit(*value.TryGet<char16_t>(), builder);
        builder += '"';
        return;
    case Kind::Hashtable: serializeObject(*value.TryGet<Hashtable>(), builder); return;
    case Kind::TextMap: serializeDictionary(*value.TryGet<TextMap>(), builder); return;
    case Kind::ArrayList: serializeArray(*value.TryGet<ArrayList>(), builder); return;
    case Kind::Bool: builder += *value.TryGet<bool>() ? "true" : "false"; return;
    case Kind::Int: serializeNumber(*value.TryGet<std::int32_t>(), builder); return;
    case Kind::Long: serializeNumber(static_cast<double>(*value.TryGet<std::int64_t>()), builder); return;
    case Kind::Float: serializeNumber(*value.TryGet<float>(), builder); return;
    case Kind::Double: serializeNumber(*value.TryGet<double>(), builder); return;
    // This kind and the three below have no parenthesised form; they are written as field tables
    // and decode to a Hashtable.
    case Kind::Vector4: serializeObject(VxHashSerialization::ToHash(*value.TryGet<engine::Vector4>()), builder); return;
    case Kind::Color: serializeObject(VxHashSerialization::ToHash(*value.TryGet<engine::Color>()), builder); return;
    case Kind::Color32: serializeObject(VxHashSerialization::ToHash(*value.TryGet<engine::Color32>()), builder); return;
    case Kind::Rect: serializeObject(VxHashSerialization::ToHash(*value.TryGet<engine::Rect>()), builder); return;
    }
}

} // namespace

std::string VxJsonParser::jsonEncode(const HashValue& value) {
    std::string builder;
    builder.reserve(BUILDER_CAPACITY);
    serializeValue(value, builder);
    return builder;
}

HashValue VxJsonParser::jsonDecode(std::string_view json) {
    // The copy is complete before lastDecode is replaced, so even a view into lastDecode may be
    // passed. The Reader then views lastDecode, which must not change until parsing ends.
    lastDecode = std::string(json);
    Reader reader(lastDecode);
    // Only the first value is read; text that follows it is not examined.
    HashValue value = reader.parseValue(0);
    // Positions beyond the int range only occur in texts over 2 GB; they are cut to INT_MAX.
    lastErrorIndex = reader.success ? -1 : static_cast<int>(std::min<std::size_t>(reader.index, INT_MAX));
    // None is returned for a failure as well as for the text null; of the two, only null leaves
    // lastErrorIndex at -1.
    return reader.success ? value : HashValue();
}

HashValue VxJsonParser::jsonDecode(const char* json) {
    // A null pointer must not reach string_view, whose constructor would read through it.
    // lastErrorIndex keeps its earlier value, but the emptied lastDecode makes getLastErrorSnippet
    // return an empty string.
    if (json == nullptr) {
        lastDecode.clear();
        return {};
    }
    // The explicit string_view selects the other overload; passing json itself would call this one
    // again without end.
    return jsonDecode(std::string_view(json));
}

std::string VxJsonParser::getLastErrorSnippet() {
    // An empty text fails at index 0, so the second test is needed as well: size() - 1 below would
    // wrap.
    if (lastErrorIndex == -1 || lastDecode.empty()) return {};
    const std::size_t errorIndex = static_cast<std::size_t>(lastErrorIndex);
    // Takes up to five bytes before the error and fifteen after it: with 30 bytes and an error at
    // 12 the range is 7 to 27. Both ends are then widened so that no UTF-8 character is cut.
    std::size_t start = errorIndex >= 5 ? errorIndex - 5 : 0;
    std::size_t end = std::min(errorIndex + 15, lastDecode.size() - 1); // inclusive
    if (start > end) return {};
    while (start > 0 && IsContinuationByte(lastDecode[start])) --start;
    while (end + 1 < lastDecode.size() && IsContinuationByte(lastDecode[end + 1])) ++end;
    return lastDecode.substr(start, end - start + 1);
}

// Any other kind, text maps and records included, returns false and leaves builder unchanged.
bool VxJsonParser::serializeObjectOrArray(const HashValue& value, std::string& builder) {
    if (const Hashtable* table = value.TryGet<Hashtable>()) {
        serializeObject(*table, builder);
        return true;
    }
    if (const ArrayList* list = value.TryGet<ArrayList>()) {
        serializeArray(*list, builder);
        return true;
    }
    return false;
}

// Width counts UTF-16 units, not bytes, so a two-byte letter such as U+00E9 counts as one. Text
// that is already wide enough is returned uncut, and nullopt stays nullopt.
std::optional<std::string> VxJsonParser::PadLeft(const std::optional<std::string>& text, int width, char padChar) {
    if (!text) return std::nullopt;
    const std::size_t length = engine::Utf16Length(*text);
    if (width <= 0 || length >= static_cast<std::size_t>(width)) return text;
    return std::string(static_cast<std::size_t>(width) - length, padChar) + *text;
}

} // namespace VxGameplay::Support
