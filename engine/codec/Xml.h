#pragma once
// XML reading and writing over pugixml; callers work with the pugixml document tree.

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct XmlParseResult {
    /// The parsed document; null when parsing failed.
    std::unique_ptr<pugi::xml_document> doc;
    /// "" on success; otherwise "XML parse error at offset N: <pugixml's description>",
    /// N counting bytes from 0.
    std::string error;

    /// True when the text parsed.
    explicit operator bool() const { return doc != nullptr && error.empty(); }
};

/// Parses a whole document (UTF-8 unless a byte order mark says otherwise). A document
/// without an element is an error. Comments, the declaration and white-space-only text
/// between elements are dropped.
XmlParseResult ParseXml(std::string_view text);

/// The document as UTF-8 text, starting with <?xml version="1.0" encoding="utf-8"?>
/// (any declaration node in the document is replaced by it). indent: one element per line,
/// two spaces per level, ending with a newline; otherwise all on one line.
std::string WriteXml(const pugi::xml_document& doc, bool indent = true);

/// The text of the first child element called name, or fallback when there is no such
/// child (a present but empty child gives "").
std::string XmlChildText(pugi::xml_node node, const char* name, std::string_view fallback = "");

} // namespace engine
