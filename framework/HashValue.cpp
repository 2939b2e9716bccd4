/*
 * Builds values from pointers that may be null, leaving null as None.
 */
#include "framework/HashValue.h"

namespace VxGameplay::Support {

HashValue::HashValue(const char* text) {
    if (text) m_data = std::string(text);
}

HashValue::HashValue(Record record) {
    if (record) m_data = std::move(record);
}

} // namespace VxGameplay::Support
