/*
 * Collects name and value pairs as raw text and escapes them only when Encoded builds the request
 * body.
 */
#include "engine/net/WebForm.h"

namespace engine {
namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendEscaped(std::string& out, const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        // Unsigned, so that byte 0xE9 yields the indexes 14 and 9, hence "%E9"; a signed char
        // could yield a negative index.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

} // namespace

void WebForm::AddField(std::string name, std::string value)
{
    m_fields.emplace_back(std::move(name), std::move(value));
}

void WebForm::AddField(std::string name, int value)
{
    m_fields.emplace_back(std::move(name), std::to_string(value));
}

std::string WebForm::Encoded() const
{
    std::string out;
    for (const auto& [name, value] : m_fields) {
        // Each field adds at least "=", so out is empty only before the first one, even when that
        // has an empty name and value.
        if (!out.empty()) {
            out += '&';
        }
        AppendEscaped(out, name);
        out += '=';
        AppendEscaped(out, value);
    }
    return out;
}

} // namespace engine
