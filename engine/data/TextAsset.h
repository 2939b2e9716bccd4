#pragma once
// The contents of a text or binary file (.txt, .json, .xml, .csv, .bytes).

#include "engine/data/Asset.h"

#include <string>

namespace engine {

class TextAsset final : public Asset {
    ENGINE_CLASS(TextAsset, Asset)
public:
    /// The file as text, without a leading UTF-8 byte order mark.
    std::string_view Text() const;
    /// The file's bytes exactly.
    const std::string& Bytes() const { return m_bytes; }

    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    std::string m_bytes;
};

} // namespace engine
