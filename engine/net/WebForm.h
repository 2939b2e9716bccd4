#pragma once
// The fields of an HTML form, sent as the body of a POST request.

#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebForm {
public:
    /// Appends a field; names may repeat and keep their order.
    void AddField(std::string name, std::string value);
    /// Appends a field whose value is the decimal text of the number.
    void AddField(std::string name, int value);

    /// The body as application/x-www-form-urlencoded: "name=value&name=value", RFC 3986
    /// unreserved characters kept, space as "+", every other byte as upper-case %XX.
    std::string Encoded() const;

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

} // namespace engine
