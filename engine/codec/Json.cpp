#include "engine/codec/Json.h"

#include "engine/core/Log.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>

namespace engine {

namespace {

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 6: <reason>";
// keep only the reason, since the offset is reported in bytes.
std::string ErrorReason(const std::string& what)
{
    std::size_t start = what.find("] ");
    start = start == std::string::npos ? 0 : start + 2;
    const std::size_t colon = what.find(": ", start);
    return colon == std::string::npos ? what.substr(start) : what.substr(colon + 2);
}

// Number overflow is reported as out_of_range without a position, while every failure
// reaches the SAX interface with one; so a failed parse is run once more to locate it.
class ErrorLocator : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& ex) override
    {
        // The position counts the offending byte from 1.
        m_error = "JSON parse error at offset " + std::to_string(position > 0 ? position - 1 : 0) + ": "
            + ErrorReason(ex.what());
        return false;
    }

    const std::string& Error() const { return m_error; }

private:
    std::string m_error;
};

// Writing and most tree walks recurse once per level, so a hostile document could
// overflow the stack after it parsed. Returns the offset where the limit is passed.
std::optional<std::size_t> FindExcessNesting(std::string_view text)
{
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// nlohmann's parser reads "-0" as a signed integer and "0" as an unsigned one, while simdjson
// gives both as the same int64, so a text with a bare "-0" takes the slow path.
bool HasNegativeZeroInteger(std::string_view text)
{
    auto separates = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':'
                                      || c == '[' || c == ']' || c == '{' || c == '}'; };
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        const bool starts = at == 0 || separates(text[at - 1]);
        const bool ends = at + 2 == text.size() || separates(text[at + 2]);
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// Builds the same value nlohmann's parser would; false when nesting passes kMaxJsonDepth.
// `depth` counts the arrays and objects around `element`.
bool ToJson(simdjson::dom::element element, std::size_t depth, Json& out)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::ARRAY: {
        if (depth == kMaxJsonDepth) {
            return false;
        }
        const simdjson::dom::array array = element.get_array().value_unsafe();
        out = Json::array();
        Json::array_t& items = *out.get_ptr<Json::array_t*>();
        items.reserve(array.size());
        for (const simdjson::dom::element item : array) {
            if (!ToJson(item, depth + 1, items.emplace_back())) {
                return false;
            }
        }
        return true;
    }
    case element_type::OBJECT: {
        if (depth == kMaxJsonDepth) {
            return false;
        }
        const simdjson::dom::object object = element.get_object().value_unsafe();
        out = Json::object();
        Json::object_t& fields = *out.get_ptr<Json::object_t*>();
        fields.reserve(object.size());
        for (const simdjson::dom::key_value_pair field : object) {
            // A repeated key keeps its first place and takes the last value, as with nlohmann's parser.
            auto known = std::find_if(fields.begin(), fields.end(),
                                      [&](const auto& existing) { return existing.first == field.key; });
            Json& value = known != fields.end() ? known->second
                                                : fields.emplace_back(std::string(field.key), nullptr).second;
            if (!ToJson(field.value, depth + 1, value)) {
                return false;
            }
        }
        return true;
    }
    case element_type::INT64: {
        const std::int64_t number = element.get_int64().value_unsafe();
        if (number >= 0) {
            out = static_cast<std::uint64_t>(number); // nlohmann keeps unsigned what has no sign
        } else {
            out = number;
        }
        return true;
    }
    case element_type::UINT64: out = element.get_uint64().value_unsafe(); return true;
    case element_type::DOUBLE: out = element.get_double().value_unsafe(); return true;
    case element_type::STRING: out = element.get_string().value_unsafe(); return true;
    case element_type::BOOL: out = element.get_bool().value_unsafe(); return true;
    case element_type::NULL_VALUE: out = nullptr; return true;
    }
    return false;
}

// The fast path: simdjson for the syntax, then one pass building the tree. Gives up (nullopt)
// on anything simdjson refuses or reads differently, such as integers beyond 64 bits, a byte
// order mark or excess nesting; nlohmann's parser then decides and words the error.
std::optional<Json> ParseFast(std::string_view text)
{
    if (HasNegativeZeroInteger(text)) {
        return std::nullopt;
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    Json value;
    if (!ToJson(root, 0, value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

JsonParseResult ParseJson(std::string_view text)
{
    JsonParseResult result;
    try {
        if (std::optional<Json> value = ParseFast(text)) {
            result.value = std::move(*value);
            return result;
        }
    } catch (const std::exception&) {
        // out of memory while building: the careful path below reports it
    }
    if (const std::optional<std::size_t> offset = FindExcessNesting(text)) {
        result.error = "JSON parse error at offset " + std::to_string(*offset) + ": nesting deeper than "
            + std::to_string(kMaxJsonDepth) + " levels";
        return result;
    }
    try {
        result.value = Json::parse(text.begin(), text.end(), nullptr, false);
        if (result.value.is_discarded()) {
            ErrorLocator locator;
            Json::sax_parse(text.begin(), text.end(), &locator);
            result.error = locator.Error().empty() ? "JSON parse error" : locator.Error();
            result.value = nullptr;
        }
    } catch (const std::exception& e) {
        result.error = std::string("JSON parse error: ") + e.what();
        result.value = nullptr;
    }
    return result;
}

std::string WriteJson(const Json& value, int indent)
{
    try {
        return value.dump(indent < 0 ? -1 : indent, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Exception(e);
        return "null";
    }
}

} // namespace engine
