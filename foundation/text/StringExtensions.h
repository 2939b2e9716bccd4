#pragma once
// Text helpers shared by the game's modules.

#include <string>
#include <string_view>

class StringExtensions final {
public:
    StringExtensions() = delete;

    /// Replaces, in this order and each once over the whole text, "&apos;" with ', "&quot;"
    /// with ", "&gt;" with >, "&lt;" with < and "&amp;" with &. Because "&amp;" goes last,
    /// "&amp;lt;" becomes "&lt;" and stays an entity name. Empty text is returned unchanged.
    static std::string UnescapeXML(std::string_view text);
};
