#pragma once
// A key-to-text table read from comma-separated text. Words pair up as key, value, key,
// value over the whole text, whatever its lines: commas, carriage returns and line feeds
// only separate words. A word in double quotes runs to the next double quote (commas and
// line breaks included; a doubled quote closes the word and opens the next one).
//
//   VxCSVDictionary texts("greeting,\"Hello, world\"\nfarewell,Later\n");
//   texts.Get("greeting");                 // "Hello, world"
//
// A later value of a key replaces the earlier one; a key left without a value at the end
// is dropped; an empty quoted word in key position is no key.

#include <cstddef>
#include <string>
#include <unordered_map>

class VxCSVDictionary {
public:
    static constexpr char SEGMENT_DELIMITER = ',';
    static constexpr char DOUBLE_QUOTE = '"';
    static constexpr char CARRIAGE_RETURN = '\r';
    static constexpr char NEW_LINE = '\n';

    /// Parses `aText` at once. A double quote that is never closed takes the rest of the
    /// text as its word, with a logged warning.
    explicit VxCSVDictionary(std::string aText);

    /// The value of the key; for a missing key, the error "Missing key from VxCSVDictionary:"
    /// followed by the key is logged and "" returned.
    std::string Get(const std::string& aKey) const;

private:
    void LoadDictionary();
    void OnDoubleQuote();
    void OnChar();
    void ConsumeNewWord(std::string aNewWord);

    std::unordered_map<std::string, std::string> m_dictionary;
    std::string m_inputText;
    /// The parser's position in m_inputText.
    std::size_t m_currentParseIndex = 0;
    /// The key waiting for its value; empty when none waits.
    std::string m_currentKey;
};
