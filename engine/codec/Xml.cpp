/*
 * Wraps pugixml to read a buffer into a document, write a document as UTF-8 and fetch a child's
 * text. Writing prints each top-level node through a small adapter into one string that already
 * holds the fixed declaration.
 */
#include "engine/codec/Xml.h"

namespace engine {

namespace {

// Lets pugixml print into a std::string. It keeps a reference, so the string must outlive the
// writer, and it appends because output can arrive in several pieces.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : m_out(out) {}
    void write(const void* data, std::size_t size) override
    {
        m_out.append(static_cast<const char*>(data), size);
    }

private:
    std::string& m_out;
};

} // namespace

XmlParseResult ParseXml(std::string_view text)
{
    XmlParseResult result;
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        result.error = "XML parse error at offset " + std::to_string(parsed.offset) + ": " + parsed.description();
        // The partly built tree is freed with the local doc, leaving result.doc null.
        return result;
    }
    result.doc = std::move(doc);
    return result;
}

std::string WriteXml(const pugi::xml_document& doc, bool indent)
{
    const unsigned int flags = indent ? pugi::format_indent : pugi::format_raw;
    std::string out = R"(<?xml version="1.0" encoding="utf-8"?>)";
    if (indent) {
        out.push_back('\n');
    }
    StringWriter writer(out);
    // The document's own declaration, if any, would repeat ours with other attributes.
    for (pugi::xml_node child : doc.children()) {
        if (child.type() != pugi::node_declaration) {
            child.print(writer, "  ", flags, pugi::encoding_utf8);
        }
    }
    return out;
}

std::string XmlChildText(pugi::xml_node node, const char* name, std::string_view fallback)
{
    if (name == nullptr) {
        return std::string(fallback);
    }
    // An empty node has no children, so it ends in the fallback too.
    const pugi::xml_node child = node.child(name);
    if (!child) {
        return std::string(fallback);
    }
    return child.text().get();
}

} // namespace engine
