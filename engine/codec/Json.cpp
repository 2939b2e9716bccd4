#include "engine/codec/Json.h"

#include "engine/core/Log.h"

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

} // namespace

JsonParseResult ParseJson(std::string_view text)
{
    JsonParseResult result;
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
