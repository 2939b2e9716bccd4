/*
 * Keeps a file's bytes unchanged and skips a leading byte order mark only when the text is asked
 * for.
 */
#include "engine/data/TextAsset.h"

namespace engine {

std::string_view TextAsset::Text() const {
    std::string_view text = m_bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

bool TextAsset::Read(std::string_view bytes, std::string_view, const ErrorSink&) {
    m_bytes.assign(bytes);
    return true;
}

} // namespace engine
