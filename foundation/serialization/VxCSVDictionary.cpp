/*
 * Builds a lookup table by scanning a text once at construction. The scan cuts the text into
 * quoted and bare words, and ConsumeNewWord takes them alternately as key and value. Line ends
 * only separate words, so a pair may span two lines.
 */
#include "foundation/serialization/VxCSVDictionary.h"

#include "engine/core/Log.h"

#include <utility>

VxCSVDictionary::VxCSVDictionary(std::string aText) : m_inputText(std::move(aText)) { LoadDictionary(); }

// Searches without inserting, so a missing key logs an error on every request and leaves the table
// unchanged.
std::string VxCSVDictionary::Get(const std::string& aKey) const {
    const auto found = m_dictionary.find(aKey);
    if (found == m_dictionary.end()) {
        engine::Log::Error("Missing key from VxCSVDictionary:" + aKey);
        return {};
    }
    return found->second;
}

void VxCSVDictionary::LoadDictionary() {
    m_dictionary.clear();
    m_currentParseIndex = 0;
    m_currentKey.clear();
    while (m_currentParseIndex < m_inputText.size()) {
        const char c = m_inputText[m_currentParseIndex];
        if (c == DOUBLE_QUOTE) {
            OnDoubleQuote();
        } else if (c != SEGMENT_DELIMITER && c != CARRIAGE_RETURN && c != NEW_LINE) {
            OnChar();
        }
        // Also steps over the character that ended a bare word, a double quote included.
        ++m_currentParseIndex;
    }
}

void VxCSVDictionary::OnDoubleQuote() {
    const std::size_t start = m_currentParseIndex + 1;
    std::size_t close = m_inputText.find(DOUBLE_QUOTE, start);
    if (close == std::string::npos) {
        engine::Log::Warning("VxCSVDictionary: a double quote at position " + std::to_string(m_currentParseIndex) +
                             " is never closed");
        // The rest of the text becomes the word; the caller's increment then moves the index past
        // the end, which its less-than test still stops.
        close = m_inputText.size();
    }
    // Delimiters and line breaks between the quotes stay part of the word.
    ConsumeNewWord(m_inputText.substr(start, close - start));
    m_currentParseIndex = close;
}

void VxCSVDictionary::OnChar() {
    const std::size_t start = m_currentParseIndex;
    const std::string stoppers{DOUBLE_QUOTE, CARRIAGE_RETURN, NEW_LINE, SEGMENT_DELIMITER};
    std::size_t stop = m_inputText.find_first_of(stoppers, start);
    if (stop == std::string::npos) stop = m_inputText.size();
    ConsumeNewWord(m_inputText.substr(start, stop - start));
    m_currentParseIndex = stop;
}

void VxCSVDictionary::ConsumeNewWord(std::string aNewWord) {
    // A pending key makes this word its value. A repeated key keeps its last value, and a key with
    // no word after it is never stored.
    if (!m_currentKey.empty()) {
        m_dictionary[m_currentKey] = std::move(aNewWord);
        m_currentKey.clear();
    } else {
        m_currentKey = std::move(aNewWord);
    }
}
