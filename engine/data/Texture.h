#pragma once
// A 2D image. Only its size is known: pixels are not decoded (headless engine).

#include "engine/data/Asset.h"

namespace engine {

class Texture final : public Asset {
    ENGINE_CLASS(Texture, Asset)
public:
    /// In pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    /// PNG: the size from the IHDR chunk.
    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    int m_width = 0;
    int m_height = 0;
};

} // namespace engine
