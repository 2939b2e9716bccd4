#pragma once
// A font face, known by name only (headless engine): "*.ttf", "*.otf" or "*.font" files,
// named after the file.

#include "engine/data/Asset.h"

namespace engine {

class Font final : public Asset {
    ENGINE_CLASS(Font, Asset)
public:
    /// The file's contents are not read.
    bool Read(std::string_view, std::string_view, const ErrorSink&) override { return true; }
};

} // namespace engine
